// Libraries of Windows come from the system folder only: never from the program's folder,
// the current folder or the path, where a planted copy would run with the program's rights.
#pragma once

#include <windows.h>

// Makes the system folder the only place that later library loads of the process search,
// where kernel32 offers SetDefaultDllDirectories (Windows 8 on, and Vista and 7 with their
// library-search update); elsewhere the search stays as it was.
void limitLibrarySearchToSystemFolder();

// Loads a library of Windows by its full path in the system folder (GetSystemDirectoryA);
// null when it is not there. The libraries it imports are looked for beside it first.
HMODULE loadSystemLibrary(const char* name);
