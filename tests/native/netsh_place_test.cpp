// netsh's full path, from what GetSystemDirectoryW reported.
#include "engine/netsh_place.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr unsigned kCapacity = 260;  // MAX_PATH, the runner's buffers

struct Reported {
    const char* what;
    std::wstring folder;
    unsigned returned;
    const wchar_t* application;  // null: no place
};

}  // namespace

TEST(NetshPlace, FollowsWhatTheSystemFolderCallReported) {
    const std::wstring longest(kCapacity - 1 - 10, L'f');  // leaves room for "\netsh.exe" and the end
    const std::wstring longestApplication = longest + L"\\netsh.exe";
    const Reported cases[] = {
        {"Windows' own", L"C:\\Windows\\system32", 19, L"C:\\Windows\\system32\\netsh.exe"},
        {"Wine's", L"C:\\windows\\system32", 19, L"C:\\windows\\system32\\netsh.exe"},
        {"a drive's root", L"D:\\", 3, L"D:\\netsh.exe"},
        {"the call failed", L"C:\\Windows\\system32", 0, nullptr},
        {"the buffer was too small", L"", 300, nullptr},
        {"exactly the buffer's size needed", L"", kCapacity, nullptr},
        {"no room for netsh's name", std::wstring(kCapacity - 10, L'f'), kCapacity - 10, nullptr},
        {"just room for netsh's name", longest, static_cast<unsigned>(longest.size()),
         longestApplication.c_str()},
    };
    for (const Reported& c : cases) {
        const std::wstring folder = c.folder + std::wstring(kCapacity, L'\0');
        std::wstring application(kCapacity, L'u');
        EXPECT_EQ(netshPlace(folder.c_str(), c.returned, kCapacity, &application[0]),
                  c.application != nullptr)
            << c.what;
        if (c.application == nullptr) {
            EXPECT_EQ(application, std::wstring(kCapacity, L'u')) << c.what;
            continue;
        }
        const std::wstring expected(c.application);
        ASSERT_LT(expected.size(), kCapacity) << c.what;
        EXPECT_EQ(application.substr(0, expected.size() + 1), expected + L'\0') << c.what;
        // Nothing beyond the terminator is written.
        EXPECT_EQ(application.substr(expected.size() + 1),
                  std::wstring(kCapacity - expected.size() - 1, L'u'))
            << c.what;
    }
}

TEST(NetshPlace, TakesTheFolderByItsReportedLengthNotByWhatFollowsIt) {
    const wchar_t folder[] = L"C:\\Windows\\system32\\garbage";
    wchar_t application[kCapacity];
    ASSERT_TRUE(netshPlace(folder, 19, kCapacity, application));
    EXPECT_EQ(std::wstring(application), L"C:\\Windows\\system32\\netsh.exe");
}
