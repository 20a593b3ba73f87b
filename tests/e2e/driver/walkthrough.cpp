#include "walkthrough.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "checks.h"
#include "expected_texts.h"
#include "job_watch.h"
#include "keys.h"
#include "message_boxes.h"
#include "png_file.h"
#include "screen_pixels.h"
#include "portproxy_table.h"
#include "registry_values.h"
#include "session.h"
#include "standin_logs.h"
#include "waiting.h"
#include "window_finding.h"

namespace {

const char* const kShotNames[] = {"1-notice.png", "2-window.png", "3-completion-box.png"};

const char* currentStep = "";

// Starts a step; its name is what a failure reports.
void step(const char* name) {
    currentStep = name;
    note("step: %s", name);
}

struct Shots {
    std::string folder;       // as given on the command line, for the paths printed
    std::string windowsForm;  // where the files go
    char separator;
};

std::string shownPath(const Shots& shots, const char* name) {
    return shots.folder + shots.separator + name;
}

// Whether a capture shows a window drawn: mostly the button face or white, some dark
// text, and little of the black that the empty virtual screen shows.
bool looksDrawn(const std::vector<DWORD>& pixels) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const DWORD faceBgra = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    std::size_t light = 0;
    std::size_t dark = 0;
    std::size_t black = 0;
    for (DWORD pixel : pixels) {
        const DWORD rgb = pixel & 0xFFFFFF;
        const int sum = static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF));
        light += (rgb == faceBgra || rgb == 0xFFFFFF) ? 1 : 0;
        dark += sum < 200 ? 1 : 0;
        black += rgb == 0 ? 1 : 0;
    }
    const std::size_t all = pixels.empty() ? 1 : pixels.size();
    note("capture of %u pixels: %u%% button face or white, %u%% dark, %u%% black",
         static_cast<unsigned>(pixels.size()), static_cast<unsigned>(light * 100 / all),
         static_cast<unsigned>(dark * 100 / all), static_cast<unsigned>(black * 100 / all));
    return light * 2 > all && dark > 0 && black * 10 < all;
}

// Waits until the area shows the window drawn and the same in two captures 150 ms apart
// (painting has settled), then writes it as a PNG and prints where.
bool saveScreenshot(const Shots& shots, RECT area, const char* name) {
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!check(IntersectRect(&area, &area, &screen) != 0, "the window for %s is off the screen", name)) {
        return false;
    }
    std::vector<DWORD> before = grabScreen(area);
    std::vector<DWORD> now;
    const bool settled = waitFor(
        [&] {
            Sleep(150);
            now = grabScreen(area);
            const bool same = now == before;
            before = now;
            return same && looksDrawn(now);
        },
        5000);
    if (!check(settled, "the screen did not settle on a drawn window for %s", name)) {
        return false;
    }
    const std::string path = shots.windowsForm + "\\" + name;
    if (!check(writePng(path, area.right - area.left, area.bottom - area.top, now), "cannot write %s",
               path.c_str())) {
        return false;
    }
    std::printf("screenshot: %s (%ldx%ld)\n", shownPath(shots, name).c_str(), area.right - area.left,
                area.bottom - area.top);
    (void)std::fflush(stdout);
    return true;
}

// Clicks the box's OK with the mouse and waits for the box to go.
bool clickOk(HWND box) {
    check(clickAt(GetDlgItem(box, IDOK)), "the click on OK was not taken");
    return check(waitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000),
                 "the box is still up 5000 ms after a click on its OK");
}

bool boxIs(HWND box, const char* title, const char* text) {
    const BoxContent content = readBox(box);
    return checkText(content.title, title, "box title") && checkText(content.text, text, "box text") &&
           check(content.buttonIds == std::vector<int>{IDOK}, "the box has other buttons than one OK");
}

