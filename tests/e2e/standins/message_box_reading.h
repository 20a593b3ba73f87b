// Message boxes (standard dialogs, class "#32770") of a process, found by title and read
// through their children in UTF-16, whatever the ANSI code page: the Wine tests find the
// boxes of their own threads this way, the end-to-end driver those of the program.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct MessageBoxContent {
    std::wstring title;
    std::wstring text;
    bool hasIcon = false;        // a visible SS_ICON static holding an icon
    HICON icon = nullptr;        // that icon
    std::vector<int> buttonIds;  // the visible push buttons' identifiers (IDOK is 1)
    HWND owner = nullptr;
};

// The visible boxes of process `pid` with this title (GBK; null: any title), in the order
// EnumWindows gives them. Only that process's boxes count: other programs in the same
// prefix show boxes of the same titles.
std::vector<HWND> findMessageBoxes(DWORD pid, const char* title);

// What a box shows, read with messages that carry texts between processes.
MessageBoxContent readMessageBox(HWND box);

// Tells the box that its OK button was clicked. (Under Wine a BM_CLICK sent from another
// process to a message box's button does not reach the box.)
void postOkToBox(HWND box);

// A window's text in UTF-16, through WM_GETTEXT sent with a time limit.
std::wstring windowTextOf(HWND window);
