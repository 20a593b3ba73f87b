// Stands in for the web browser: the shell's open command for http and https points here
// while a test runs. Records the command line it was started with and the process that
// started it, and nothing else: "<pid><TAB><tick><TAB><flags><TAB><show><TAB><parent id><TAB>
// <parent image><TAB><command line>".
#include <windows.h>

#include <string>

#include "standin_files.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::string folder = ownFolder();
    const std::string line = std::to_string(GetCurrentProcessId()) + "\t" + std::to_string(GetTickCount()) +
                             "\t" + startedHow() + "\t" + GetCommandLineA();
    HANDLE lock = lockFolder(folder);
    appendLine(folder + "\\" + kBrowserLogName, line);
    unlockFolder(lock);
    return 0;
}
