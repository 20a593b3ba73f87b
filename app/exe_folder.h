// The folder of the program file, as the working directory the program moves to.
#pragma once

#include <cstddef>

// How many of the first `length` characters of the UTF-16 path `exePath` name its folder:
// the part before its last backslash, 0 when there is none. A drive root keeps its
// backslash ("C:\"), since "C:" alone names the drive's current directory. (No string is
// made: a wide string would bring its whole library code into the program.)
std::size_t exeFolderLength(const wchar_t* exePath, std::size_t length);
