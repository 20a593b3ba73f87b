#include "ui/win32/system_library.h"

#include <string>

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
