#include "app/working_directory.h"

#include <windows.h>

#include <string>

#include "app/exe_folder.h"
#include "engine/win32/ansi_code_page.h"

void moveToExeFolder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string folder = exeFolder(std::string(path, length), isAnsiLeadByte);
    if (!folder.empty()) {
        SetCurrentDirectoryA(folder.c_str());
    }
}
