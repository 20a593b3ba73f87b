#include "ui/win32/window_handlers.h"

#include <windows.h>

#include "engine/win32/screen_text.h"
#include "ui/win32/desktop_shell.h"
#include "ui/texts.h"

void showStartupNotice() {
    // No owner and task-modal: it stands alone while the main window is still hidden.
    showMessageBox(nullptr, kStartupNoticeText, kStartupNoticeTitle, MB_OK | MB_TASKMODAL);
}

void openPortCheckPage() {
    openPageInBackground(kPortCheckPageAddress);
}
