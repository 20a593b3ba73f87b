// Whole jobs on their own threads: the real runner, address read and boxes, with the
// recording netsh.exe stand-in in the prefix's system folder.
#include "engine/win32/job_threads.h"

#include <gtest/gtest.h>

#include "engine/job_texts.h"
#include "engine/port_rules.h"
#include "engine/win32/node_address_box.h"
#include "engine/win32/port_proxy_registry.h"
#include "ip_helper_standin.h"
#include "tests/wine/wine_test_support.h"

namespace {

bool windowGone(void* context) {
    return !IsWindow(static_cast<HWND>(context));
}

class JobThreads : public ::testing::Test {
  protected:
    void SetUp() override {
        resetStandIn();
        box = CreateWindowExA(0, "EDIT", "", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 144, 48, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(box, nullptr);
        setNodeAddressBox(box);
    }
    void TearDown() override {
        EXPECT_EQ(plantedCopiesThatRan(), "");
        DestroyWindow(box);
        setNodeAddressBox(nullptr);
    }

    // Waits for the job's box, reads it, presses OK and waits for it to go.
    BoxContents finishJob(const std::string& title) {
        const HWND box = waitForBox(title, 20000);
        EXPECT_NE(box, nullptr) << "no box titled " << title;
        if (box == nullptr) {
            return {};
        }
        BoxContents contents = readBox(box);
        pressOk(box);
        EXPECT_TRUE(pumpUntil(windowGone, box, 5000));
        return contents;
    }

    static std::vector<std::string> deleteLines() {
        std::vector<std::string> lines;
        for (int i = 0; i < kPortCount; ++i) {
            lines.push_back(buildDeleteCommand(i));
        }
        return lines;
    }

    HWND box = nullptr;
};

}  // namespace

TEST_F(JobThreads, DeleteJobReturnsAtOnceAndEndsWithItsPlainBox) {
    std::vector<std::string> ports;
    for (int i = 0; i < kPortCount; ++i) {
        ports.push_back(portText(i));
    }
    setStandInRules(ports);
    ASSERT_EQ(addressInForce(readPortProxyValues(), "192.168.30.10"), "10.0.0.1");
    setStandInDelay(50);
    const DWORD start = GetTickCount();
    startDeleteJob();
    EXPECT_LT(GetTickCount() - start, 200u);  // ten commands of 50 ms run elsewhere

    const BoxContents shown = finishJob(kDeleteJobTitle);
    EXPECT_EQ(shown.text, kDeleteJobDoneText);
    EXPECT_FALSE(shown.hasIcon);
    EXPECT_EQ(startedLines(readStandInRecords()), deleteLines());
    // The stand-in keeps the table where the program's start-up reads it: all gone.
    EXPECT_TRUE(readPortProxyValues().empty());
}

TEST_F(JobThreads, MapJobAddsForTheAddressInTheBox) {
    // As a Chinese input method types it in full-width mode, with a blank copied along.
    SetWindowTextW(box, L"１０。０．０．７ ");
    startMapJob();
    const BoxContents shown = finishJob(kMapJobTitle);
    EXPECT_EQ(shown.text, kMapJobDoneText);
    EXPECT_FALSE(shown.hasIcon);

    std::vector<std::string> expected = deleteLines();
    for (int i = 0; i < kPortCount; ++i) {
        expected.push_back(buildAddCommand(i, "10.0.0.7"));
    }
    EXPECT_EQ(startedLines(readStandInRecords()), expected);
    // Where the program's next start-up reads the rules in force.
    EXPECT_EQ(addressInForce(readPortProxyValues(), "192.168.30.10"), "10.0.0.7");
}

TEST_F(JobThreads, MapJobWarnsWhenTheIpHelperServiceIsStopped) {
    ASSERT_TRUE(createStoppedIpHelperStandIn());
    SetWindowTextA(box, "10.0.0.7");  // the warning follows adds that all went through
    startMapJob();
    const BoxContents shown = finishJob(kMapJobTitle);
    EXPECT_TRUE(deleteIpHelperStandIn());
    EXPECT_EQ(shown.text, kIpHelperStoppedText);
    // A box's icon is the shared system icon of its style.
    EXPECT_EQ(shown.icon, LoadIconA(nullptr, IDI_WARNING));
}

TEST_F(JobThreads, MapJobShowsAnErrorBoxWithTheCountOfFailedAdds) {
    SetWindowTextA(box, "10.0.0.7");
    std::vector<std::string> ports;
    for (int i = 0; i < kPortCount; ++i) {
        ports.push_back(portText(i));
    }
    setStandInRules(ports);
    setStandInFailingAdds(ports);  // every add fails, deletes succeed
    startMapJob();
    const BoxContents shown = finishJob(kMapJobTitle);
    EXPECT_EQ(shown.text, addFailureText(10));
    EXPECT_TRUE(shown.hasIcon);
    EXPECT_EQ(shown.icon, LoadIconA(nullptr, IDI_ERROR));
}

TEST_F(JobThreads, MapJobRunsNoCommandForAnAddressTheInterpreterWouldActOn) {
    SetWindowTextA(box, "10.0.0.7 & echo injected");
    startMapJob();
    const BoxContents shown = finishJob(kMapJobTitle);
    EXPECT_EQ(shown.text, kUnsafeAddressText);
    EXPECT_TRUE(shown.hasIcon);
    EXPECT_EQ(shown.icon, LoadIconA(nullptr, IDI_ERROR));
    // Refused before the deletes: not even they run.
    EXPECT_EQ(startedLines(readStandInRecords()), std::vector<std::string>{});
}

TEST_F(JobThreads, MapJobRunsNoCommandForAnAddressThatIsNeitherIpv4NorHostName) {
    SetWindowTextA(box, "010.001.002.003");
    startMapJob();
    const BoxContents shown = finishJob(kMapJobTitle);
    EXPECT_EQ(shown.text, kMalformedAddressText);
    EXPECT_TRUE(shown.hasIcon);
    EXPECT_EQ(shown.icon, LoadIconA(nullptr, IDI_ERROR));
    EXPECT_EQ(startedLines(readStandInRecords()), std::vector<std::string>{});
}
