#include "app/working_directory.h"

#include <windows.h>

#include <string>

#include "app/exe_folder.h"
#include "engine/win32/ansi_code_page.h"
#include "engine/win32/screen_text.h"

namespace {

void moveToExeFolderAnsi() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string folder = exeFolder(std::string(path, length), isAnsiLeadByte);
    if (!folder.empty()) {
        SetCurrentDirectoryA(folder.c_str());
    }
}

// A folder named outside the ANSI code page (工具 on an English Windows) has no ANSI name
// that works, so the wide path takes the folder in UTF-16.
void moveToExeFolderWide() {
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

}  // namespace

void moveToExeFolder() {
    if (screenTextPath() == TextPath::Wide) {
        moveToExeFolderWide();
    } else {
        moveToExeFolderAnsi();
    }
}
