#include "engine/win32/command_runner.h"

#include <windows.h>

#include <vector>

#include "engine/netsh_place.h"

bool runCommand(const std::string& command) {
    // netsh itself, named by its full path and started in the system folder, with nothing in
    // between: no interpreter reads the line as a command language or runs its AutoRun
    // commands, and no search by bare name could take a netsh from the current folder or
    // the path. A 32-bit process on 64-bit Windows is given the 32-bit netsh from SysWOW64
    // through file-system redirection.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    wchar_t application[MAX_PATH];
    if (!netshPlace(folder, length, MAX_PATH, application)) {
        return false;
    }

    // The commands are ASCII (built from the checked address), so each byte widens to its
    // character; anything else is refused, as is a line longer than CreateProcessW takes
    // (32767 characters, the terminator included). CreateProcessW may write into the line,
    // so it gets a buffer of its own.
    if (command.size() >= 32767) {
        return false;
    }
    std::vector<wchar_t> line;
    line.reserve(command.size() + 1);
    for (const char c : command) {
        if (static_cast<unsigned char>(c) > 0x7F) {
            return false;
        }
        line.push_back(static_cast<wchar_t>(c));
    }
    line.push_back(L'\0');

    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;

    // No handles are passed on; the program's environment is.
    PROCESS_INFORMATION process;
    ZeroMemory(&process, sizeof process);
    if (!CreateProcessW(application, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                        &process)) {
        return false;
    }

    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    const BOOL gotExitCode = GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return gotExitCode && exitCode == 0;
}
