// The process's library search, limited at start-up: no library may come from the program's
// folder, the current folder or the path, where a planted copy would run with the program's
// rights.
#pragma once

#include <windows.h>

// Makes the system folder the only place that later library loads of the process search,
// where kernel32 offers SetDefaultDllDirectories (Windows 8 on, and Vista and 7 with their
// library-search update, KB2533623). Where it is missing (Vista, 7, 2008 and 2008 R2
// without the update) or fails, takes the current folder out of the search with
// SetDllDirectory(""), which is all those systems allow: the program's own folder, the
// system folders and the path stay in it.
void limitLibrarySearchToSystemFolder();

// The calls the limit is made with: Windows' own, or a test's.
struct LibrarySearchCalls {
    BOOL(WINAPI* setDefaultDllDirectories)(DWORD);  // null where kernel32 lacks it
    BOOL(WINAPI* setDllDirectory)(LPCWSTR);
};
void limitLibrarySearch(const LibrarySearchCalls& calls);
