// Starting the program as a user would, and making sure nothing of a case outlives it.
#pragma once

#include <windows.h>

#include <string>

#include "test_folder.h"

struct AppProcess {
    PROCESS_INFORMATION info = {};
};

// Starts the program's copy from the folder elsewhere; without administrator rights, with
// the Administrators group deny-only in its token, as for a program not run as administrator.
bool startApp(const TestFolder& folder, bool withoutAdministratorRights, AppProcess& app);

// Waits for the program to end; true with its exit code when it did in time.
bool waitForExit(const AppProcess& app, DWORD timeoutMs, DWORD& exitCode);

bool isRunning(const AppProcess& app);

// The memory the program has taken for itself (committed private pages), in bytes.
unsigned long long privateBytes(const AppProcess& app);

// Ends the program if it still runs, every process that runs from the test folder, the
// interpreters and netsh runs descended from the program, and the netsh runs that this
// case's log names, then closes the handles.
void endLeftovers(const TestFolder& folder, AppProcess& app);

// The netsh stand-in processes of this case (started in its log, not ended) that still run.
// The stand-in stands in the system folder, shared by every test of the prefix, so the
// case's own log tells its processes from those of tests running beside it.
int countRunningCommands(const TestFolder& folder);
