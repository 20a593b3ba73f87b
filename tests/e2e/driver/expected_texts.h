// The program's own texts as a user sees them (GBK, like the program's).
#pragma once

#include <string>
#include <vector>

extern const char* const kMainCaption;
extern const char* const kNoticeTitle;
extern const char* const kNoticeText;
extern const char* const kMapTitle;
extern const char* const kMapDoneText;
extern const char* const kDeleteTitle;
extern const char* const kDeleteDoneText;
extern const char* const kUnsafeAddressText;
extern const char* const kMalformedAddressText;
extern const char* const kDeleteWithoutRightsText;
extern const char* const kIpHelperStoppedText;
extern const char* const kFirewallNotAddedText;
extern const char* const kPresetAddress;
// How the held-ports box names another port-proxy rule, and a program whose name is unknown.
extern const char* const kOtherRuleHolder;
extern const char* const kUnknownProgramHolder;
// The name of the firewall rule that the jobs make and remove.
extern const char* const kFirewallRuleName;
// The firewall commands as netsh gets them.
extern const char* const kFirewallDeleteArguments;
extern const char* const kFirewallAddArguments;

// The map job's error box when `failed` of its ten adds failed.
std::string addFailedText(int failed);

// The delete job's error box when `left` of the ten rules are still there.
std::string deleteLeftText(int left);

// One port that the held-ports box names, and the one that names them all, in this order.
struct HeldPortName {
    int port;
    std::string holder;
};
std::string heldPortsText(const std::vector<HeldPortName>& held);

// The delete and add commands as netsh gets them, for port index 0..9.
std::string deleteArguments(int portIndex);
std::string addArguments(int portIndex, const std::string& address);
