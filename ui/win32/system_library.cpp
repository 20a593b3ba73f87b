#include "ui/win32/system_library.h"

#include <string>

namespace {

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

}  // namespace

void limitLibrarySearchToSystemFolder() {
    // Looked up, not imported: a program that imports it would not start where it is missing.
    // SetDllDirectoryW is in kernel32 since XP SP1, so it is imported.
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const FARPROC found = kernel != nullptr ? GetProcAddress(kernel, "SetDefaultDllDirectories") : nullptr;
    limitLibrarySearch({reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void*>(found)),
                        SetDllDirectoryW});
}

void limitLibrarySearch(const LibrarySearchCalls& calls) {
    if (calls.setDefaultDllDirectories != nullptr &&
        calls.setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) != FALSE) {
        return;
    }
    // An empty folder, not null: null would put the current folder back.
    calls.setDllDirectory(L"");
}

HMODULE loadSystemLibrary(const char* name) {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return nullptr;
    }
    // The system folder never ends in a backslash (it is no drive root).
    const std::string path = std::string(folder, length) + "\\" + name;
    // With a full path, LOAD_WITH_ALTERED_SEARCH_PATH looks for the library's own imports in
    // its folder rather than in the program's.
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
