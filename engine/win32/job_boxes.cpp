#include "engine/win32/job_boxes.h"

#include <windows.h>

#include "engine/win32/screen_text.h"

namespace {

UINT boxFlags(BoxIcon icon) {
    const UINT flags = MB_OK | MB_TASKMODAL;
    switch (icon) {
        case BoxIcon::Error:
            return flags | MB_ICONERROR;
        case BoxIcon::Warning:
            return flags | MB_ICONWARNING;
        case BoxIcon::None:
            break;
    }
    return flags;
}

void showNow(const JobBox& box) {
    showMessageBox(nullptr, box.text.c_str(), box.title.c_str(), boxFlags(box.icon));
}

// Owns its copy of the box and frees it once OK is pressed.
DWORD WINAPI boxThreadEntry(LPVOID parameter) {
    const JobBox* box = static_cast<const JobBox*>(parameter);
    showNow(*box);
    delete box;
    return 0;
}

}  // namespace

void showJobBox(const JobBox& box) {
    auto* copy = new JobBox(box);
    DWORD threadId = 0;
    // Nothing ever waits for a box, so the handle is closed at once.
    const HANDLE thread = CreateThread(nullptr, 0, boxThreadEntry, copy, 0, &threadId);
    if (thread == nullptr) {
        showNow(*copy);
        delete copy;
        return;
    }
    CloseHandle(thread);
}
