// The texts' way to the screen on both paths, in one process, run where the ANSI code page is
// 936 and where it is 1252. What only the wide path keeps is shown with characters that
// neither code page has (Hangul); what an ANSI window shows is what the ANSI code page makes
// of its bytes.
#include "engine/win32/screen_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/job_texts.h"
#include "engine/win32/node_address_box.h"
#include "tests/wine/wine_test_support.h"
#include "ui/texts.h"

namespace {

// Each test leaves the process on the ANSI path, as it started.
class ScreenText : public ::testing::Test {
  protected:
    void TearDown() override { setScreenTextPath(TextPath::Ansi); }
};

std::wstring windowTextW(HWND window) {
    // Cross-checked lengths are not trusted (rich edit): a large buffer, up to its NUL.
    std::vector<wchar_t> text(4096, L'\0');
    SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    return std::wstring(text.data());
}

// What an ANSI window shows of these bytes: the ANSI code page's reading of them.
std::wstring ansiReading(const std::string& bytes) {
    std::vector<wchar_t> text(bytes.size() + 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), -1, text.data(), static_cast<int>(text.size()));
    return std::wstring(text.data());
}

LRESULT CALLBACK plainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return defaultWindowProc(hwnd, msg, wParam, lParam);
}

// A top-level window of a class of our own, registered and made on the current path.
HWND makeOwnWindow(const char* className, const char* caption) {
    WNDCLASSEXA cls;
    ZeroMemory(&cls, sizeof cls);
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = plainProc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = className;
    if (registerWindowClass(cls) == 0) {
        return nullptr;
    }
    return createWindow(0, className, caption, WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                        GetModuleHandleA(nullptr));
}

}  // namespace

TEST_F(ScreenText, ConvertsGbkIntoAFixedBuffer) {
    const struct {
        const char* what;
        const char* gbk;
        int capacity;
        bool converted;
        const wchar_t* expected;
    } cases[] = {
        {"a title", "注意", 16, true, L"注意"},
        {"mixed with ASCII", "Vesk节点端口检测", 16, true, L"Vesk节点端口检测"},
        {"a trail byte 0x5C", "乗", 4, true, L"乗"},
        {"exactly fits with its NUL", "注意", 3, true, L"注意"},
        {"one character too long", "注意", 2, false, L""},
        {"empty", "", 1, true, L""},
        {"a lone lead byte", "\x81", 16, false, L""},
        {"0xFF is no GBK byte", "a\xFF", 16, false, L""},
    };
    for (const auto& c : cases) {
        wchar_t buffer[16];
        std::memset(buffer, 0x55, sizeof buffer);
        EXPECT_EQ(gbkToUtf16(c.gbk, buffer, c.capacity), c.converted) << c.what;
        EXPECT_EQ(std::wstring(buffer), c.expected) << c.what;
    }
}

TEST_F(ScreenText, ConvertsLongTextsAndMarksWhatIsNoGbk) {
    const std::vector<wchar_t> notes = gbkToUtf16(notesText());
    const std::wstring text(notes.data());
    EXPECT_EQ(notes.size(), text.size() + 1);
    EXPECT_EQ(text.find(L"1：本程序可能被杀毒软件误报为有害程序"), 0u);
    EXPECT_NE(text.find(L"\r\n端口检测网址：https://canyouseeme.org/"), std::wstring::npos);

    EXPECT_EQ(std::wstring(gbkToUtf16(std::string()).data()), L"");
    const std::wstring marked(gbkToUtf16(std::string("IP\xFF")).data());
    ASSERT_EQ(marked.size(), 3u);
    EXPECT_EQ(marked.substr(0, 2), L"IP");
    EXPECT_NE(marked[2], L'\0');
}

TEST_F(ScreenText, OwnWindowsAreWideOnlyOnTheWidePath) {
    for (TextPath path : {TextPath::Ansi, TextPath::Wide}) {
        setScreenTextPath(path);
        const bool wide = path == TextPath::Wide;
        const HWND window = makeOwnWindow(wide ? "VeskTestWide" : "VeskTestAnsi", kWindowCaption);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(IsWindowUnicode(window) != FALSE, wide);
        const std::wstring caption = L"Vesk节点-云服务器代理-端口映射器-端口转发器-内部版-1.0.0";
        EXPECT_EQ(windowTextW(window), wide ? caption : ansiReading(kWindowCaption));

        // The default handling keeps a text in the window's own form: a wide window keeps
        // what the ANSI code page has no character for, an ANSI window cannot.
        SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\uB3C4\uAD6C 工具"));
        const wchar_t* const ansiKept = GetACP() == 936 ? L"?? 工具" : L"?? ??";
        EXPECT_EQ(windowTextW(window), wide ? L"\uB3C4\uAD6C 工具" : ansiKept);
        DestroyWindow(window);
    }
}

