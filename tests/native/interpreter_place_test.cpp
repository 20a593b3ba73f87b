// The interpreter's full path and current folder, from what GetSystemDirectoryA reported.
#include "engine/interpreter_place.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr unsigned kCapacity = 260;  // MAX_PATH, the runner's buffer

struct Reported {
    const char* what;
    std::string buffer;
    unsigned returned;
    bool found;
    const char* folder;
    const char* application;
};

}  // namespace

TEST(InterpreterPlace, FollowsWhatTheSystemFolderCallReported) {
    const std::string longest(kCapacity - 1 - 8, 'f');  // leaves room for "\cmd.exe" and the end
    const Reported cases[] = {
        {"Windows' own", "C:\\Windows\\system32", 19, true, "C:\\Windows\\system32",
         "C:\\Windows\\system32\\cmd.exe"},
        {"Wine's", "C:\\windows\\system32", 19, true, "C:\\windows\\system32",
         "C:\\windows\\system32\\cmd.exe"},
        {"a drive's root", "D:\\", 3, true, "D:\\", "D:\\cmd.exe"},
        {"the call failed", "C:\\Windows\\system32", 0, false, "", ""},
        {"the buffer was too small", "", 300, false, "", ""},
        {"exactly the buffer's size needed", "", kCapacity, false, "", ""},
        {"no room for the interpreter's name", std::string(kCapacity - 8, 'f'), kCapacity - 8, false, "", ""},
        {"just room for the interpreter's name", longest, static_cast<unsigned>(longest.size()), true,
         longest.c_str(), nullptr},
    };
    for (const Reported& c : cases) {
        InterpreterPlace place;
        place.folder = "untouched";
        const std::string buffer = c.buffer + std::string(kCapacity, '\0');
        EXPECT_EQ(interpreterPlace(buffer.c_str(), c.returned, kCapacity, place), c.found) << c.what;
        if (!c.found) {
            EXPECT_EQ(place.folder, "untouched") << c.what;
            continue;
        }
        EXPECT_EQ(place.folder, c.folder) << c.what;
        const std::string application = c.application ? c.application : longest + "\\cmd.exe";
        EXPECT_EQ(place.application, application) << c.what;
        EXPECT_LT(place.application.size(), kCapacity) << c.what;
    }
}

TEST(InterpreterPlace, TakesTheFolderByItsReportedLengthNotByWhatFollowsIt) {
    const char buffer[] = "C:\\Windows\\system32\\garbage";
    InterpreterPlace place;
    ASSERT_TRUE(interpreterPlace(buffer, 19, kCapacity, place));
    EXPECT_EQ(place.application, "C:\\Windows\\system32\\cmd.exe");
}
