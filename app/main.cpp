// VeskPortMapper: one window that keeps the server's ten port-proxy rules for a node.
#include <windows.h>
#include <commctrl.h>

#include "app/fatal_error.h"
#include "app/library_search.h"
#include "app/main_window.h"
#include "app/message_loop.h"
#include "engine/win32/screen_text.h"

namespace {

// No library may come from the program's folder. The C runtime's constructors run before
// WinMain, and the stack protector's loads the system's crypto provider (and the libraries
// that it imports) to seed its guard, so the limit is set in the constructor that runs
// first of all. The libraries the program imports are loaded before any of it runs.
__attribute__((constructor(101))) void limitLibrarySearchFirst() {
    limitLibrarySearchToSystemFolder();
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Before any window or box: the texts take the ANSI calls where the code page is GBK,
    // else the wide ones.
    chooseScreenTextPath();
    // A corrupted heap ends the process instead of letting it run on.
    HeapSetInformation(nullptr, HeapEnableTerminationOnCorruption, nullptr, 0);
    installOutOfMemoryReport();

    // The standard controls take the visual styles the manifest asks for.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    const HWND mainWindow = createMainWindow(instance);
    endApplication(runMessageLoop(mainWindow));
}
