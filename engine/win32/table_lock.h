// The lock that keeps the jobs of every copy of the program on the machine, in every session,
// away from each other's port-proxy commands: one named mutex.
#pragma once

#include <windows.h>

// The table's mutex: Global\VeskPortMapper.PortProxyTable, created with a DACL that gives
// SYSTEM and the Administrators full access and Authenticated Users SYNCHRONIZE |
// MUTEX_MODIFY_STATE; opened with those two rights when creating it is refused (another
// copy under another token made it first); Local\ only when both fail. Null when none
// can be had. The caller closes it.
HANDLE openTableMutex();

// Waits for the mutex and holds it until releaseTable, on the same thread. A mutex that a
// killed copy left behind counts as taken. Without a mutex the job goes on unlocked.
void takeTable();
void releaseTable();
