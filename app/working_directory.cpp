#include "app/working_directory.h"

#include <windows.h>

#include "app/exe_folder.h"

// In UTF-16 on every code page: a folder named outside the ANSI code page (工具 on an
// English Windows) has no ANSI name that works.
void moveToExeFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return;  // a cut-off path names no folder of the program
    }
    const std::size_t folderLength = exeFolderLength(path, length);
    if (folderLength > 0) {
        path[folderLength] = L'\0';
        SetCurrentDirectoryW(path);
    }
}
