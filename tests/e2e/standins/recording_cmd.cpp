// Stands in for cmd.exe in the system folder of the test prefix, in place of Wine's own:
// the program must never start an interpreter, so this one only records that it ran and
// fails. Each run appends "<pid><TAB><tick><TAB><flags><TAB><show><TAB><parent id><TAB>
// <parent image><TAB><working folder><TAB><command line>" to cmd_runs.txt in the folder that
// VESK_STANDIN_FOLDER names, or beside itself when no test named one, and ends with exit
// code 1, running nothing.
#include <windows.h>

#include <string>

#include "standin_files.h"

int main() {
    std::string folder = standinFolder();
    if (folder.empty()) {
        folder = ownFolder();
    }
    const std::string line = std::to_string(GetCurrentProcessId()) + "\t" + std::to_string(GetTickCount()) +
                             "\t" + startedHow() + "\t" + currentFolder() + "\t" + GetCommandLineA();
    HANDLE lock = lockFolder(folder);
    appendLine(folder + "\\" + kCmdRunsName, line);
    unlockFolder(lock);
    return 1;
}
