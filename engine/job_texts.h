// The texts and titles of the boxes that end a mapping job (GBK in the program).
#pragma once

#include <string>
#include <vector>

#include "engine/port_holders.h"

extern const char* const kMapJobTitle;
extern const char* const kMapJobDoneText;
extern const char* const kDeleteJobTitle;
extern const char* const kDeleteJobDoneText;
extern const char* const kUnsafeAddressText;
// The map job's box for an address that is neither an IPv4 address nor a host name.
extern const char* const kMalformedAddressText;
// The delete job's box when all ten rules are left and the process lacks the rights.
extern const char* const kDeleteWithoutRightsText;
// The map job's box when every rule is in place but the IP Helper service does not run.
extern const char* const kIpHelperStoppedText;
// The map job's box when every rule is in place but the firewall rule was not added.
extern const char* const kFirewallNotAddedText;
// How a held port's holder is named when it is another port-proxy rule, or a program
// whose name cannot be read.
extern const char* const kOtherRuleHolder;
extern const char* const kUnknownProgramHolder;

// The map job's box when `failedCount` of the ten rules are not in place.
std::string addFailureText(int failedCount);

// The delete job's box when `leftCount` of the ten rules are still there.
std::string deleteFailureText(int leftCount);

// The map job's box naming each held port and its holder: "31403（someprogram.exe）、...".
std::string heldPortsText(const std::vector<HeldPort>& held);
