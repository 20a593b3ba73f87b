#include "app/exe_folder.h"

#include <gtest/gtest.h>

#include <string>

TEST(ExeFolder, CutsAtTheLastBackslash) {
    const struct {
        const char* what;
        std::wstring path;
        std::wstring folder;
    } cases[] = {
        {"a Chinese folder name", L"C:\\工具\\VeskPortMapper.exe", L"C:\\工具"},
        {"a drive root keeps its backslash", L"C:\\VeskPortMapper.exe", L"C:\\"},
        {"a network share", L"\\\\server\\share\\VeskPortMapper.exe", L"\\\\server\\share"},
        // 乗 is U+4E57: as GBK its second byte is 0x5C, in UTF-16 no unit is a backslash.
        {"a character that is 0x5C-trailed in GBK", L"D:\\乗\\a.exe", L"D:\\乗"},
        {"no backslash", L"VeskPortMapper.exe", L""},
        {"empty", L"", L""},
    };
    for (const auto& c : cases) {
        const std::size_t length = exeFolderLength(c.path.c_str(), c.path.size());
        EXPECT_EQ(c.path.substr(0, length), c.folder) << c.what;
    }
}
