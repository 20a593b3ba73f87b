// Runs one netsh command hidden and waits for its end.
#pragma once

#include <string>

// Starts the system folder's netsh.exe as a hidden process with `command` ("netsh " and its
// arguments, ASCII) as its command line, in the system folder, and returns when it has
// ended. True when the process started and ended with exit code 0; a process that cannot be
// started (no system folder, a missing netsh, a command that is not ASCII or too long for
// CreateProcessW) returns false at once.
bool runCommand(const std::string& command);
