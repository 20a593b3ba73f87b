// Runs one command line hidden through the command interpreter and waits for its end.
#pragma once

#include <string>

// Starts "cmd /C " + command as a hidden process and returns when it has ended: the
// system folder's cmd.exe, run in the system folder, whatever lies beside the program.
// True when the process started and ended with exit code 0; a process that cannot be
// started (no system folder, a missing interpreter, a line too long for CreateProcessA)
// returns false at once.
bool runCommand(const std::string& command);