TEST_F(ScreenText, ControlsTakeTheirTextsAndTheAddressIsReadAsUtf16) {
    setScreenTextPath(TextPath::Wide);
    const HWND button = createWindow(0, "BUTTON", kMapButtonText, WS_POPUP, 0, 0, 80, 30, nullptr, nullptr,
                                     GetModuleHandleA(nullptr));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(IsWindowUnicode(button));
    EXPECT_EQ(windowTextW(button), L"端口一键映射");
    DestroyWindow(button);

    const HWND box = createWindow(0, "EDIT", kAddressPreset, WS_POPUP, 0, 0, 144, 48, nullptr, nullptr,
                                  GetModuleHandleA(nullptr));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(IsWindowUnicode(box));
    setNodeAddressBox(box);
    std::u16string address;
    EXPECT_TRUE(readNodeAddress(address));
    EXPECT_TRUE(address == u"192.168.30.10");
    // A character outside the ANSI code page reaches the jobs as it is, not as '?'.
    SetWindowTextW(box, L"10.0.0.\uB3C4");
    EXPECT_TRUE(readNodeAddress(address));
    EXPECT_TRUE(address == u"10.0.0.\uB3C4");
    setNodeAddressBox(nullptr);
    DestroyWindow(box);
}

TEST_F(ScreenText, TheLoopHandsTypedCharactersOnInThePathsForm) {
    const struct {
        TextPath path;
        const wchar_t* typed;
    } cases[] = {
        {TextPath::Wide, L"\uB3C4"}, {TextPath::Ansi, L"?"},  // why the wide path has a loop of its own
    };
    for (const auto& c : cases) {
        setScreenTextPath(TextPath::Wide);
        const HWND box =
            createWindow(0, "EDIT", "", WS_POPUP, 0, 0, 144, 48, nullptr, nullptr, GetModuleHandleA(nullptr));
        ASSERT_NE(box, nullptr);
        setScreenTextPath(c.path);
        PostMessageW(box, WM_CHAR, L'\uB3C4', 1);
        PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
        MSG msg;
        while (takeMessage(msg) > 0 && msg.message != WM_APP) {
            TranslateMessage(&msg);
            dispatchMessage(msg);
        }
        EXPECT_EQ(windowTextW(box), c.typed);
        DestroyWindow(box);
    }
}

TEST_F(ScreenText, RichEditClassesFollowThePath) {
    setScreenTextPath(TextPath::Ansi);
    EXPECT_STREQ(windowClassForPath("RichEdit20A", "RichEdit20W"), "RichEdit20A");
    setScreenTextPath(TextPath::Wide);
    EXPECT_STREQ(windowClassForPath("RichEdit20A", "RichEdit20W"), "RichEdit20W");
    // RichEdit 1.0 has no wide form.
    EXPECT_STREQ(windowClassForPath("RICHEDIT", nullptr), "RICHEDIT");
}

TEST_F(ScreenText, RichEditBoxesGetFaceAndTextInTheirOwnForm) {
    ASSERT_NE(LoadLibraryA("riched20.dll"), nullptr);
    ASSERT_NE(LoadLibraryA("riched32.dll"), nullptr);
    const std::string text = "1：本程序\r\n\r\n端口检测网址：https://canyouseeme.org/";
    CHARFORMATA format;
    ZeroMemory(&format, sizeof format);
    format.cbSize = sizeof format;
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET;
    format.yHeight = 180;
    format.bCharSet = DEFAULT_CHARSET;
    std::strcpy(format.szFaceName, kNotesFaceName);

    setScreenTextPath(TextPath::Wide);
    const struct {
        const char* windowClass;
        bool wide;
    } cases[] = {
        {"RichEdit20W", true},
        {"RichEdit20A", false},
        {"RICHEDIT", false},  // made through the wide call, still an ANSI window
    };
    // An ANSI box reads the streamed GBK bytes in the ANSI code page: right under 936,
    // garbled under 1252 ("1£º±¾³ÌÐò…"), the RichEdit 1.0 fallback on the wide path included.
    const std::wstring wideShown = L"1：本程序\r\r端口检测网址：https://canyouseeme.org/";
    const std::wstring ansiShown = ansiReading("1：本程序\r\r端口检测网址：https://canyouseeme.org/");
    for (const auto& c : cases) {
        const HWND box = createWindow(0, c.windowClass, "", WS_POPUP | ES_MULTILINE, 0, 0, 400, 200, nullptr,
                                      nullptr, GetModuleHandleA(nullptr));
        ASSERT_NE(box, nullptr) << c.windowClass;
        EXPECT_EQ(IsWindowUnicode(box) != FALSE, c.wide) << c.windowClass;
        setRichEditCharFormat(box, format);
        setRichEditText(box, text);
        // Rich edit keeps its paragraphs ending in CR alone or CR LF, depending on version.
        std::wstring shown = windowTextW(box);
        for (std::size_t at; (at = shown.find(L"\r\n")) != std::wstring::npos;) {
            shown.erase(at + 1, 1);
        }
        EXPECT_EQ(shown, c.wide ? wideShown : ansiShown) << c.windowClass;
        if (c.wide) {
            CHARFORMATW wideFormat;
            ZeroMemory(&wideFormat, sizeof wideFormat);
            wideFormat.cbSize = sizeof wideFormat;
            SendMessageW(box, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&wideFormat));
            EXPECT_STREQ(wideFormat.szFaceName, L"宋体");
        } else {
            CHARFORMATA ansiFormat;
            ZeroMemory(&ansiFormat, sizeof ansiFormat);
            ansiFormat.cbSize = sizeof ansiFormat;
            SendMessageA(box, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&ansiFormat));
            EXPECT_STREQ(ansiFormat.szFaceName, kNotesFaceName) << c.windowClass;
        }
        DestroyWindow(box);
    }
}

