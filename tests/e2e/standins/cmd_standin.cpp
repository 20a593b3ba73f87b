// Stands in for cmd.exe in the system folder of the test prefix, in place of Wine's own.
// Records the exact command line, how the process was asked to show itself and its working
// folder in the folder that VESK_STANDIN_FOLDER names, then hands the same line, in the
// same folder, to Wine's own interpreter, kept beside it as cmd_wine.exe, and returns its
// exit code. Without the variable it records nothing and only hands the line on, so the
// prefix's interpreter keeps working for everything else.
#include <windows.h>

#include <string>

#include "standin_files.h"

namespace {

std::string eventLine(const char* kind, DWORD flags, WORD show, DWORD exitCode,
                      const std::string& commandLine) {
    return std::string(kind) + "\t" + std::to_string(GetCurrentProcessId()) + "\t" +
           std::to_string(GetTickCount()) + "\t" + std::to_string(flags) + "\t" + std::to_string(show) +
           "\t" + std::to_string(exitCode) + "\t" + currentFolder() + "\t" + commandLine;
}

void record(const std::string& folder, const std::string& event) {
    if (folder.empty()) {
        return;
    }
    HANDLE lock = lockFolder(folder);
    appendLine(folder + "\\" + kCmdLogName, event);
    unlockFolder(lock);
}

}  // namespace

int main() {
    const std::string folder = standinFolder();
    const std::string commandLine = GetCommandLineA();
    STARTUPINFOA own;
    GetStartupInfoA(&own);
    record(folder, eventLine("start", own.dwFlags, own.wShowWindow, 0, commandLine));

    const std::string interpreter = ownFolder() + "\\cmd_wine.exe";
    std::string line = commandLine;
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process;
    DWORD exitCode = 9009;  // what the interpreter reports for a program it cannot start
    if (CreateProcessA(interpreter.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    record(folder, eventLine("end", own.dwFlags, own.wShowWindow, exitCode, commandLine));
    return static_cast<int>(exitCode);
}
