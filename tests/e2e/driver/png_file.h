// Writing a screen capture as a PNG file, with nothing but the C++ library: the image data
// goes into the file's zlib stream uncompressed (stored blocks), which every reader takes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Writes `pixels` (32-bit BGRA as GDI gives them, top row first) as an 8-bit RGB PNG.
bool writePng(const std::string& path, int width, int height, const std::vector<DWORD>& pixels);
