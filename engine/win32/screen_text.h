// The program's texts on the screen. Every call that hands Windows a GBK text for the user
// to read goes through here: the ANSI form where the ANSI code page is GBK, else the wide
// form with the text converted from GBK to UTF-16. The choice is made once, at start-up;
// callers hand over the GBK bytes and never ask which form was taken.
#pragma once

#include <windows.h>
#include <richedit.h>

#include <string>
#include <vector>

#include "engine/text_path.h"

// Chooses the path from the system's ANSI code page and whether GBK is installed. Called
// first thing in WinMain, before any window or box; until then the ANSI path holds.
void chooseScreenTextPath();

// The path in use; set directly only by tests that try both paths in one process.
TextPath screenTextPath();
void setScreenTextPath(TextPath path);

// The GBK text (NUL-terminated) as UTF-16 in `buffer`, NUL-terminated; allocates nothing.
// False, with an empty buffer, when the bytes are no valid GBK or do not fit `capacity`.
bool gbkToUtf16(const char* text, wchar_t* buffer, int capacity);

// The GBK text as UTF-16, NUL-terminated; bytes that are no valid GBK become replacement
// characters.
std::vector<wchar_t> gbkToUtf16(const std::string& text);

// MessageBox with the same owner, flags and result.
int showMessageBox(HWND owner, const char* text, const char* title, UINT flags);

// RegisterClassEx for a class whose name is ASCII; the class's windows are wide windows
// on the wide path, so their procedure hands on to defaultWindowProc.
ATOM registerWindowClass(const WNDCLASSEXA& windowClass);

// CreateWindowEx with the window's text; `windowClass` is ASCII. On the wide path a class
// that Windows has only in the ANSI form (RichEdit 1.0's RICHEDIT) still makes an ANSI
// window: Windows converts the text to the system's ANSI code page for it, so what that code
// page lacks becomes '?'. Such a box then shows whatever the ANSI code page makes of the
// bytes it is given, so the RichEdit 1.0 fallback garbles the GBK notes where that code page
// is not 936.
HWND createWindow(DWORD exStyle, const char* windowClass, const char* text, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU menu, HINSTANCE instance);

// Of two class names for the same control, the one whose windows suit the path: the wide
// class on the wide path when there is one, else the ANSI class.
const char* windowClassForPath(const char* ansiClass, const char* wideClass);

// DefWindowProc in the form of the window: a wide window's messages carry UTF-16.
LRESULT CALLBACK defaultWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// GetMessage and DispatchMessage for the thread's message loop, in the path's form, so that
// typed characters reach a wide window as UTF-16.
BOOL takeMessage(MSG& msg);
void dispatchMessage(const MSG& msg);

// Draws the window's own text into `area` with DrawText and `format`.
void drawWindowText(HWND window, HDC dc, RECT& area, UINT format);

// What a font of the program's own asks for so that the texts have glyphs. On the ANSI path
// the system's own character set and no face: the system's choice, Chinese on a Chinese
// Windows. On the wide path SimSun in the Simplified Chinese set: every Windows since Vista
// ships it, with the Latin glyphs beside the Chinese ones, so nothing is left to font
// linking; left to choose by character set alone, the font mapper may take a Chinese font
// without Latin glyphs, and "IP" and the address would show as boxes.
struct TextFontFace {
    BYTE charSet;
    const char* face;  // ASCII; empty for the system's choice
};
TextFontFace textFontFace();

// A rich edit box's default character format; its face goes in UTF-16 to a wide box.
void setRichEditCharFormat(HWND box, const CHARFORMATA& format);

// Replaces a rich edit box's text by the GBK text, streamed in as plain text: UTF-16 to a
// wide box, the bytes themselves to an ANSI one.
void setRichEditText(HWND box, const std::string& text);
