#include "app/exe_folder.h"

std::size_t exeFolderLength(const wchar_t* exePath, std::size_t length) {
    std::size_t folderLength = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (exePath[i] == L'\\') {
            folderLength = i;
        }
    }
    // A drive root keeps its backslash.
    if (folderLength == 2 && exePath[1] == L':') {
        folderLength = 3;
    }
    return folderLength;
}
