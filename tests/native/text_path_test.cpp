#include "engine/text_path.h"

#include <gtest/gtest.h>

TEST(TextPath, ChosenFromTheAnsiCodePageAndWhetherGbkIsInstalled) {
    const struct {
        const char* what;
        unsigned ansiCodePage;
        bool gbkInstalled;
        TextPath path;
    } cases[] = {
        {"a Chinese Windows", 936, true, TextPath::Ansi},
        {"936 as the ANSI code page is GBK, whatever else is said", 936, false, TextPath::Ansi},
        {"Western European", 1252, true, TextPath::Wide},
        {"Japanese: GBK bytes would form other characters", 932, true, TextPath::Wide},
        {"Cyrillic", 1251, true, TextPath::Wide},
        {"Korean", 949, true, TextPath::Wide},
        {"Traditional Chinese is not GBK", 950, true, TextPath::Wide},
        {"UTF-8 as the ANSI code page", 65001, true, TextPath::Wide},
        {"GBK removed: nothing to convert from", 1252, false, TextPath::Ansi},
        {"GBK removed on UTF-8", 65001, false, TextPath::Ansi},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chooseTextPath(c.ansiCodePage, c.gbkInstalled), c.path) << c.what;
    }
}
