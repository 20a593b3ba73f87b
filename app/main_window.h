// The main window as the frame sees it: made, given its controls, announced, shown.
#pragma once

#include <windows.h>

// Creates the main window hidden and centred, gives it its icons, font and controls (the
// address box starts with the address the port-proxy rules point to, else the preset),
// raises its created event and then shows it. Returns the window; a window or control
// that cannot be made ends the process through the fatal-error report.
HWND createMainWindow(HINSTANCE instance);
