// Stands in for a library planted beside a program under a system library's name. Once
// loaded, it writes "<its own file>.loaded" beside itself, naming the program that loaded it.
#include <windows.h>

#include <string>

namespace {

std::string moduleFile(HMODULE module) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    return std::string(path, length < MAX_PATH ? length : 0);
}

void writeMarker(HINSTANCE self) {
    const std::string marker = moduleFile(self) + ".loaded";
    const HANDLE file = CreateFileA(marker.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::string loader = moduleFile(nullptr);
    DWORD written = 0;
    WriteFile(file, loader.data(), static_cast<DWORD>(loader.size()), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        writeMarker(self);
    }
    return TRUE;
}
