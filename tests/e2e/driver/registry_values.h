// Registry values that a case sets in the Wine prefix for its run and puts back after:
// the shell's open commands for web addresses, and how Wine shows the program's windows;
// and the prefix's port-proxy table, which the netsh stand-in keeps there.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "portproxy_table.h"
#include "registry_snapshot.h"

// Replaces the whole port-proxy table of the prefix
// (HKLM\SYSTEM\CurrentControlSet\Services\PortProxy\v4tov4\tcp) with these REG_SZ values;
// no values at all removes the key. The table is prefix-wide, so every session writes it
// before the program starts (see SessionOptions::registryTable).
bool writeRegistryPortProxyTable(const std::vector<PortProxyRegistryValue>& values);

// The rules of that table as they stand now.
PortProxyTable readRegistryPortProxyTable();

// Points the open command for http and https at the browser stand-in: in HKCR, which
// Wine's shell reads, and in HKCU\Software\Classes, which takes precedence on Windows.
bool registerBrowserStandin(const std::string& standinPath, std::vector<SavedRegistryValue>& saved);

// Without a window manager (Xvfb alone), Wine waits up to two seconds at every show and
// hide of a managed window for a state that only a window manager sets, and leaves its
// caption undrawn. Unmanaged, Wine draws the whole window itself and shows it at once.
bool unmanageProgramWindows(const std::string& exeName, std::vector<SavedRegistryValue>& saved);
