// Whole jobs through the queue: the real runner, registry read-back, lock and boxes, with the
// recording netsh.exe stand-in in the prefix's system folder.
#include "engine/win32/job_threads.h"

#include <winsock2.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/firewall_rule.h"
#include "engine/job_texts.h"
#include "engine/port_rules.h"
#include "engine/win32/node_address_box.h"
#include "engine/win32/port_proxy_registry.h"
#include "engine/win32/table_lock.h"
#include "ip_helper_standin.h"
#include "standin_files.h"
#include "tests/wine/wine_test_support.h"

namespace {

bool windowGone(void* context) {
    return !IsWindow(static_cast<HWND>(context));
}

// What netsh was started with for a command line of the engine: the line less "netsh ".
std::string arguments(const std::string& command) {
    return command.substr(command.find(' ') + 1);
}

std::vector<std::string> allPorts() {
    std::vector<std::string> ports;
    for (int i = 0; i < kPortCount; ++i) {
        ports.push_back(portText(i));
    }
    return ports;
}

// The netsh arguments of a whole map job, in order.
std::vector<std::string> mapJobLines(const std::string& address) {
    std::vector<std::string> lines;
    for (int i = 0; i < kPortCount; ++i) {
        lines.push_back(arguments(buildDeleteCommand(i)));
    }
    for (int i = 0; i < kPortCount; ++i) {
        lines.push_back(arguments(buildAddCommand(i, address)));
    }
    lines.push_back(arguments(buildFirewallDeleteCommand()));
    lines.push_back(arguments(buildFirewallAddCommand()));
    return lines;
}

std::vector<std::string> deleteJobLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < kPortCount; ++i) {
        lines.push_back(arguments(buildDeleteCommand(i)));
    }
    lines.push_back(arguments(buildFirewallDeleteCommand()));
    return lines;
}

// The commands in the order they started; fails the test when one started before the
// one before it had ended.
std::vector<std::string> commandsOneAtATime(const std::vector<std::string>& records) {
    std::vector<std::string> started;
    bool running = false;
    for (const std::string& record : records) {
        if (record.rfind("start ", 0) == 0) {
            EXPECT_FALSE(running) << "started while another ran: " << record;
            running = true;
            started.push_back(record.substr(6));
        } else {
            running = false;
        }
    }
    return started;
}

std::vector<std::string> concatenated(const std::vector<std::vector<std::string>>& parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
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

    // Waits for a box of this title, reads it, presses OK and waits for it to go. A job's
    // commands start a process each, which takes long on a busy machine.
    static BoxContents finishJob(const std::string& title) {
        const HWND shown = waitForBox(title, 90000);
        EXPECT_NE(shown, nullptr) << "no box titled " << title;
        if (shown == nullptr) {
            return {};
        }
        BoxContents contents = readBox(shown);
        pressOk(shown);
        EXPECT_TRUE(pumpUntil(windowGone, shown, 5000));
        return contents;
    }

    HWND box = nullptr;
};

}  // namespace

TEST_F(JobThreads, ThreeQuickClicksRunJobAfterJobInClickOrderWhileTheirBoxesStand) {
    setStandInRules(allPorts());
    setStandInDelay(20);
    const DWORD start = GetTickCount();
    SetWindowTextA(box, "10.0.0.6");
    startMapJob();
    SetWindowTextA(box, "10.0.0.7");
    startMapJob();
    startDeleteJob();
    EXPECT_LT(GetTickCount() - start, 300u);  // 65 commands of 20 ms run elsewhere

    // The first two boxes are left standing: the delete job runs and shows its box all the same.
    const BoxContents deleted = finishJob(kDeleteJobTitle);
    EXPECT_EQ(deleted.text, kDeleteJobDoneText);
    // Then the two that stood all along.
    EXPECT_EQ(finishJob(kMapJobTitle).text, kMapJobDoneText);
    EXPECT_EQ(finishJob(kMapJobTitle).text, kMapJobDoneText);

    EXPECT_EQ(commandsOneAtATime(readNetshRecords()),
              concatenated({mapJobLines("10.0.0.6"), mapJobLines("10.0.0.7"), deleteJobLines()}));
    EXPECT_TRUE(readPortProxyValues().empty());
}

