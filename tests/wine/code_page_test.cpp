// The address check and every text rely on the ANSI code page being GBK (936).
#include "engine/win32/ansi_code_page.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "engine/lead_bytes.h"

TEST(CodePage, TestsRunWithTheGbkAnsiCodePage) {
    EXPECT_EQ(GetACP(), 936u);
}

// The predicate the program walks the node address with is the GBK one the native tests use.
TEST(CodePage, ProgramLeadBytesAreTheGbkOnes) {
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        EXPECT_EQ(isAnsiLeadByte(b), isGbkLeadByte(b)) << "byte " << byte;
    }
}
