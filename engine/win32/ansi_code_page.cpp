#include "engine/win32/ansi_code_page.h"

#include <windows.h>

bool isAnsiLeadByte(unsigned char byte) {
    return IsDBCSLeadByte(byte) != FALSE;
}
