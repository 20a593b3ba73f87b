// Planted where an attacker would put a program (beside the program under test, in the
// folder it is started from) under the names cmd.exe, netsh.exe and netsh.com. A copy that
// runs appends "<its file name><TAB><its command line>" to planted_runs.txt beside itself
// and ends with exit code 0, doing nothing else.
#include <windows.h>

#include <string>

#include "standin_files.h"

int main() {
    const std::string folder = ownFolder();
    wchar_t path[MAX_PATH * 2] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    const std::string image = gbkFromWide(std::wstring(path, length));
    const std::string name = image.substr(image.find_last_of('\\') + 1);
    HANDLE lock = lockFolder(folder);
    appendLine(folder + "\\" + kPlantedRunsName, name + "\t" + GetCommandLineA());
    unlockFolder(lock);
    return 0;
}
