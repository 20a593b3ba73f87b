// old_search_runner <command>: runs "cmd /C <command>" the way a runner that leaves the
// interpreter to the search would: CreateProcessA with no application name, so Windows
// takes the first cmd.exe it finds, this program's folder first, and the interpreter, in
// this program's current folder, looks for netsh there first. Hidden and waited for, as the
// program runs its commands; the exit code is the command's, or 9009 when none started.
#include <windows.h>

#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    std::string line = std::string("cmd /C ") + argv[1];
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return 9009;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}
