// The Windows service that serves the port-proxy rules ("IP Helper", "iphlpsvc"), read only:
// nothing is started, changed or asked for.
#pragma once

#include "engine/mapping_jobs.h"

// The service's state; Unknown when the service does not exist or its state cannot be read.
ServiceState readIpHelperState();

// The process the running service lives in, whose listeners are the rules at work; 0 when
// the service is missing, not running, or reports no process.
unsigned long findIpHelperProcess();
