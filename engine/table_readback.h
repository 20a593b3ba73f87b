// The ten rules read back from the port-proxy table after a job: what the job's box says.
#pragma once

#include <string>
#include <vector>

#include "engine/rules_in_force.h"

// The value name of the tool's rule for port index 0..9: "*/3140N". The tool adds and
// deletes these only; a rule of another listen address belongs to someone else.
std::u16string ruleValueName(int portIndex);

// How many of the ten rules are not in place: a rule is, when its value is named
// ruleValueName and holds "<nodeAddress>/<the same port>" as text (a host name compared
// without regard to case).
int rulesNotInPlace(const std::vector<PortProxyValue>& table, const std::string& nodeAddress);

// How many values named ruleValueName are still there, whatever they hold.
int rulesLeft(const std::vector<PortProxyValue>& table);
