// The program's move into its own folder, for a folder whose name the ANSI code page cannot
// hold (Hangul, which GBK lacks, in this code-page-936 prefix). The test program copies
// itself into such a folder and runs the copy, which moves and reports by its exit code.
#include "app/working_directory.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/win32/screen_text.h"

namespace {

// The child's exit codes.
constexpr DWORD kInOwnFolder = 0;
constexpr DWORD kElsewhere = 1;

std::wstring ownPath() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length);
}

std::wstring folderOf(const std::wstring& path) {
    return path.substr(0, path.rfind(L'\\'));
}

// The child: starts in the Windows folder, moves on the given path, says where it ended up.
int moveAndReport(const char* path) {
    setScreenTextPath(std::strcmp(path, "wide") == 0 ? TextPath::Wide : TextPath::Ansi);
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    SetCurrentDirectoryW(windows);
    moveToExeFolder();
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    return lstrcmpiW(current, folderOf(ownPath()).c_str()) == 0 ? kInOwnFolder : kElsewhere;
}

// Runs the copy in `folder` with the path's name; its exit code, or MAXDWORD.
DWORD runCopy(const std::wstring& exe, const wchar_t* path) {
    std::wstring line = L"\"" + exe + L"\" --move-and-report " + path;
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return MAXDWORD;
    }
    WaitForSingleObject(process.hProcess, 30000);
    DWORD exitCode = MAXDWORD;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

}  // namespace

TEST(WorkingFolder, AFolderNamedOutsideTheAnsiCodePageIsReachedOnlyOnTheWidePath) {
    const std::wstring folder = folderOf(ownPath()) + L"\\\uB3C4\uAD6C";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring copy = folder + L"\\working_folder_tests.exe";
    ASSERT_TRUE(CopyFileW(ownPath().c_str(), copy.c_str(), FALSE));

    EXPECT_EQ(runCopy(copy, L"wide"), kInOwnFolder);
    // The ANSI name of the folder is "??": no folder of that name can be made current.
    EXPECT_EQ(runCopy(copy, L"ansi"), kElsewhere);

    DeleteFileW(copy.c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST(WorkingFolder, AnAsciiFolderIsReachedOnBothPaths) {
    const std::wstring folder = folderOf(ownPath()) + L"\\ascii";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring copy = folder + L"\\working_folder_tests.exe";
    ASSERT_TRUE(CopyFileW(ownPath().c_str(), copy.c_str(), FALSE));

    EXPECT_EQ(runCopy(copy, L"wide"), kInOwnFolder);
    EXPECT_EQ(runCopy(copy, L"ansi"), kInOwnFolder);

    DeleteFileW(copy.c_str());
    RemoveDirectoryW(folder.c_str());
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--move-and-report") == 0) {
        return moveAndReport(argv[2]);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
