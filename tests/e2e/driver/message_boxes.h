// The program's message boxes: standard dialogs (class "#32770") found by title and read
// through their children, as message_box_reading finds and reads them, with the waiting
// and the notes of the driver.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "message_box_reading.h"

// The texts as read through the wide calls (see message_box_reading.h).
using BoxContent = MessageBoxContent;

// Visible boxes of a process with this title (nullptr: any title).
std::vector<HWND> findBoxes(DWORD pid, const char* title);

// The titles of the process's visible boxes, each quoted, for a failure line: a box that
// shows under a garbled title names it there. "none" when there is no box.
std::string boxTitles(DWORD pid);

// The first box with this title to appear within `timeoutMs`, or nullptr.
HWND waitForBox(DWORD pid, const char* title, DWORD timeoutMs);

BoxContent readBox(HWND box);

// Presses OK and waits for the box to go; true when it went.
bool pressOk(HWND box);
