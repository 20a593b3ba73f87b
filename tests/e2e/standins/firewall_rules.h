// The emulated Windows Firewall rules that the netsh stand-in keeps for the
// "advfirewall firewall add|delete rule" commands, and those commands. No Windows here: the
// stand-in keeps the rules in a file of its folder, and the driver reads them back with the
// same functions.
#pragma once

#include <string>
#include <vector>

// One rule: its name and the parameters it was added with, as the add gave them
// ("name=... dir=in action=allow ...").
struct FirewallRule {
    std::string name;
    std::string parameters;
};

// A parsed "advfirewall firewall add|delete rule name=<name> ..." command. An add needs
// name, dir (in or out) and action (allow, block or bypass), and takes protocol and
// localport; a delete takes the name alone. Keys and verbs are read without regard to case.
struct FirewallCommand {
    bool valid = false;
    std::string verb;  // "add" or "delete"
    std::string name;
    std::string parameters;  // the words after "rule", joined by one blank
    std::string error;       // why the command is not valid
};

// The words after the program name, as netsh gets them (see splitWords).
FirewallCommand parseFirewallCommand(const std::vector<std::string>& words);

// Whether the words are an "advfirewall" command at all (valid or not).
bool isFirewallCommand(const std::vector<std::string>& words);

// Applies a valid command; returns netsh's exit code. An add adds one rule, even beside
// others of the same name, and exits 0; a delete removes every rule of the name (without
// regard to case) and exits 0, or exits 1 when there is none (netsh then prints
// kNoMatchingFirewallRules).
int applyFirewallCommand(const FirewallCommand& command, std::vector<FirewallRule>& rules);

extern const char* const kNoMatchingFirewallRules;

// The rules as the stand-in's file holds them, one line of parameters per rule, and back.
std::vector<FirewallRule> firewallRulesOf(const std::string& text);
std::string firewallRulesText(const std::vector<FirewallRule>& rules);

// How many rules carry this name, without regard to case.
int countFirewallRules(const std::vector<FirewallRule>& rules, const std::string& name);
