// Stand-ins for the IP Helper service: a service named "iphlpsvc" in the Wine prefix, either
// one that nobody starts, so it stays stopped, or one that runs (ip_helper_service.exe).
// Wine has no such service of its own.
#pragma once

// Makes the stopped stand-in; true when it exists afterwards.
bool createStoppedIpHelperStandIn();

// Registers the running stand-in, the service program at `programPath` (GBK), and starts
// it; its process id once it reports running, 0 when it does not.
unsigned long startRunningIpHelperStandIn(const char* programPath);

// Stops the stand-in if it runs and deletes it if it is there; true when no service of that name is left.
bool deleteIpHelperStandIn();
