#include "engine/command_passes.h"

#include "engine/firewall_rule.h"
#include "engine/port_rules.h"

namespace {

// Runs the command of port index 0..9 in this order, each to its end; counts the failures.
template <typename BuildCommand>
int runPass(BuildCommand buildCommand, CommandRunner runCommand) {
    int failed = 0;
    for (int portIndex = 0; portIndex < kPortCount; ++portIndex) {
        if (!runCommand(buildCommand(portIndex))) {
            ++failed;
        }
    }
    return failed;
}

}  // namespace

int runDeletePass(CommandRunner runCommand) {
    return runPass(buildDeleteCommand, runCommand);
}

int runAddPass(const std::string& nodeAddress, CommandRunner runCommand) {
    return runPass([&nodeAddress](int portIndex) { return buildAddCommand(portIndex, nodeAddress); },
                   runCommand);
}

void runFirewallDelete(CommandRunner runCommand) {
    runCommand(buildFirewallDeleteCommand());
}

bool runFirewallRenew(CommandRunner runCommand) {
    runFirewallDelete(runCommand);
    return runCommand(buildFirewallAddCommand());
}