TEST_F(JobThreads, MapJobAddsForTheAddressOfTheClick) {
    struct Case {
        const char* what;
        void (*afterClick)(HWND box);
    };
    const Case cases[] = {
        {"edited during the deletes", [](HWND box) { SetWindowTextA(box, "10.0.0.9"); }},
        {"destroyed during the deletes", [](HWND box) { DestroyWindow(box); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetStandIn();
        setStandInDelay(30);
        // As a Chinese input method types it in full-width mode, with a blank copied along.
        SetWindowTextW(box, L"１０。０．０．７ ");
        startMapJob();
        c.afterClick(box);

        EXPECT_EQ(finishJob(kMapJobTitle).text, kMapJobDoneText);
        EXPECT_EQ(commandsOneAtATime(readNetshRecords()), mapJobLines("10.0.0.7"));
        // Where the program's next start-up reads the rules in force.
        EXPECT_EQ(addressInForce(readPortProxyValues(), "192.168.30.10"), "10.0.0.7");
        if (!IsWindow(box)) {
            box = CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 144, 48, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
            setNodeAddressBox(box);
        }
    }
}

TEST_F(JobThreads, RefusedAddressGetsItsBoxFromAThreadOfItsOwnAndNoCommandRuns) {
    struct Case {
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {"10.0.0.7 & echo injected", kUnsafeAddressText},
        {"010.001.002.003", kMalformedAddressText},
    };
    // A window of this thread, as the main window is of the window's thread.
    const HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr,
                                        nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetWindowTextA(box, c.typed);
        const DWORD start = GetTickCount();
        startMapJob();
        EXPECT_LT(GetTickCount() - start, 300u);

        const HWND shown = waitForBox(kMapJobTitle, 5000);
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(GetWindowThreadProcessId(shown, nullptr), GetCurrentThreadId());
        EXPECT_EQ(GetWindow(shown, GW_OWNER), nullptr);
        EXPECT_TRUE(IsWindowEnabled(window));  // task-modal on its own thread disables nothing here
        const BoxContents contents = readBox(shown);
        EXPECT_EQ(contents.text, c.text);
        EXPECT_EQ(contents.icon, LoadIconA(nullptr, IDI_ERROR));
        pressOk(shown);
        EXPECT_TRUE(pumpUntil(windowGone, shown, 5000));
    }
    DestroyWindow(window);
    // Refused at the click: not even the deletes run, nor a job's read-back.
    EXPECT_EQ(readNetshRecords(), std::vector<std::string>{});
}

TEST_F(JobThreads, BoxesCountTheRulesThatTheTableHolds) {
    struct Case {
        const char* what;
        const char* key;
        const char* value;
        bool map;
        std::string title;
        std::string text;
    };
    const Case cases[] = {
        // A netsh that reports success and changes nothing: the map job counts from the table.
        {"adds that change nothing", "change_nothing", "1", true, kMapJobTitle, addFailureText(10)},
        {"three adds that fail", "fail_add", "31401,31404,31409", true, kMapJobTitle, addFailureText(3)},
        {"two deletes that fail", "fail_del", "31402,31403", false, kDeleteJobTitle, deleteFailureText(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetStandIn();
        setStandInRules(allPorts());  // ten rules to 10.0.0.1
        setStandInSetting(c.key, c.value);
        SetWindowTextA(box, "10.0.0.7");
        if (c.map) {
            startMapJob();
        } else {
            startDeleteJob();
        }
        const BoxContents shown = finishJob(c.title);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.icon, LoadIconA(nullptr, IDI_ERROR));
    }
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

TEST_F(JobThreads, MapJobNamesThePortsThatOthersHold) {
    // The IP Helper service runs, so listeners of other processes count.
    ASSERT_TRUE(deleteIpHelperStandIn());
    ASSERT_NE(startRunningIpHelperStandIn((ownFolder() + "\\ip_helper_service.exe").c_str()), 0u);
    // Another tool's rule for 31405 with a listen address of its own.
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Services\\PortProxy\\v4tov4\\tcp", 0,
                        nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const wchar_t foreign[] = L"10.9.9.9/31405";
    RegSetValueExW(key, L"0.0.0.0/31405", 0, REG_SZ, reinterpret_cast<const BYTE*>(foreign), sizeof foreign);
    RegCloseKey(key);
    // This program listens on 31408.
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(31408);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool listening = bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                           listen(listener, 1) == 0;

    SetWindowTextA(box, "10.0.0.7");
    startMapJob();
    const BoxContents shown = finishJob(kMapJobTitle);
    closesocket(listener);
    WSACleanup();
    EXPECT_TRUE(deleteIpHelperStandIn());

    ASSERT_TRUE(listening) << "port 31408 is taken";
    // Wine says of no socket which process owns it; Windows names this one.
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    const bool underWine = GetProcAddress(ntdll, "wine_get_version") != nullptr;
    const std::string program = underWine ? kUnknownProgramHolder : "engine_win32_tests.exe";
    // Under Wine every listener of the machine shows, other test runs' too, so other ports of
    // the ten may be named beside these two: the box is the held ports' box, and its list
    // holds both.
    const std::string none = heldPortsText({});
    const std::string one = heldPortsText({{31400, "x"}});
    std::size_t listStart = 0;
    while (listStart < none.size() && none[listStart] == one[listStart]) {
        ++listStart;
    }
    const std::string listEnd = none.substr(listStart);
    ASSERT_GT(shown.text.size(), none.size());
    EXPECT_EQ(shown.text.substr(0, listStart), none.substr(0, listStart));
    EXPECT_EQ(shown.text.substr(shown.text.size() - listEnd.size()), listEnd);
    for (const HeldPort& port : {HeldPort{31405, kOtherRuleHolder}, HeldPort{31408, program}}) {
        const std::string alone = heldPortsText({port});
        const std::string item = alone.substr(listStart, alone.size() - listStart - listEnd.size());
        EXPECT_NE(shown.text.find(item), std::string::npos) << port.port;
    }
    EXPECT_EQ(shown.icon, LoadIconA(nullptr, IDI_WARNING));
}

TEST_F(JobThreads, MapJobWarnsWhenTheFirewallRuleIsNotAdded) {
    setStandInSetting("fail_firewall", "add");
    SetWindowTextA(box, "10.0.0.7");
    startMapJob();
    const BoxContents shown = finishJob(kMapJobTitle);
    EXPECT_EQ(shown.text, kFirewallNotAddedText);
    EXPECT_EQ(shown.icon, LoadIconA(nullptr, IDI_WARNING));
}

namespace {

const char kEndCaseVariable[] = "VESK_END_CASE";

// The netsh log of the folder that the environment names, as the child reads it.
bool netshLogHolds(const char* text) {
    std::string log;
    readWholeFile(standinFolder() + "\\" + kNetshLogName, log);
    return log.find(text) != std::string::npos;
}

bool netshStarted(void*) {
    return netshLogHolds("start\t");
}

}  // namespace

// The child's side of TheProcessEndsAtOnceWhateverTheWorkerWaitsFor: jobs queued, then
// ExitProcess, as the program's end does, at the point the case names.
TEST(JobsAtTheEnd, DISABLED_ChildEndsItsProcess) {
    char endCase[16] = {};
    GetEnvironmentVariableA(kEndCaseVariable, endCase, sizeof endCase);
    const std::string which = endCase;
    const HWND box = CreateWindowExA(0, "EDIT", "10.0.0.7", WS_POPUP, 0, 0, 144, 48, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
    setNodeAddressBox(box);
    if (which != "idle") {
        startMapJob();
    }
    startDeleteJob();
    if (which == "netsh") {
        pumpUntil(netshStarted, nullptr, 10000);  // the first command runs, a slow one
    } else if (which == "idle") {
        waitForBox(kDeleteJobTitle, 60000);  // the job done, its box up
    } else {
        pumpUntil([](void*) { return false; }, nullptr, 500);  // the worker waits for the table
    }
    ExitProcess(0);
}

TEST_F(JobThreads, TheProcessEndsAtOnceWhateverTheWorkerWaitsFor) {
    struct Case {
        const char* name;
        const char* delayMs;
        bool holdTable;
        std::vector<std::string> commands;  // every netsh record there will ever be
    };
    const Case cases[] = {
        // Ends in the first command's wait: no further command, and the command's end is
        // not waited for.
        {"netsh", "3000", false, {"start " + mapJobLines("10.0.0.7").front()}},
        // Ends while another copy holds the table: no command at all.
        {"table", "0", true, {}},
        // Ends with a job's box up and the worker waiting for the next job.
        {"idle", "0", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStandIn();
        setStandInSetting("delay_ms", c.delayMs);
        if (c.holdTable) {
            takeTable();
        }
        SetEnvironmentVariableA(kEndCaseVariable, c.name);
        const HANDLE child = startThisProgram("JobsAtTheEnd.DISABLED_ChildEndsItsProcess");
        ASSERT_NE(child, nullptr);
        const DWORD waited = WaitForSingleObject(child, 90000);
        const std::vector<std::string> atTheEnd = readNetshRecords();
        if (c.holdTable) {
            releaseTable();
        }
        EXPECT_EQ(waited, WAIT_OBJECT_0);
        DWORD exitCode = 1;
        GetExitCodeProcess(child, &exitCode);
        EXPECT_EQ(exitCode, 0u);
        if (waited != WAIT_OBJECT_0) {
            TerminateProcess(child, 1);
        }
        CloseHandle(child);
        if (std::string(c.name) == "idle") {
            // The whole job ran before the end.
            EXPECT_EQ(commandsOneAtATime(atTheEnd), deleteJobLines());
        } else {
            EXPECT_EQ(atTheEnd, c.commands);
            Sleep(3500);  // a slow command ends by itself; nothing starts after it
            EXPECT_EQ(commandsOneAtATime(readNetshRecords()), commandsOneAtATime(c.commands));
        }
    }
}
