#include "engine/firewall_rule.h"

const char* const kFirewallRuleName = "VeskPortMapper";

std::string buildFirewallDeleteCommand() {
    return std::string("netsh advfirewall firewall delete rule name=") + kFirewallRuleName;
}

std::string buildFirewallAddCommand() {
    return std::string("netsh advfirewall firewall add rule name=") + kFirewallRuleName +
           " dir=in action=allow protocol=TCP localport=31400-31409";
}
