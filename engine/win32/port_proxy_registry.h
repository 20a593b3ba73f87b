// The port-proxy table as Windows keeps it in the registry, read only.
#pragma once

#include <vector>

#include "engine/rules_in_force.h"

// Every value of HKLM\SYSTEM\CurrentControlSet\Services\PortProxy\v4tov4\tcp, text or not.
// Reads a value's data only up to 1 KiB, more than any rule holds: a larger value is listed
// by its name as no text, and its size is never allocated. A missing key is an empty table;
// false when the key or a value cannot be read for another reason. Needs no rights, and
// writes nothing.
bool readPortProxyTable(std::vector<PortProxyValue>& table);

// The same table for the start-up; empty when it cannot be read.
std::vector<PortProxyValue> readPortProxyValues();
