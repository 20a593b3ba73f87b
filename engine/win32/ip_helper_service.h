// The state of the Windows service that serves the port-proxy rules ("IP Helper").
#pragma once

#include "engine/mapping_jobs.h"

// Reads the state of the service "iphlpsvc", read only: nothing is started, changed or
// asked for. Unknown when the service does not exist or its state cannot be read.
ServiceState readIpHelperState();
