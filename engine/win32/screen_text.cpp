#include "engine/win32/screen_text.h"

#include <cstring>

namespace {

// A test build may force one path, to prove that the tests see the difference.
#if defined(VESK_FORCE_WIDE_TEXT_PATH)
constexpr bool kForced = true;
constexpr TextPath kForcedPath = TextPath::Wide;
#elif defined(VESK_FORCE_ANSI_TEXT_PATH)
constexpr bool kForced = true;
constexpr TextPath kForcedPath = TextPath::Ansi;
#else
constexpr bool kForced = false;
constexpr TextPath kForcedPath = TextPath::Ansi;
#endif

// Set once on the window's thread before any other thread exists; read everywhere after.
TextPath chosenPath = TextPath::Ansi;

bool wide() {
    return chosenPath == TextPath::Wide;
}

// Room for the longest text a box shows, on the stack: the fatal-error report must show
// even when the heap is exhausted.
constexpr int kBoxTextCapacity = 1024;
constexpr int kBoxTitleCapacity = 256;

// Class names are short ASCII.
constexpr int kClassNameCapacity = 64;

struct TextSource {
    const char* bytes;
    std::size_t size;
    std::size_t position;
};

DWORD CALLBACK readTextSource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
    auto* source = reinterpret_cast<TextSource*>(cookie);
    const std::size_t left = source->size - source->position;
    const std::size_t count = left < static_cast<std::size_t>(wanted) ? left : wanted;
    std::memcpy(buffer, source->bytes + source->position, count);
    source->position += count;
    *given = static_cast<LONG>(count);
    return 0;
}

void streamIn(HWND box, UINT format, const void* bytes, std::size_t size) {
    TextSource source = {static_cast<const char*>(bytes), size, 0};
    EDITSTREAM stream;
    ZeroMemory(&stream, sizeof stream);
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = readTextSource;
    SendMessageA(box, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
}

}  // namespace

void chooseScreenTextPath() {
    chosenPath = kForced ? kForcedPath : chooseTextPath(GetACP(), IsValidCodePage(kGbkCodePage) != FALSE);
}

TextPath screenTextPath() {
    return chosenPath;
}

void setScreenTextPath(TextPath path) {
    chosenPath = path;
}

bool gbkToUtf16(const char* text, wchar_t* buffer, int capacity) {
    if (capacity <= 0) {
        return false;
    }
    // -1: the NUL is converted too, and counted.
    const int converted = MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, text, -1, buffer, capacity);
    if (converted == 0) {
        buffer[0] = L'\0';
        return false;
    }
    return true;
}

