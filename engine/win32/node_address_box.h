// The node address box as the mapping jobs see it: read from their own threads.
#pragma once

#include <windows.h>

#include <string>

// Set once by the window's thread when the box has been built, before any job starts.
void setNodeAddressBox(HWND box);

// The box's whole text in UTF-16, unchanged, whether the box is an ANSI or a Unicode
// window: no character is lost to the ANSI code page. Windows carries the read out on the
// window's thread. False when the box is gone (the window is closing).
bool readNodeAddress(std::u16string& address);
