// A program that runs out of memory with the program's own out-of-memory report: it chooses
// the text path and installs the report as WinMain does, then allocates until operator new
// fails. The end-to-end case out_of_memory reads the report it shows and its exit code.
#include <windows.h>

#include <cstddef>

#include "app/fatal_error.h"
#include "engine/win32/screen_text.h"

namespace {

// Big enough that a few hundred blocks fill the 32-bit address space within a second, small
// enough that the space left over is what an exhausted heap leaves: no 8 MiB in one piece.
constexpr std::size_t kBlockSize = std::size_t{8} << 20;

// More blocks than a 32-bit process can hold. Kept where the compiler must assume they
// are read, so that no allocation is left out.
constexpr int kMostBlocks = 1024;
char* volatile heldBlocks[kMostBlocks];

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    chooseScreenTextPath();
    installOutOfMemoryReport();
    for (char* volatile& block : heldBlocks) {
        // Never returns once the heap cannot give a block: the report ends the process.
        block = new char[kBlockSize];
    }
    // Only if the heap never ran out; the case expects the report's -1.
    return 2;
}