RECT rectOf(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

void printTable(const PortProxyTable& table) {
    std::printf(
        "the emulated port-proxy table in the prefix's registry after the job "
        "(listen address/port -> connect address/port):\n");
    for (const auto& [name, rule] : table) {
        std::printf("  %s -> %s\n", name.c_str(), portProxyRuleData(rule).c_str());
    }
    if (table.empty()) {
        std::printf("  (empty)\n");
    }
    (void)std::fflush(stdout);
}

bool holdsTenRules(const PortProxyTable& table) {
    bool right = check(table.size() == 10, "the table holds %u rules, expected 10",
                       static_cast<unsigned>(table.size()));
    for (const auto& [name, rule] : tenRules(kPresetAddress)) {
        if (!right) {
            break;
        }
        const auto found = table.find(name);
        right = check(found != table.end() && found->second.connectAddress == rule.connectAddress &&
                          found->second.connectPort == rule.connectPort,
                      "no rule %s -> %s:%s in the table", name.c_str(), rule.connectAddress.c_str(),
                      rule.connectPort.c_str());
    }
    return right;
}

bool walk(Session& session, const Shots& shots) {
    step("start the program");
    if (!startSession("walkthrough", {}, session)) {
        return false;
    }
    const DWORD pid = pidOf(session);

    step("start-up notice");
    const HWND notice = waitForBox(pid, kNoticeTitle, 20000);
    if (!check(notice != nullptr, "no start-up notice titled %s within 20000 ms", kNoticeTitle) ||
        !boxIs(notice, kNoticeTitle, kNoticeText) || !saveScreenshot(shots, rectOf(notice), kShotNames[0])) {
        return false;
    }

    step("OK on the notice");
    if (!clickOk(notice)) {
        return false;
    }

    step("main window");
    if (!findMainWindow(session, 10000) ||
        !check(windowText(session.controls.edit) == kPresetAddress, "the node address box holds \"%s\"",
               printable(windowText(session.controls.edit)).c_str()) ||
        !saveScreenshot(shots, rectOf(session.main), kShotNames[1])) {
        return false;
    }

    step("click on 端口一键映射");
    if (!check(clickAt(session.controls.button1), "the click was not taken") ||
        !check(waitForNetshEvents(session.folder, "start", 1, 10000), "no netsh command within 10000 ms")) {
        return false;
    }

    step("completion box");
    const HWND box = waitForBox(pid, kMapTitle, 40000);
    if (!check(box != nullptr, "no box titled %s within 40000 ms of the click", kMapTitle) ||
        !boxIs(box, kMapTitle, kMapDoneText)) {
        return false;
    }
    const PortProxyTable table = readRegistryPortProxyTable();
    printTable(table);
    const RECT mainRect = rectOf(session.main);
    const RECT boxRect = rectOf(box);
    RECT both;
    UnionRect(&both, &mainRect, &boxRect);
    if (!checkCommands(startedCommands(session.folder), mapJobCommands(kPresetAddress), "the map job") ||
        !holdsTenRules(table) || !saveScreenshot(shots, both, kShotNames[2])) {
        return false;
    }

    step("OK on the completion box");
    if (!clickOk(box)) {
        return false;
    }

    step("Esc");
    if (!check(bringToFront(session.main), "the main window cannot be brought to the foreground")) {
        return false;
    }
    pressKey(VK_ESCAPE);
    return expectExit(session, 5000, 0, "Esc");
}

}  // namespace

int runWalkthrough(const std::string& shotFolder) {
    Shots shots;
    shots.folder = shotFolder;
    shots.windowsForm = windowsPath(shotFolder);
    shots.separator = shotFolder.find('/') != std::string::npos ? '/' : '\\';
    CreateDirectoryA(shots.windowsForm.c_str(), nullptr);
    // No picture of an earlier run may stand in for one this run did not take.
    for (const char* name : kShotNames) {
        DeleteFileA((shots.windowsForm + "\\" + name).c_str());
    }
    const DWORD attributes = GetFileAttributesA(shots.windowsForm.c_str());
    bool done = check(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY),
                      "cannot make the folder %s", shots.windowsForm.c_str());
    Session session;
    done = done && walk(session, shots);
    closeSession(session);
    if (!done || anyCheckFailed()) {
        note("walk-through FAILED at step: %s", currentStep);
        return 1;
    }
    note("walk-through passed: every step went as expected");
    return 0;
}
