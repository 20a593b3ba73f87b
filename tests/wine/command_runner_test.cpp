// The command runner and the passes against the recording cmd.exe and netsh.exe stand-ins
// in the prefix's system folder.
#include "engine/win32/command_runner.h"

#include <gtest/gtest.h>

#include "engine/command_passes.h"
#include "engine/port_rules.h"
#include "tests/wine/wine_test_support.h"

class CommandRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override { resetStandIn(); }
    void TearDown() override { EXPECT_EQ(plantedCopiesThatRan(), ""); }
};

TEST_F(CommandRunnerTest, HandsCreateProcessTheExactLineAndStartsItHidden) {
    setStandInRules({"31400"});
    EXPECT_TRUE(runCommand(buildDeleteCommand(0)));
    const std::vector<std::string> expected = {
        "begin flags=1 show=0 cmd /C netsh interface portproxy del v4tov4 listenport=31400",
        "end",
    };
    EXPECT_EQ(readStandInRecords(), expected);  // STARTF_USESHOWWINDOW, SW_HIDE
}

TEST_F(CommandRunnerTest, RunsTheInterpreterInTheSystemFolderWhateverTheCurrentFolder) {
    char own[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, own);
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    SetCurrentDirectoryA(temp);
    runCommand(buildDeleteCommand(0));
    SetCurrentDirectoryA(own);
    runCommand(buildDeleteCommand(1));
    const std::vector<std::string> folders = interpreterFolders();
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
        EXPECT_EQ(records[2 * i], "begin flags=1 show=0 cmd /C " + buildDeleteCommand(i));
        EXPECT_EQ(records[2 * i + 1], "end") << "command " << i << " overlapped the next";
    }
}

TEST_F(CommandRunnerTest, AddPassCountsCommandsThatFailed) {
    setStandInFailingAdds({"31405"});
    EXPECT_EQ(runAddPass("10.0.0.7", runCommand), 1);
    const auto lines = startedLines(readStandInRecords());
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[9], "cmd /C " + buildAddCommand(9, "10.0.0.7"));
}

TEST_F(CommandRunnerTest, AddPassCountsLinesThatCannotStartAndGoesOn) {
    EXPECT_EQ(runAddPass(std::string(40000, '1'), runCommand), 10);
    EXPECT_TRUE(readStandInRecords().empty());
}
