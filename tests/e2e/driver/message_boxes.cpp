#include "message_boxes.h"

#include "checks.h"
#include "waiting.h"
#include "window_finding.h"

std::vector<HWND> findBoxes(DWORD pid, const char* title) {
    return findMessageBoxes(pid, title);
}

std::string boxTitles(DWORD pid) {
    std::string titles;
    for (HWND box : findBoxes(pid, nullptr)) {
        titles += (titles.empty() ? "\"" : ", \"") + printable(windowTextWide(box)) + "\"";
    }
    return titles.empty() ? "none" : titles;
}

HWND waitForBox(DWORD pid, const char* title, DWORD timeoutMs) {
    HWND box = nullptr;
    waitFor(
        [&] {
            const std::vector<HWND> boxes = findBoxes(pid, title);
            box = boxes.empty() ? nullptr : boxes.front();
            return box != nullptr;
        },
        timeoutMs);
    return box;
}

BoxContent readBox(HWND box) {
    BoxContent content = readMessageBox(box);
    note("reading the box \"%s\"", printable(content.title).c_str());
    return content;
}

bool pressOk(HWND box) {
    postOkToBox(box);
    return waitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000);
}
