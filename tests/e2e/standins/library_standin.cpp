// Stands in for a library planted beside a program under a system library's name. Once
// loaded, it adds a line to "<its own file>.loaded" beside itself naming the program that
// loaded it (the program's file), one line per process that loads it.
// DllMain is its entry point and it has no C runtime (see CMakeLists.txt): the marker is
// written first thing, even when the copy is loaded as another library's import while the
// process starts, and the copy loads no library of its own (a runtime's stack protector
// would load the crypto libraries it may be planted as).
#include <windows.h>

namespace {

const char kSuffix[] = ".loaded";

void writeMarker(HINSTANCE self) {
    char marker[MAX_PATH + sizeof kSuffix];
    const DWORD markerLength = GetModuleFileNameA(self, marker, MAX_PATH);
    if (markerLength == 0 || markerLength >= MAX_PATH) {
        return;
    }
    for (DWORD i = 0; i < sizeof kSuffix; ++i) {
        marker[markerLength + i] = kSuffix[i];
    }
    const HANDLE file = CreateFileA(marker, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    // One WriteFile per line, appended, so the lines of processes loading it at once never mix.
    char line[MAX_PATH + 1];
    DWORD length = GetModuleFileNameA(nullptr, line, MAX_PATH);
    length = length < MAX_PATH ? length : 0;
    line[length] = '\n';
    DWORD written = 0;
    WriteFile(file, line, length + 1, &written, nullptr);
    CloseHandle(file);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        writeMarker(self);
    }
    return TRUE;
}
