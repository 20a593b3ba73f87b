#include "engine/win32/command_runner.h"

#include <windows.h>

#include <vector>

#include "engine/interpreter_place.h"

bool runCommand(const std::string& command) {
    // The system's own interpreter, named by its full path and started in the system folder:
    // a search by bare name would take a cmd.exe beside the program first, and the
    // interpreter looks for netsh in its current folder before PATH. A 32-bit process on
    // 64-bit Windows is given the 32-bit system folder (SysWOW64) through file-system
    // redirection, as the search by bare name gave it.
    char systemFolder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(systemFolder, MAX_PATH);
    InterpreterPlace place;
    if (!interpreterPlace(systemFolder, length, MAX_PATH, place)) {
        return false;
    }

    // CreateProcessA may write into the line, so it gets a buffer of its own.
    const std::string line = "cmd /C " + command;
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');

    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;

    PROCESS_INFORMATION process;
    ZeroMemory(&process, sizeof process);
    if (!CreateProcessA(place.application.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        place.folder.c_str(), &startup, &process)) {
        return false;
    }

    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    const BOOL gotExitCode = GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return gotExitCode && exitCode == 0;
}
