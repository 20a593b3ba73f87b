// The Windows Firewall rule that lets the ten ports in, made and removed with the port rules.
#pragma once

#include <string>

// The rule's name, as netsh shows it ("netsh advfirewall firewall show rule name=...").
extern const char* const kFirewallRuleName;

// Removes every firewall rule of that name; exits 1 when there is none.
std::string buildFirewallDeleteCommand();

// Lets TCP 31400-31409 in, under that name.
std::string buildFirewallAddCommand();
