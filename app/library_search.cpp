#include "app/library_search.h"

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
