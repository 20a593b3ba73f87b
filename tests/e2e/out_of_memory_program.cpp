// A program that runs out of memory with the program's own out-of-memory report: it chooses
// the text path and installs the report as WinMain does, builds the main window's controls,
// as the program has them by the time a job allocates, takes every block the heap can give,
// down to a few bytes, and then asks operator new for one more. The end-to-end case
// out_of_memory reads the report it shows and its exit code.
//
// Built a second time with VESK_ALLOCATING_REPORT, it installs instead a report that builds a
// std::string before it shows anything: a report that allocates. The case must fail on it.
#include <windows.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "app/fatal_error.h"
#include "engine/win32/screen_text.h"
#include "ui/texts.h"
#include "ui/win32/main_window_controls.h"

namespace {

// First blocks big enough that a few hundred fill the 32-bit address space within a second;
// then blocks from the size below which the heap hands out pieces of its own segments down to
// the smallest it hands out, which fill every free piece of the heap and every segment it can
// still add. The sizes in between are left out: they would take the last holes of the address
// space, from which Wine's window system (Xlib, on the Unix side) takes the memory to draw any
// box at all; Windows has no such side.
constexpr std::size_t kFirstBlockSize = std::size_t{8} << 20;
constexpr std::size_t kLargestHeapPiece = std::size_t{256} << 10;
constexpr std::size_t kLastBlockSize = 8;

// The blocks taken, where the compiler must assume they are read, so that none is left out.
// Each block holds the address of the one taken before it.
void* volatile lastBlock = nullptr;

void takeAll(std::size_t size) {
    while (void* block = std::malloc(size)) {
        *static_cast<void**>(block) = lastBlock;
        lastBlock = block;
    }
}

// malloc, not operator new: operator new would call the report at the first refusal.
void takeEverything() {
    takeAll(kFirstBlockSize);
    for (std::size_t size = kLargestHeapPiece; size >= kLastBlockSize; size /= 2) {
        takeAll(size);
    }
}

#if defined(VESK_ALLOCATING_REPORT)
// The report as it must not be written: its text, too long to be kept inside the string,
// is copied to the heap first; what it shows is the same.
void allocatingReport() {
    const std::string message(kOutOfMemoryText);
    reportFatalError(message.c_str());
}
#endif

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    chooseScreenTextPath();
#if defined(VESK_ALLOCATING_REPORT)
    std::set_new_handler(allocatingReport);
#else
    installOutOfMemoryReport();
#endif
    // The program has its window and controls before any allocation of a job can fail, so
    // the window system and the rich edit library (with what it imports) are loaded by then:
    // the same controls here, in a hidden window.
    const HWND window = createWindow(0, "STATIC", "", WS_POPUP, 0, 0, 598, 409, nullptr, nullptr, nullptr);
    if (window == nullptr || !buildMainWindowControls(window, kAddressPreset)) {
        return 3;
    }
    takeEverything();
    // Never returns once the heap cannot give a block: the report ends the process.
    lastBlock = new char[kLastBlockSize];
    DestroyWindow(window);
    // Only if the heap never ran out; the case expects the report's -1.
    return 2;
}
