#include "app/fatal_error.h"

#include <windows.h>

#include <new>

#include "app/event_table.h"
#include "engine/win32/screen_text.h"
#include "ui/texts.h"

namespace {

// operator new calls this when the heap is exhausted; it never returns.
void onOutOfMemory() {
    reportFatalError(kOutOfMemoryText);
}

}  // namespace

void reportFatalError(const char* message) {
    stopEvents();
    // Converted on the stack: this box must show when the heap is exhausted.
    showMessageBox(nullptr, message, kFatalErrorTitle, MB_OK | MB_ICONERROR);
    ExitProcess(static_cast<UINT>(-1));
}

void installOutOfMemoryReport() {
    std::set_new_handler(onOutOfMemory);
}
