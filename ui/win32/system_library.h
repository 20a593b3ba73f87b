// Libraries of Windows that the window loads itself come from the system folder only: never
// from the program's folder, the current folder or the path, where a planted copy would run
// with the program's rights.
#pragma once

#include <windows.h>

// Loads a library of Windows by its full path in the system folder (GetSystemDirectoryA);
// null when it is not there. The libraries it imports are looked for beside it first.
HMODULE loadSystemLibrary(const char* name);
