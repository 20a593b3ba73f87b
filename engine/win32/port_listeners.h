// Who listens on the machine's TCP ports, for the engine's search of ports held by others.
#pragma once

#include <string>
#include <vector>

#include "engine/port_holders.h"

// Every listening TCP socket, IPv4 and IPv6, with the process that owns it (0 where Windows
// does not say, as under Wine); none of a family whose table cannot be read.
std::vector<PortListener> readListeners();

// The file name of the process's image ("someprogram.exe"), in GBK; empty when the process
// cannot be opened or its image not read.
std::string processName(unsigned long processId);
