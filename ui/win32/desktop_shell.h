// Opens a web page with the desktop's rights. The program runs as administrator; a browser
// it started itself would browse with those rights, and would be the program that HKCU's
// classes name, which an unelevated program of the same user can change. The desktop shell
// runs as the logged-on user without elevation, so the page is handed to it.
#pragma once

#include <windows.h>

// Asks the desktop shell to open `address`: the desktop's window among the shell windows,
// its browser, its view's background object, the shell's own dispatch object, and that
// object's ShellExecute. S_OK once the shell accepted the call; otherwise the result of
// the step that failed (S_FALSE when there is no desktop). COM must be initialised on the
// calling thread (single-threaded apartment).
HRESULT openThroughDesktopShell(const wchar_t* address);

// Opens `address` with ShellExecuteW from this process, the system folder as its folder.
bool openDirectly(const wchar_t* address);

// The two ways to open a page: the desktop shell's, and this process's own.
struct PageOpeners {
    HRESULT (*throughDesktop)(const wchar_t* address);
    bool (*directly)(const wchar_t* address);
};

// Opens `address` once: through the desktop, and directly only when a step of that failed
// (no desktop shell runs, as on Server Core). A call the shell accepted does not prove that
// a browser started, so the page is never opened a second time.
void openPage(const wchar_t* address, const PageOpeners& openers);

// Returns at once; a thread of its own, with COM initialised there, opens `address` (ASCII,
// of static storage: the thread reads it later) through the desktop, else directly.
void openPageInBackground(const char* address);
