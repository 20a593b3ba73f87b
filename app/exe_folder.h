// The folder of the program file, as the working directory the program moves to.
#pragma once

#include <string>

#include "engine/lead_bytes.h"

// The part of `exePath` before its last backslash. A drive root keeps its backslash
// ("C:\"), since "C:" alone names the drive's current directory. Backslash bytes inside
// double-byte characters of the code page are not separators. Empty when there is none.
std::string exeFolder(const std::string& exePath, LeadBytePredicate isLeadByte);

// The same for a UTF-16 path of `length` characters, in which every backslash is a
// separator: how many of its first characters name the folder, 0 when none do. (No string
// is made: a wide string would bring its whole library code into the program.)
std::size_t exeFolderLength(const wchar_t* exePath, std::size_t length);
