// main for test programs that run in more than one Wine prefix: `--code-page N` names the
// ANSI code page the prefix is made for, and the first test checks that it is the one in
// use before any test runs, so a run in the wrong prefix cannot pass for a run in the right
// one.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    UINT expected = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--code-page") == 0) {
            expected = static_cast<UINT>(std::strtoul(argv[i + 1], nullptr, 10));
        }
    }
    if (expected == 0 || GetACP() != expected) {
        std::printf("the ANSI code page is %u, not %u (--code-page N names the one expected)\n", GetACP(),
                    expected);
        return 1;
    }
    return RUN_ALL_TESTS();
}
