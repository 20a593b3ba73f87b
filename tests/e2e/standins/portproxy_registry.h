// The port-proxy table where Windows keeps it: the REG_SZ values of
// HKLM\SYSTEM\CurrentControlSet\Services\PortProxy\v4tov4\tcp in the Wine prefix. The table
// is the prefix's, shared by every process of it; texts are GBK, as everywhere in the tests.
#pragma once

#include <string>
#include <vector>

#include "portproxy_table.h"

// The key below HKEY_LOCAL_MACHINE.
extern const char* const kPortProxyRegistryKey;

// The key's REG_SZ values (values of other types are no rules); none when there is no key.
std::vector<PortProxyRegistryValue> readPortProxyRegistry();

// Replaces every value of the key with these; no values removes the key.
bool writePortProxyRegistry(const std::vector<PortProxyRegistryValue>& values);

// Applies a valid command as netsh does, to that one value: an add sets it, a delete removes
// it. Returns netsh's exit code: 0, or 1 when the rule to delete is not there or the
// registry refuses the change.
int applyPortProxyCommandToRegistry(const PortProxyCommand& command);
