// listener_standin <port> <ready file>: another program holding a port. Listens on TCP
// <port> on every IPv4 address, and on every IPv6 address too where the machine has IPv6,
// then writes "ipv4" or "ipv4 ipv6" into <ready file> and waits until it is killed.
// Exits 1 when the IPv4 port cannot be taken.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdlib>
#include <string>

#include "standin_files.h"

namespace {

// A listening socket on the "any" address of the family, or INVALID_SOCKET.
SOCKET listenOn(int family, unsigned short port) {
    const SOCKET s = socket(family, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        return s;
    }
    sockaddr_storage address = {};
    int length = 0;
    if (family == AF_INET6) {
        // The IPv6 socket takes IPv6 alone, so the IPv4 one stands on its own.
        DWORD only = 1;
        setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char*>(&only), sizeof only);
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        length = sizeof(sockaddr_in6);
    } else {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        v4->sin_addr.s_addr = htonl(INADDR_ANY);
        length = sizeof(sockaddr_in);
    }
    if (bind(s, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(s, SOMAXCONN) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const long port = std::strtol(argv[1], nullptr, 10);
    WSADATA data;
    if (port < 1 || port > 65535 || WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        return 2;
    }
    const SOCKET v4 = listenOn(AF_INET, static_cast<unsigned short>(port));
    if (v4 == INVALID_SOCKET) {
        return 1;
    }
    const SOCKET v6 = listenOn(AF_INET6, static_cast<unsigned short>(port));
    writeWholeFile(argv[2], v6 == INVALID_SOCKET ? "ipv4" : "ipv4 ipv6");
    Sleep(INFINITE);  // the test's clean-up ends it
    return 0;
}
