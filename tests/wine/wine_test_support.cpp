#include "tests/wine/wine_test_support.h"

#include <fstream>
#include <sstream>

namespace {

std::string recordPath() {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "vesk_standin_" + std::to_string(GetCurrentProcessId()) + ".log";
}

struct BoxSearch {
    wchar_t title[256];
    HWND found;
};

// Titles are compared in UTF-16, so a wide box is found under any ANSI code page.
BOOL CALLBACK matchBox(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<BoxSearch*>(context);
    char className[64] = {};
    wchar_t caption[256] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextW(window, caption, 256);
    if (std::string(className) == "#32770" && lstrcmpW(search->title, caption) == 0 &&
        IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK collectStatic(HWND child, LPARAM context) {
    auto* contents = reinterpret_cast<BoxContents*>(context);
    char className[64] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") != 0) {
        return TRUE;
    }
    if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        const auto icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        contents->hasIcon = contents->hasIcon || icon != nullptr;
        if (icon != nullptr) {
            contents->icon = icon;
        }
        return TRUE;
    }
    char text[1024] = {};
    GetWindowTextA(child, text, sizeof text);
    if (text[0] != '\0') {
        contents->text = text;
    }
    return TRUE;
}

}  // namespace

void resetStandIn() {
    const std::string path = recordPath();
    DeleteFileA(path.c_str());
    SetEnvironmentVariableA("VESK_RECORD_FILE", path.c_str());
    SetEnvironmentVariableA("VESK_STANDIN_DELAY", nullptr);
    SetEnvironmentVariableA("VESK_STANDIN_FAIL", nullptr);
}

void setStandInDelay(int milliseconds) {
    SetEnvironmentVariableA("VESK_STANDIN_DELAY", std::to_string(milliseconds).c_str());
}

void setStandInFailure(const std::string& linePart) {
    SetEnvironmentVariableA("VESK_STANDIN_FAIL", linePart.c_str());
}

std::vector<std::string> readStandInRecords() {
    std::ifstream file(recordPath(), std::ios::binary);
    std::vector<std::string> records;
    std::string line;
    while (std::getline(file, line)) {
        records.push_back(line);
    }
    return records;
}

std::vector<std::string> startedLines(const std::vector<std::string>& records) {
    std::vector<std::string> lines;
    for (const std::string& record : records) {
        if (record.rfind("begin ", 0) == 0) {
            // "begin flags=<n> show=<n> " comes before the line itself.
            std::size_t at = record.find(' ', record.find("show="));
            lines.push_back(record.substr(at + 1));
        }
    }
    return lines;
}

bool pumpUntil(bool (*done)(void* context), void* context, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done(context)) {
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return true;
}

HWND findBox(const std::string& title) {
    BoxSearch search = {{}, nullptr};
    // The titles are GBK, as the program holds them.
    if (MultiByteToWideChar(936, 0, title.c_str(), -1, search.title, 256) == 0) {
        return nullptr;
    }
    EnumWindows(matchBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

namespace {

struct BoxWait {
    const std::string* title;
    HWND box;
};

bool boxShown(void* context) {
    auto* wait = static_cast<BoxWait*>(context);
    wait->box = findBox(*wait->title);
    return wait->box != nullptr;
}

}  // namespace

HWND waitForBox(const std::string& title, DWORD timeoutMs) {
    BoxWait wait = {&title, nullptr};
    pumpUntil(boxShown, &wait, timeoutMs);
    return wait.box;
}

BoxContents readBox(HWND box) {
    BoxContents contents;
    EnumChildWindows(box, collectStatic, reinterpret_cast<LPARAM>(&contents));
    return contents;
}

void pressOk(HWND box) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
}
