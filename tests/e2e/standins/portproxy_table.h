// The emulated port-proxy table that the netsh stand-in keeps, as Windows keeps it in the
// registry, and the netsh commands that change it. No Windows here: the driver replays a
// log with the same functions, and the registry layer (portproxy_registry.h) is thin.
#pragma once

#include <map>
#include <string>
#include <vector>

// One v4tov4 rule. The table keys it by its registry value name,
// "<listen address>/<listen port>", and the value holds "<connect address>/<connect port>".
struct PortProxyRule {
    std::string connectAddress;
    std::string connectPort;
};

using PortProxyTable = std::map<std::string, PortProxyRule>;

// One REG_SZ value of the table's registry key, as it stands.
struct PortProxyRegistryValue {
    std::string name;
    std::string data;
};

// The listen address netsh stores for a command that names none, as `show` prints it.
extern const char* const kAnyListenAddress;

// The ports of the program's ten rules, "31400" to "31409", by index 0 to 9.
std::string rulePort(int index);

// "<listen address>/<listen port>": the rule's value name.
std::string portProxyRuleName(const std::string& listenAddress, const std::string& listenPort);

// "<connect address>/<connect port>": the rule's value data.
std::string portProxyRuleData(const PortProxyRule& rule);

// The table that these values hold; a value whose data has no '/' is no rule and left out.
PortProxyTable portProxyTableOf(const std::vector<PortProxyRegistryValue>& values);

// The values that hold this table, one per rule.
std::vector<PortProxyRegistryValue> portProxyValuesOf(const PortProxyTable& table);

// The ten rules that a map job to `address` leaves, as netsh keeps them: "*/<port>" to
// <address>:<port> for each of the ten ports.
PortProxyTable tenRules(const std::string& address);

// A parsed "interface portproxy add|del v4tov4 key=value ..." command. It names no listen
// address, so its rule is kAnyListenAddress's.
struct PortProxyCommand {
    bool valid = false;
    std::string verb;  // "add" or "del"
    std::string listenPort;
    std::string connectAddress;
    std::string connectPort;
    std::string error;  // why the command is not valid
};

// Splits a command line at runs of blanks and tabs; no quoting is understood.
std::vector<std::string> splitWords(const std::string& line);

// The words after the program name, as netsh gets them. Every parameter must be
// key=value with a value (netsh's own positional forms are not accepted).
PortProxyCommand parsePortProxyCommand(const std::vector<std::string>& words);

// The value name of the rule that a valid command adds or deletes: "*/<listen port>".
std::string portProxyRuleNameOf(const PortProxyCommand& command);

// Applies a valid command; returns netsh's exit code: 0, or 1 for a rule to delete that
// is not there.
int applyPortProxyCommand(const PortProxyCommand& command, PortProxyTable& table);
