// The port-proxy table as Windows keeps it in the registry, read only.
#pragma once

#include <vector>

#include "engine/rules_in_force.h"

// Every value of HKLM\SYSTEM\CurrentControlSet\Services\PortProxy\v4tov4\tcp, text or not.
// Empty when the key is missing or cannot be read. Needs no rights, and writes nothing.
std::vector<PortProxyValue> readPortProxyValues();