namespace {

// What drawWindowText puts into a small bitmap, or what DrawTextW does with `expected`.
std::vector<COLORREF> drawn(HWND window, const wchar_t* expected) {
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 30);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT area = {0, 0, 120, 30};
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const UINT format = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;
    if (expected != nullptr) {
        DrawTextW(dc, expected, -1, &area, format);
    } else {
        drawWindowText(window, dc, area, format);
    }
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 120; ++x) {
            pixels.push_back(GetPixel(dc, x, y));
        }
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

}  // namespace

TEST_F(ScreenText, DrawsTheWindowsOwnText) {
    setScreenTextPath(TextPath::Wide);
    const HWND window = makeOwnWindow("VeskTestDrawn", kAddressLabelText);
    ASSERT_NE(window, nullptr);
    // Pixel lists are compared whole; printing them would say nothing.
    EXPECT_TRUE(drawn(window, nullptr) == drawn(nullptr, L"节点IP")) << "the label's text";
    SetWindowTextW(window, L"\uB3C4\uAD6CIP");
    const std::vector<COLORREF> shown = drawn(window, nullptr);
    EXPECT_TRUE(shown == drawn(nullptr, L"\uB3C4\uAD6CIP")) << "a text outside GBK";
    EXPECT_FALSE(shown == drawn(nullptr, L"??IP")) << "what reading it as ANSI would draw";
    DestroyWindow(window);
}

namespace {

struct BoxToShow {
    const char* text;
    const char* title;
    UINT flags;
};

DWORD WINAPI showBox(LPVOID context) {
    const auto* box = static_cast<const BoxToShow*>(context);
    showMessageBox(nullptr, box->text, box->title, box->flags);
    return 0;
}

bool threadEnded(void* context) {
    return WaitForSingleObject(static_cast<HANDLE>(context), 0) == WAIT_OBJECT_0;
}

}  // namespace

// Every box the program shows, on a thread of its own as the jobs' boxes are, with the
// texts converted into the box's fixed buffers.
TEST_F(ScreenText, BoxesShowTheirTextsOnTheWidePath) {
    setScreenTextPath(TextPath::Wide);
    const std::string failures = addFailureText(3);
    const struct {
        BoxToShow box;
        const wchar_t* text;
        const wchar_t* title;
        bool icon;
    } cases[] = {
        {{kStartupNoticeText, kStartupNoticeTitle, MB_OK | MB_TASKMODAL},
         L"本软件只能搭配云服务器代理且在云服务器里面打开使用，在自己的节点电脑里直接打开使用是没有用的。",
         L"注意",
         false},
        {{kMapJobDoneText, kMapJobTitle, MB_OK | MB_TASKMODAL}, L"一键添加映射已完成。", L"添加映射", false},
        {{failures.c_str(), kMapJobTitle, MB_OK | MB_ICONERROR | MB_TASKMODAL},
         L"一键添加映射未全部成功：10 条映射中有 3 "
         L"条添加失败。请以管理员身份运行本程序，并检查节点IP是否正确。",
         L"添加映射",
         true},
        {{kIpHelperStoppedText, kMapJobTitle, MB_OK | MB_ICONWARNING | MB_TASKMODAL},
         L"一键添加映射已完成，但 IP Helper 服务（iphlpsvc）没有运行，映射不会生效。"
         L"请在“服务”中启动 IP Helper，并把启动类型设为“自动”。",
         L"添加映射",
         true},
        {{kOutOfMemoryText, kFatalErrorTitle, MB_OK | MB_ICONERROR},
         L"内存不足，程序无法继续运行，即将退出。",
         L"VeskPortMapper 错误",
         true},
    };
    for (const auto& c : cases) {
        const HANDLE thread = CreateThread(nullptr, 0, showBox, const_cast<BoxToShow*>(&c.box), 0, nullptr);
        ASSERT_NE(thread, nullptr);
        const HWND box = waitForBox(c.box.title, 10000);
        ASSERT_NE(box, nullptr) << c.box.text;
        EXPECT_EQ(windowTextW(box), c.title);
        EXPECT_EQ(windowTextW(GetDlgItem(box, 0xFFFF)), c.text);
        EXPECT_EQ(readBox(box).hasIcon, c.icon) << c.box.text;
        pressOk(box);
        EXPECT_TRUE(pumpUntil(threadEnded, thread, 5000));
        CloseHandle(thread);
    }
}
