// The command runner and the passes against the recording netsh.exe stand-in in the prefix's
// system folder, with the recording cmd.exe there that must never run.
#include "engine/win32/command_runner.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/command_passes.h"
#include "engine/port_rules.h"
#include "registry_snapshot.h"
#include "tests/wine/wine_test_support.h"

class CommandRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override { resetStandIn(); }
    void TearDown() override {
        EXPECT_EQ(plantedCopiesThatRan(), "");
        EXPECT_EQ(interpreterRuns(), "") << "an interpreter ran";
    }
};

TEST_F(CommandRunnerTest, HandsCreateProcessTheExactLineAndStartsItHidden) {
    setStandInRules({"31400"});
    EXPECT_TRUE(runCommand(buildDeleteCommand(0)));
    const std::vector<std::string> expected = {
        "begin flags=1 show=0 netsh interface portproxy del v4tov4 listenport=31400",
        "end",
    };
    EXPECT_EQ(readStandInRecords(), expected);  // STARTF_USESHOWWINDOW, SW_HIDE
    // Started by this process itself, with nothing in between.
    char image[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, image, MAX_PATH);
    const std::string path(image, length);
    const std::string parent =
        std::to_string(GetCurrentProcessId()) + " " + path.substr(path.rfind('\\') + 1);
    EXPECT_EQ(netshParents(), std::vector<std::string>{parent});
}

TEST_F(CommandRunnerTest, RunsNetshInTheSystemFolderWhateverTheCurrentFolder) {
    char own[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, own);
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    SetCurrentDirectoryA(temp);
    runCommand(buildDeleteCommand(0));
    SetCurrentDirectoryA(own);
    runCommand(buildDeleteCommand(1));
    const std::vector<std::string> folders = netshFolders();
    ASSERT_EQ(folders.size(), 2u);
    for (const std::string& folder : folders) {
        EXPECT_EQ(lstrcmpiA(folder.c_str(), systemFolderPath().c_str()), 0) << folder;
    }
}

TEST_F(CommandRunnerTest, WaitsForTheProcessToEnd) {
    setStandInDelay(300);
    const DWORD start = GetTickCount();
    runCommand(buildDeleteCommand(1));
    EXPECT_GE(GetTickCount() - start, 250u);
    const auto records = readStandInRecords();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back(), "end");
}

TEST_F(CommandRunnerTest, ReportsANonZeroExitCodeAsFailure) {
    setStandInRules({"31403"});  // deleting the rule of 31402, which is not there, fails
    EXPECT_FALSE(runCommand(buildDeleteCommand(2)));
    EXPECT_TRUE(runCommand(buildDeleteCommand(3)));
}

TEST_F(CommandRunnerTest, ALineTooLongToStartFailsAtOnce) {
    const DWORD start = GetTickCount();
    EXPECT_FALSE(runCommand(buildAddCommand(0, std::string(40000, '1'))));
    EXPECT_LT(GetTickCount() - start, 2000u);
    EXPECT_TRUE(readStandInRecords().empty());
}

TEST_F(CommandRunnerTest, PassRunsTenCommandsInOrderNeverOverlapping) {
    setStandInDelay(30);
    runDeletePass(runCommand);
    const auto records = readStandInRecords();
    ASSERT_EQ(records.size(), 20u);
    for (int i = 0; i < kPortCount; ++i) {
        EXPECT_EQ(records[2 * i], "begin flags=1 show=0 " + buildDeleteCommand(i));
        EXPECT_EQ(records[2 * i + 1], "end") << "command " << i << " overlapped the next";
    }
}

TEST_F(CommandRunnerTest, AddPassCountsCommandsThatFailed) {
    setStandInFailingAdds({"31405"});
    EXPECT_EQ(runAddPass("10.0.0.7", runCommand), 1);
    const auto lines = startedLines(readStandInRecords());
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[9], buildAddCommand(9, "10.0.0.7"));
}

TEST_F(CommandRunnerTest, AddPassCountsLinesThatCannotStartAndGoesOn) {
    EXPECT_EQ(runAddPass(std::string(40000, '1'), runCommand), 10);
    EXPECT_TRUE(readStandInRecords().empty());
}

// A text that is no ASCII never reaches a process.
TEST_F(CommandRunnerTest, ALineThatIsNotAsciiFailsAtOnce) {
    EXPECT_FALSE(runCommand(buildAddCommand(0, "10.0.0.\xA3\xB1")));
    EXPECT_TRUE(readStandInRecords().empty());
}

namespace {

// The folder planted_on_path beside this program, which holds recording copies named
// netsh.exe, netsh.com and autorun.exe (see the CMake list).
std::string plantedPathFolder() {
    char image[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, image, MAX_PATH);
    const std::string path(image, length);
    return path.substr(0, path.rfind('\\')) + "\\planted_on_path";
}

std::string plantedOnPathThatRan() {
    std::string text;
    HANDLE file = CreateFileA((plantedPathFolder() + "\\planted_runs.txt").c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            text.append(buffer, got);
        }
        CloseHandle(file);
    }
    return text;
}

}  // namespace

// AutoRun commands under HKCU and HKLM that would run a planted program before every command,
// a folder with a planted netsh first on the path, and that folder current: none of it runs,
// every command reaches the system folder's netsh.
TEST_F(CommandRunnerTest, NeitherAutoRunNorAPlantedNetshOnThePathRuns) {
    const std::string folder = plantedPathFolder();
    DeleteFileA((folder + "\\planted_runs.txt").c_str());
    std::vector<SavedRegistryValue> autorunValues;
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        ASSERT_TRUE(setRegistryString(root, "Software\\Microsoft\\Command Processor", "AutoRun",
                                      "\"" + folder + "\\autorun.exe\" autorun", autorunValues));
    }
    char path[32767];
    const DWORD pathLength = GetEnvironmentVariableA("PATH", path, sizeof path);
    ASSERT_GT(pathLength, 0u);
    const std::string oldPath(path, pathLength);
    SetEnvironmentVariableA("PATH", (folder + ";" + oldPath).c_str());
    char own[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, own);
    SetCurrentDirectoryA(folder.c_str());

    setStandInRules({"31400"});
    EXPECT_TRUE(runCommand(buildDeleteCommand(0)));
    runDeletePass(runCommand);

    SetCurrentDirectoryA(own);
    SetEnvironmentVariableA("PATH", oldPath.c_str());
    restoreRegistryValues(autorunValues);
    EXPECT_EQ(plantedOnPathThatRan(), "");
    const std::vector<std::string> lines = startedLines(readStandInRecords());
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], buildDeleteCommand(0));
    EXPECT_EQ(lines[10], buildDeleteCommand(kPortCount - 1));
}
