#include "message_box_reading.h"

#include <cwchar>

#include "standin_files.h"

namespace {

struct BoxSearch {
    DWORD pid;
    const std::wstring* title;  // null: any
    std::vector<HWND> found;
};

BOOL CALLBACK collectBox(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<BoxSearch*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != search->pid || !IsWindowVisible(window)) {
        return TRUE;
    }
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (lstrcmpW(className, L"#32770") != 0) {
        return TRUE;
    }
    if (search->title != nullptr && windowTextOf(window) != *search->title) {
        return TRUE;
    }
    search->found.push_back(window);
    return TRUE;
}

}  // namespace

std::vector<HWND> findMessageBoxes(DWORD pid, const char* title) {
    const std::wstring wideTitle = title != nullptr ? wideFromGbk(title) : std::wstring();
    BoxSearch search{pid, title != nullptr ? &wideTitle : nullptr, {}};
    EnumWindows(collectBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring windowTextOf(HWND window) {
    // Wine's rich edit answers WM_GETTEXTLENGTH from another process with 0 while WM_GETTEXT
    // works, so the buffer does not trust the length: the text is what stands before the
    // first NUL.
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    std::wstring text(length + 1 > 65536 ? length + 1 : 65536, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                             SMTO_ABORTIFHUNG, 5000, &copied)) {
        return L"";
    }
    text.resize(std::wcslen(text.c_str()));
    return text;
}

MessageBoxContent readMessageBox(HWND box) {
    MessageBoxContent content;
    content.title = windowTextOf(box);
    content.owner = GetWindow(box, GW_OWNER);
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t kind[64] = {};
        GetClassNameW(child, kind, 64);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if (lstrcmpiW(kind, L"Static") == 0) {
            if ((style & SS_TYPEMASK) == SS_ICON) {
                DWORD_PTR icon = 0;
                SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &icon);
                if (IsWindowVisible(child) && icon != 0) {
                    content.hasIcon = true;
                    content.icon = reinterpret_cast<HICON>(icon);
                }
            } else if (GetDlgCtrlID(child) == 0xFFFF || content.text.empty()) {
                const std::wstring text = windowTextOf(child);
                if (!text.empty()) {
                    content.text = text;
                }
            }
        } else if (lstrcmpiW(kind, L"Button") == 0 && IsWindowVisible(child)) {
            content.buttonIds.push_back(GetDlgCtrlID(child));
        }
    }
    return content;
}

void postOkToBox(HWND box) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
}
