// Who listens on a port, and the names of processes, through the real calls under Wine.
#include "engine/win32/port_listeners.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A port of the ten that the end-to-end cases leave alone.
const unsigned short kPort = 31406;

bool underWine() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// A socket listening on the loopback address of the family, or INVALID_SOCKET.
SOCKET listenOnLoopback(int family) {
    const SOCKET s = socket(family, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        return s;
    }
    sockaddr_storage address = {};
    int length = 0;
    if (family == AF_INET6) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(kPort);
        v6->sin6_addr = in6addr_loopback;
        length = sizeof(sockaddr_in6);
    } else {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(kPort);
        v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof(sockaddr_in);
    }
    if (bind(s, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(s, 1) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

std::vector<PortListener> listenersOn(int port) {
    std::vector<PortListener> found;
    for (const PortListener& listener : readListeners()) {
        if (listener.port == port) {
            found.push_back(listener);
        }
    }
    return found;
}

class PortListeners : public ::testing::Test {
  protected:
    void SetUp() override {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    }
    void TearDown() override { WSACleanup(); }
};

}  // namespace

TEST_F(PortListeners, SocketsListeningOnAPortOfTheTenShowWithTheirOwner) {
    const std::size_t before = listenersOn(kPort).size();
    const SOCKET v4 = listenOnLoopback(AF_INET);
    ASSERT_NE(v4, INVALID_SOCKET) << "port " << kPort << " is taken";
    // Not every machine has IPv6; where it has, its listener shows too.
    const SOCKET v6 = listenOnLoopback(AF_INET6);
    const std::size_t opened = v6 == INVALID_SOCKET ? 1 : 2;

    const std::vector<PortListener> listening = listenersOn(kPort);
    closesocket(v4);
    if (v6 != INVALID_SOCKET) {
        closesocket(v6);
    }
    ASSERT_EQ(listening.size(), before + opened) << (v6 == INVALID_SOCKET ? "IPv4 only" : "IPv4 and IPv6");
    // Wine cannot say which process owns a socket and gives 0; Windows names this one.
    const unsigned long owner = underWine() ? 0 : GetCurrentProcessId();
    for (const PortListener& listener : listening) {
        EXPECT_EQ(listener.processId, owner);
    }
    EXPECT_EQ(listenersOn(kPort).size(), before);
}

TEST(ProcessName, TheImageFileNameInGbkOrEmptyWhenUnreadable) {
    EXPECT_EQ(processName(GetCurrentProcessId()), "engine_win32_tests.exe");
    EXPECT_EQ(processName(0), "");            // the idle process: no image of its own
    EXPECT_EQ(processName(0xFFFFFFF0u), "");  // no such process

    // A copy of this program under a Chinese name, held before it runs any of its code.
    wchar_t program[MAX_PATH];
    wchar_t folder[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    GetTempPathW(MAX_PATH, folder);
    const std::wstring copy =
        std::wstring(folder) + L"端口程序_" + std::to_wstring(GetCurrentProcessId()) + L".exe";
    ASSERT_TRUE(CopyFileW(program, copy.c_str(), FALSE));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::wstring line = L"\"" + copy + L"\"";
    ASSERT_TRUE(CreateProcessW(copy.c_str(), &line[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                               nullptr, &startup, &process));
    const std::string name = processName(process.dwProcessId);
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    DeleteFileW(copy.c_str());
    EXPECT_EQ(name, "端口程序_" + std::to_string(GetCurrentProcessId()) + ".exe");
}
