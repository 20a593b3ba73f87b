// The address row's bold font has a glyph for every character the label and the box show.
// Run in prefixes with a Chinese font that has no Latin glyphs installed (Droid Sans
// Fallback), which a font mapper left to choose by character set alone may take.
#include "ui/win32/address_row.h"

#include <windows.h>
#include <windowsx.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/win32/screen_text.h"
#include "ui/texts.h"

namespace {

std::wstring windowTextW(HWND window) {
    std::vector<wchar_t> text(256, L'\0');
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return std::wstring(text.data());
}

struct FontCheck {
    std::wstring face;     // the face the font mapper gave
    std::wstring missing;  // the characters of the text without a glyph in it
};

// Selects the control's font into a DC, as the control does to paint, and asks for a glyph
// for each character of `text`.
FontCheck checkFont(HWND control, const std::wstring& text) {
    FontCheck result;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ oldFont = SelectObject(dc, GetWindowFont(control));
    wchar_t face[LF_FACESIZE] = L"";
    GetTextFaceW(dc, LF_FACESIZE, face);
    result.face = face;
    std::vector<WORD> glyphs(text.size(), 0);
    GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (glyphs[i] == 0xFFFF) {
            result.missing += text[i];
        }
    }
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    return result;
}

LRESULT CALLBACK parentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return defaultWindowProc(hwnd, msg, wParam, lParam);
}

HWND makeParent(const char* className) {
    WNDCLASSEXA cls;
    ZeroMemory(&cls, sizeof cls);
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = parentProc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = className;
    if (registerWindowClass(cls) == 0) {
        return nullptr;
    }
    return createWindow(0, className, "", WS_OVERLAPPEDWINDOW, 0, 0, 598, 409, nullptr, nullptr,
                        GetModuleHandleA(nullptr));
}

const char* pathName(TextPath path) {
    return path == TextPath::Wide ? "wide" : "ANSI";
}

}  // namespace

// On the path the program takes here, and on the wide path, which every code page but 936
// takes.
TEST(AddressRow, ItsFontHasAGlyphForEveryCharacterShown) {
    chooseScreenTextPath();
    std::vector<TextPath> paths = {screenTextPath()};
    if (screenTextPath() != TextPath::Wide) {
        paths.push_back(TextPath::Wide);
    }
    for (TextPath path : paths) {
        setScreenTextPath(path);
        const HWND parent = makeParent(path == TextPath::Wide ? "VeskRowParentWide" : "VeskRowParentAnsi");
        ASSERT_NE(parent, nullptr);
        const HWND box = createAddressBox(parent, kAddressPreset);
        const HWND label = createAddressLabel(parent);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(label, nullptr);
        const struct {
            HWND control;
            const wchar_t* text;
        } shown[] = {{label, L"节点IP"}, {box, L"192.168.30.10"}};
        for (const auto& c : shown) {
            const std::wstring text = windowTextW(c.control);
            EXPECT_EQ(text, c.text) << "on the " << pathName(path) << " path";
            const FontCheck font = checkFont(c.control, text);
            EXPECT_EQ(font.missing, L"")
                << "on the " << pathName(path) << " path, " << testing::PrintToString(text) << " in the face "
                << testing::PrintToString(font.face);
        }
        DestroyWindow(parent);
        releaseAddressRow();
    }
    setScreenTextPath(TextPath::Ansi);
}