std::vector<wchar_t> gbkToUtf16(const std::string& text) {
    // The NUL is converted with the text, so an empty text is one NUL.
    const int size = static_cast<int>(text.size()) + 1;
    DWORD flags = MB_ERR_INVALID_CHARS;
    int length = MultiByteToWideChar(kGbkCodePage, flags, text.c_str(), size, nullptr, 0);
    if (length == 0) {
        // Shown anyway, with what cannot be read marked.
        flags = 0;
        length = MultiByteToWideChar(kGbkCodePage, flags, text.c_str(), size, nullptr, 0);
    }
    std::vector<wchar_t> wideText(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
    if (length > 0) {
        MultiByteToWideChar(kGbkCodePage, flags, text.c_str(), size, wideText.data(), length);
    }
    return wideText;
}

int showMessageBox(HWND owner, const char* text, const char* title, UINT flags) {
    if (wide()) {
        wchar_t wideText[kBoxTextCapacity];
        wchar_t wideTitle[kBoxTitleCapacity];
        if (gbkToUtf16(text, wideText, kBoxTextCapacity) && gbkToUtf16(title, wideTitle, kBoxTitleCapacity)) {
            return MessageBoxW(owner, wideText, wideTitle, flags);
        }
    }
    return MessageBoxA(owner, text, title, flags);
}

ATOM registerWindowClass(const WNDCLASSEXA& windowClass) {
    if (!wide()) {
        return RegisterClassExA(&windowClass);
    }
    wchar_t name[kClassNameCapacity];
    if (!gbkToUtf16(windowClass.lpszClassName, name, kClassNameCapacity)) {
        return 0;
    }
    WNDCLASSEXW wideClass;
    ZeroMemory(&wideClass, sizeof wideClass);
    wideClass.cbSize = sizeof wideClass;
    wideClass.style = windowClass.style;
    wideClass.lpfnWndProc = windowClass.lpfnWndProc;
    wideClass.cbClsExtra = windowClass.cbClsExtra;
    wideClass.cbWndExtra = windowClass.cbWndExtra;
    wideClass.hInstance = windowClass.hInstance;
    wideClass.hIcon = windowClass.hIcon;
    wideClass.hCursor = windowClass.hCursor;
    wideClass.hbrBackground = windowClass.hbrBackground;
    wideClass.hIconSm = windowClass.hIconSm;
    wideClass.lpszClassName = name;
    return RegisterClassExW(&wideClass);
}

HWND createWindow(DWORD exStyle, const char* windowClass, const char* text, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU menu, HINSTANCE instance) {
    if (!wide()) {
        return CreateWindowExA(exStyle, windowClass, text, style, x, y, width, height, parent, menu, instance,
                               nullptr);
    }
    wchar_t className[kClassNameCapacity];
    if (!gbkToUtf16(windowClass, className, kClassNameCapacity)) {
        return nullptr;
    }
    const std::vector<wchar_t> wideText = gbkToUtf16(std::string(text != nullptr ? text : ""));
    return CreateWindowExW(exStyle, className, wideText.data(), style, x, y, width, height, parent, menu,
                           instance, nullptr);
}

const char* windowClassForPath(const char* ansiClass, const char* wideClass) {
    return wide() && wideClass != nullptr ? wideClass : ansiClass;
}

LRESULT CALLBACK defaultWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsWindowUnicode(hwnd)) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

BOOL takeMessage(MSG& msg) {
    return wide() ? GetMessageW(&msg, nullptr, 0, 0) : GetMessageA(&msg, nullptr, 0, 0);
}

void dispatchMessage(const MSG& msg) {
    if (wide()) {
        DispatchMessageW(&msg);
    } else {
        DispatchMessageA(&msg);
    }
}

void drawWindowText(HWND window, HDC dc, RECT& area, UINT format) {
    if (IsWindowUnicode(window)) {
        std::vector<wchar_t> text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
        const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
        DrawTextW(dc, text.data(), length, &area, format);
        return;
    }
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, &text[0], static_cast<int>(text.size()))));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
}

TextFontFace textFontFace() {
    if (wide()) {
        return {GB2312_CHARSET, "SimSun"};
    }
    return {DEFAULT_CHARSET, ""};
}

void setRichEditCharFormat(HWND box, const CHARFORMATA& format) {
    if (!IsWindowUnicode(box)) {
        CHARFORMATA ansiFormat = format;
        SendMessageA(box, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&ansiFormat));
        return;
    }
    CHARFORMATW wideFormat;
    ZeroMemory(&wideFormat, sizeof wideFormat);
    wideFormat.cbSize = sizeof wideFormat;
    wideFormat.dwMask = format.dwMask;
    wideFormat.dwEffects = format.dwEffects;
    wideFormat.yHeight = format.yHeight;
    wideFormat.yOffset = format.yOffset;
    wideFormat.crTextColor = format.crTextColor;
    wideFormat.bCharSet = format.bCharSet;
    wideFormat.bPitchAndFamily = format.bPitchAndFamily;
    gbkToUtf16(format.szFaceName, wideFormat.szFaceName, LF_FACESIZE);
    SendMessageW(box, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&wideFormat));
}

void setRichEditText(HWND box, const std::string& text) {
    if (!IsWindowUnicode(box)) {
        streamIn(box, SF_TEXT, text.data(), text.size());
        return;
    }
    const std::vector<wchar_t> wideText = gbkToUtf16(text);
    // Without the NUL at its end.
    streamIn(box, SF_TEXT | SF_UNICODE, wideText.data(), (wideText.size() - 1) * sizeof(wchar_t));
}
