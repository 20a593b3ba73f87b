#include "engine/win32/port_listeners.h"

#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

namespace {

using GetExtendedTcpTableFunction = DWORD(WINAPI*)(PVOID, PDWORD, BOOL, ULONG, TCP_TABLE_CLASS, ULONG);

// The system folder's IP helper library, looked up when needed: imported, it could be taken
// from the program's folder before any of the program runs.
HMODULE loadIpHelperLibrary() {
    char path[MAX_PATH];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    const char name[] = "\\iphlpapi.dll";
    if (length == 0 || length + sizeof name > MAX_PATH) {
        return nullptr;
    }
    lstrcpyA(path + length, name);
    return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// The family's table of listeners with their owners, in `table` (DWORD-aligned); grown while
// the table grows between the calls. False when it cannot be read.
bool readOwnerTable(GetExtendedTcpTableFunction getTable, ULONG family, std::vector<DWORD>& table) {
    DWORD size = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        table.resize((size + sizeof(DWORD) - 1) / sizeof(DWORD) + 1);
        size = static_cast<DWORD>(table.size() * sizeof(DWORD));
        const DWORD result = getTable(table.data(), &size, FALSE, family, TCP_TABLE_OWNER_PID_LISTENER, 0);
        if (result == NO_ERROR) {
            return true;
        }
        if (result != ERROR_INSUFFICIENT_BUFFER) {
            return false;
        }
    }
    return false;
}

// The port of a row, which Windows keeps in network byte order in the low 16 bits.
int hostPort(DWORD networkPort) {
    return static_cast<int>(((networkPort & 0xFFu) << 8) | ((networkPort >> 8) & 0xFFu));
}

template <typename Table>
void addListeners(const std::vector<DWORD>& buffer, std::vector<PortListener>& listeners) {
    const auto* table = reinterpret_cast<const Table*>(buffer.data());
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        listeners.push_back(PortListener{hostPort(table->table[i].dwLocalPort), table->table[i].dwOwningPid});
    }
}

}  // namespace

std::vector<PortListener> readListeners() {
    std::vector<PortListener> listeners;
    const HMODULE library = loadIpHelperLibrary();
    if (library == nullptr) {
        return listeners;
    }
    const auto getTable = reinterpret_cast<GetExtendedTcpTableFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "GetExtendedTcpTable")));
    if (getTable != nullptr) {
        std::vector<DWORD> table;
        if (readOwnerTable(getTable, AF_INET, table)) {
            addListeners<MIB_TCPTABLE_OWNER_PID>(table, listeners);
        }
        if (readOwnerTable(getTable, AF_INET6, table)) {
            addListeners<MIB_TCP6TABLE_OWNER_PID>(table, listeners);
        }
    }
    FreeLibrary(library);
    return listeners;
}

std::string processName(unsigned long processId) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return std::string();
    }
    // A path holds at most 32,767 characters.
    std::vector<wchar_t> path(32768);
    DWORD length = static_cast<DWORD>(path.size());
    const BOOL read = QueryFullProcessImageNameW(process, 0, path.data(), &length);
    CloseHandle(process);
    if (!read || length == 0) {
        return std::string();
    }
    DWORD start = length;
    while (start > 0 && path[start - 1] != L'\\' && path[start - 1] != L'/') {
        --start;
    }
    const int nameLength = static_cast<int>(length - start);
    // Characters that GBK lacks become '?'.
    const int size = WideCharToMultiByte(936, 0, &path[start], nameLength, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return std::string();
    }
    std::string name(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(936, 0, &path[start], nameLength, &name[0], size, nullptr, nullptr);
    return name;
}
