// What the netsh stand-in does with one command under its control file's settings: carry it
// out on the emulated table or rules, or end with an exit code and change nothing. No
// Windows here, so the logic test checks it.
#pragma once

#include <string>
#include <vector>

#include "standin_settings.h"

struct NetshDecision {
    bool carryOut = false;  // apply the command; its own result is the exit code
    int exitCode = 0;       // otherwise the exit code, nothing changed
};

// `words` are the words after the program name; `administrator` whether the caller's
// token holds the Administrators group (without it netsh changes nothing and exits 1).
NetshDecision decideNetshCommand(const std::vector<std::string>& words, const StandinSettings& settings,
                                 bool administrator);
