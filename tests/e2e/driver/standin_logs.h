// What the stand-ins recorded in the test folder, and how a case sets them up.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "test_folder.h"

// One line of the netsh stand-in's log: a command starting or ending.
struct NetshEvent {
    std::string kind;  // "start" or "end"
    DWORD pid = 0;
    double timeMs = 0;  // the shared performance counter, as nowMs() reads it
    int exitCode = 0;
    std::string folder;      // its working folder
    DWORD startupFlags = 0;  // STARTUPINFO's dwFlags and wShowWindow as it was started with
    WORD showWindow = 0;
    DWORD parentPid = 0;      // the process that started it
    std::string parentImage;  // that process's file name ("VeskPortMapper.exe")
    std::string commandLine;  // exactly as the process was created with
    std::string arguments;    // its command line after the program name
};

// One run of the system folder's recording cmd.exe, which must never run.
struct InterpreterRun {
    DWORD pid = 0;
    DWORD tick = 0;
    DWORD startupFlags = 0;
    WORD showWindow = 0;
    DWORD parentPid = 0;
    std::string parentImage;
    std::string folder;
    std::string commandLine;
};

// One start of the browser stand-in.
struct BrowserStart {
    DWORD pid = 0;
    DWORD parentPid = 0;      // the process that started it
    std::string parentImage;  // that process's file name ("explorer.exe")
    std::string commandLine;
};

std::vector<NetshEvent> readNetshLog(const TestFolder& folder);
std::vector<InterpreterRun> readInterpreterRuns(const TestFolder& folder);
// The browser stand-in's command lines, one per start.
std::vector<std::string> readBrowserLog(const TestFolder& folder);
std::vector<BrowserStart> readBrowserStarts(const TestFolder& folder);

// Only the events of one kind.
std::vector<NetshEvent> netshEvents(const std::vector<NetshEvent>& events, const char* kind);

// The control file that the netsh stand-in reads at every start ("key=value" lines).
bool setNetshControl(const TestFolder& folder, const std::string& settings);
