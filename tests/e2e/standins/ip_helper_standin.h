// A stand-in for the IP Helper service: a service named "iphlpsvc" in the Wine prefix that
// nobody starts, so it stays stopped. Wine has no such service of its own.
#pragma once

// Makes the stopped stand-in; true when it exists afterwards.
bool createStoppedIpHelperStandIn();

// Deletes the stand-in if it is there; true when no service of that name is left.
bool deleteIpHelperStandIn();
