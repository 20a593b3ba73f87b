// Watching jobs through what the netsh stand-in recorded.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "firewall_rules.h"
#include "standin_logs.h"
#include "test_folder.h"

// The netsh command lines (after "netsh") of the started commands, in start order.
std::vector<std::string> startedCommands(const TestFolder& folder);

// Waits until at least `count` commands have started (or ended, for kind "end").
bool waitForNetshEvents(const TestFolder& folder, const char* kind, std::size_t count, DWORD timeoutMs);

// The ten delete commands, port index 0..9.
std::vector<std::string> deletePass();
// The ten add commands for an address.
std::vector<std::string> addPass(const std::string& address);
// All commands of a map job: the ten deletes, the ten adds, the firewall rule's delete and add.
std::vector<std::string> mapJobCommands(const std::string& address);
// All commands of a delete job: the ten deletes and the firewall rule's delete.
std::vector<std::string> deleteJobCommands();
// Joins lists, for the commands of a whole job.
std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& second);

// Reports the first difference between the commands run and those expected.
bool checkCommands(const std::vector<std::string>& actual, const std::vector<std::string>& expected,
                   const char* what);

// The most commands running at once in the log: the stand-in writes each start and end
// under the folder lock, so the log's order is the order in which they happened.
int mostRunningAtOnce(const std::vector<NetshEvent>& events);

// The firewall rules that the netsh stand-in keeps in the folder.
std::vector<FirewallRule> firewallRules(const TestFolder& folder);
// Replaces them, for a case that starts over rules of its own.
bool setFirewallRules(const TestFolder& folder, const std::vector<std::string>& ruleLines);
