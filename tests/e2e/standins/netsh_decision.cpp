#include "netsh_decision.h"

#include <algorithm>

#include "firewall_rules.h"
#include "portproxy_table.h"

namespace {

bool listed(const std::vector<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

NetshDecision decideNetshCommand(const std::vector<std::string>& words, const StandinSettings& settings,
                                 bool administrator) {
    if (settingNumber(settings, "change_nothing", 0) != 0) {
        return {false, 0};
    }
    const NetshDecision failed{false, static_cast<int>(settingNumber(settings, "fail_exit", 1))};
    if (isFirewallCommand(words)) {
        const FirewallCommand command = parseFirewallCommand(words);
        if (!command.valid || !administrator) {
            return {false, 1};
        }
        return listed(settingList(settings, "fail_firewall"), command.verb) ? failed : NetshDecision{true, 0};
    }
    const PortProxyCommand command = parsePortProxyCommand(words);
    if (!command.valid || !administrator) {
        return {false, 1};
    }
    const char* failing = command.verb == "add" ? "fail_add" : "fail_del";
    return listed(settingList(settings, failing), command.listenPort) ? failed : NetshDecision{true, 0};
}
