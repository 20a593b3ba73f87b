// The program's move into its own folder, for a folder whose name the ANSI code page cannot
// hold (Hangul, which neither GBK nor code page 1252 has; run in the prefixes of both). The
// test program copies itself into such a folder and runs the copy, which moves and reports
// by its exit code.
#include "app/working_directory.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

// The child: starts in the Windows folder, moves, says where it ended up.
int moveAndReport() {
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    SetCurrentDirectoryW(windows);
    moveToExeFolder();
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    return lstrcmpiW(current, folderOf(ownPath()).c_str()) == 0 ? kInOwnFolder : kElsewhere;
}

// Runs the copy; its exit code, or MAXDWORD.
DWORD runCopy(const std::wstring& exe) {
    std::wstring line = L"\"" + exe + L"\" --move-and-report";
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

// Whichever text path the program takes: the move itself is made in UTF-16.
TEST(WorkingFolder, ReachesFoldersNamedInAndOutsideTheAnsiCodePage) {
    const struct {
        const char* what;
        const wchar_t* name;
    } cases[] = {
        {"ASCII", L"ascii"},
        {"Hangul, in no ANSI code page of the prefixes", L"\uB3C4\uAD6C"},
        {"Chinese, in GBK only", L"工具"},
    };
    for (const auto& c : cases) {
        const std::wstring folder = folderOf(ownPath()) + L"\\" + c.name;
        CreateDirectoryW(folder.c_str(), nullptr);
        const std::wstring copy = folder + L"\\working_folder_tests.exe";
        ASSERT_TRUE(CopyFileW(ownPath().c_str(), copy.c_str(), FALSE)) << c.what;
        EXPECT_EQ(runCopy(copy), kInOwnFolder) << c.what;
        DeleteFileW(copy.c_str());
        RemoveDirectoryW(folder.c_str());
    }
}

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--move-and-report") == 0) {
        return moveAndReport();
    }
    ::testing::InitGoogleTest(&argc, argv);
    // --code-page N: the ANSI code page of the prefix the run is meant for.
    if (argc == 3 && std::strcmp(argv[1], "--code-page") == 0 &&
        GetACP() != std::strtoul(argv[2], nullptr, 10)) {
        std::printf("the ANSI code page is %u, not %s\n", GetACP(), argv[2]);
        return 1;
    }
    return RUN_ALL_TESTS();
}
