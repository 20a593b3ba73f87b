// The Wine tests of the ANSI path rely on the prefix's ANSI code page being GBK (936).
#include <windows.h>

#include <gtest/gtest.h>

TEST(CodePage, TestsRunWithTheGbkAnsiCodePage) {
    EXPECT_EQ(GetACP(), 936u);
}
