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

// The family's table of listeners with their owners, from the process heap (the caller frees
// it); grown while the table grows between the calls. Null when it cannot be read.
void* readOwnerTable(GetExtendedTcpTableFunction getTable, ULONG family) {
    const HANDLE heap = GetProcessHeap();
    void* table = nullptr;
    DWORD size = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        // The heap's blocks are aligned for the rows' DWORDs.
        void* grown = table == nullptr ? HeapAlloc(heap, 0, size + 1) : HeapReAlloc(heap, 0, table, size + 1);
        if (grown == nullptr) {
            break;
        }
        table = grown;
        const DWORD result = getTable(table, &size, FALSE, family, TCP_TABLE_OWNER_PID_LISTENER, 0);
        if (result == NO_ERROR) {
            return table;
        }
        if (result != ERROR_INSUFFICIENT_BUFFER) {
            break;
        }
    }
    HeapFree(heap, 0, table);
    return nullptr;
}

// The port of a row, which Windows keeps in network byte order in the low 16 bits.
int hostPort(DWORD networkPort) {
    return static_cast<int>(((networkPort & 0xFFu) << 8) | ((networkPort >> 8) & 0xFFu));
}

// Adds the rows of one family's table, if it could be read, and frees the table. Both
// families' tables are a row count followed by the rows; only the rows' layouts differ.
template <typename Table>
void addListeners(void* buffer, std::vector<PortListener>& listeners) {
    const auto* table = static_cast<const Table*>(buffer);
    for (DWORD i = 0; table != nullptr && i < table->dwNumEntries; ++i) {
        listeners.push_back(PortListener{hostPort(table->table[i].dwLocalPort), table->table[i].dwOwningPid});
    }
    HeapFree(GetProcessHeap(), 0, buffer);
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
        addListeners<MIB_TCPTABLE_OWNER_PID>(readOwnerTable(getTable, AF_INET), listeners);
        addListeners<MIB_TCP6TABLE_OWNER_PID>(readOwnerTable(getTable, AF_INET6), listeners);
    }
    FreeLibrary(library);
    return listeners;
}

std::string processName(unsigned long processId) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return std::string();
    }
    // A path holds at most 32,767 characters, a file name at most 255; each character takes
    // at most two bytes in GBK, and those that GBK lacks become '?'.
    wchar_t path[32768];
    char name[512];
    DWORD length = 32768;
    const BOOL read = QueryFullProcessImageNameW(process, 0, path, &length);
    CloseHandle(process);
    DWORD start = read ? length : 0;
    while (start > 0 && path[start - 1] != L'\\' && path[start - 1] != L'/') {
        --start;
    }
    const int size = read && length - start <= 255
                         ? WideCharToMultiByte(936, 0, path + start, static_cast<int>(length - start), name,
                                               sizeof name, nullptr, nullptr)
                         : 0;
    return std::string(name, size > 0 ? static_cast<std::size_t>(size) : 0);
}
