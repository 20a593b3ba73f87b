// Helpers for the tests of the Windows layer: the recording netsh.exe stand-in and the
// recording cmd.exe that must never run, both in the prefix's system folder, message
// pumping, and the boxes that jobs show.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Points the stand-ins at a fresh, empty folder of this test process (tests running beside
// it have folders of their own): no records, no settings; and empties the prefix's
// port-proxy table in the registry, which is the whole prefix's (hence the CTest lock).
void resetStandIn();

// How long each netsh command holds (ms).
void setStandInDelay(int milliseconds);
// The adds for these ports (e.g. "31405") end with exit code 1.
void setStandInFailingAdds(const std::vector<std::string>& ports);
// The prefix's port-proxy table holds a rule for each of these ports; deleting a rule that
// is not there ends with exit code 1, as in netsh.
void setStandInRules(const std::vector<std::string>& ports);

// netsh's records so far: "begin flags=<n> show=<n> <command line>" and "end", in order.
std::vector<std::string> readStandInRecords();

// The current folder of each netsh started, in order.
std::vector<std::string> netshFolders();

// The process that started each netsh, "<id> <image>", in order.
std::vector<std::string> netshParents();

// What the system folder's recording cmd.exe recorded since resetStandIn, one line per run;
// empty while no interpreter ran.
std::string interpreterRuns();

// The system folder, as the runner names it.
std::string systemFolderPath();

// What the copies planted beside the test program (cmd.exe, netsh.exe, netsh.com) recorded
// since resetStandIn: "<name><TAB><command line>" for each run. Empty while none ran.
std::string plantedCopiesThatRan();

// The lines the stand-in was started with, in order.
std::vector<std::string> startedLines(const std::vector<std::string>& records);

// Handles this thread's messages until the predicate holds or the time runs out.
bool pumpUntil(bool (*done)(void* context), void* context, DWORD timeoutMs);

// A message box of another thread of this process with this title (GBK), or null; found
// as message_box_reading finds boxes.
HWND findBox(const std::string& title);

// Handles this thread's messages until a box with this title shows; the box, or null when
// none showed in time.
HWND waitForBox(const std::string& title, DWORD timeoutMs);

// What a message box shows: its text (GBK) and whether it carries an icon.
struct BoxContents {
    std::string text;
    bool hasIcon = false;
    HICON icon = nullptr;  // the icon it shows, if any
};
BoxContents readBox(HWND box);

// Presses the box's OK button.
void pressOk(HWND box);

// Any other key of the netsh stand-in's control file (e.g. "change_nothing", "1").
void setStandInSetting(const std::string& key, const std::string& value);

// The netsh stand-in's records so far, in order: "start <arguments>" and
// "end <exit code> <arguments>".
std::vector<std::string> readNetshRecords();

// Starts this test program again to run one disabled test, the other side of a test that
// needs a second process; it inherits this process's environment. The process handle, or
// null.
HANDLE startThisProgram(const std::string& disabledTest);
