// The map and delete jobs as the stand-ins saw them: exact command lines, order, hidden
// netsh started by the program with no interpreter, working folder, boxes; the node address
// as it stood at the click; the checks that keep unsafe and malformed addresses out before
// any command runs; the boxes judged from the table read back (rules not in place, rules
// left, Wine's netsh that changes nothing), the firewall rule, ports held by other programs
// and rules; addresses typed as operators type them; the box's start text after the jobs,
// read back from the table they left; the page.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cases.h"
#include "checks.h"
#include "expected_texts.h"
#include "ip_helper_standin.h"
#include "job_checks.h"
#include "job_watch.h"
#include "keys.h"
#include "message_boxes.h"
#include "portproxy_table.h"
#include "registry_values.h"
#include "screen_pixels.h"
#include "session.h"
#include "standin_files.h"
#include "waiting.h"
#include "window_finding.h"

namespace {

bool sameFolder(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// The system folder's recording cmd.exe never ran: no interpreter stands between the program
// and netsh.
void checkNoInterpreter(const Session& session, const char* when) {
    for (const InterpreterRun& run : readInterpreterRuns(session.folder)) {
        check(false, "%s: an interpreter ran, started by %s (%lu): %s", when, run.parentImage.c_str(),
              run.parentPid, run.commandLine.c_str());
    }
}

// The netsh processes as the system folder's netsh stand-in saw them: exact lines, hidden,
// in the system folder whatever the program's own, started by the program itself, each
// ended before the next started; and the system folder's recording cmd.exe never ran.
void checkNetshRuns(const Session& session, const std::vector<std::string>& expectedNetsh) {
    const std::vector<NetshEvent> events = readNetshLog(session.folder);
    const std::vector<NetshEvent> starts = netshEvents(events, "start");
    std::vector<std::string> lines;
    for (const NetshEvent& start : starts) {
        lines.push_back(start.commandLine);
    }
    std::vector<std::string> expectedLines;
    for (const std::string& netsh : expectedNetsh) {
        expectedLines.push_back("netsh " + netsh);
    }
    checkCommands(lines, expectedLines, "netsh command lines");
    for (const NetshEvent& start : starts) {
        check((start.startupFlags & STARTF_USESHOWWINDOW) && start.showWindow == SW_HIDE,
              "netsh started with flags %08lX and show %u, not hidden", start.startupFlags, start.showWindow);
        check(sameFolder(start.folder, systemFolder()), "netsh ran in %s, not in the system folder %s",
              start.folder.c_str(), systemFolder().c_str());
        check(start.parentPid == pidOf(session), "netsh was started by %s (%lu), not by the program (%lu)",
              start.parentImage.c_str(), start.parentPid, pidOf(session));
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!check(events[i].kind == (i % 2 == 0 ? "start" : "end"),
                   "netsh processes overlap: event %u is a %s", static_cast<unsigned>(i + 1),
                   events[i].kind.c_str())) {
            break;
        }
    }
    checkNoInterpreter(session, "the jobs");
}

}  // namespace

void caseMapJob() {
    Session session;
    SessionOptions options;
    if (!openSession("map_job", options, session)) {
        closeSession(session);
        return;
    }
    const DWORD pid = pidOf(session);
    const double clicked = nowMs();
    check(clickButton(session.controls.button1), "按钮1 did not take the click");
    const double clickTook = nowMs() - clicked;
    check(netshEvents(readNetshLog(session.folder), "end").size() < 20,
          "the click returned only after the job's commands had run (%.0f ms)", clickTook);
    const HWND box = waitForBox(pid, kMapTitle, 40000);
    if (check(box != nullptr, "no box titled %s after a click on 按钮1", kMapTitle)) {
        const std::vector<std::string> expected = mapJobCommands(kPresetAddress);
        // The box comes only after the last command has ended.
        check(netshEvents(readNetshLog(session.folder), "end").size() == expected.size(),
              "the box came before all %u commands had ended", static_cast<unsigned>(expected.size()));
        checkNetshRuns(session, expected);
        checkCommands(startedCommands(session.folder), expected, "netsh's commands");
        for (const NetshEvent& event : netshEvents(readNetshLog(session.folder), "start")) {
            check(sameFolder(event.folder, systemFolder()), "netsh ran in %s, not in the system folder",
                  event.folder.c_str());
        }
        checkTable(tenRules(kPresetAddress), "after the map job");
        check(jobFirewallRules(session) == 1, "%d firewall rules named %s after the map job, expected one",
              jobFirewallRules(session), kFirewallRuleName);
        check(IsWindowVisible(session.main) && answers(session.main, 2000),
              "the window does not answer under the box");

        // With the box still up, the window takes another click: a delete job beside it.
        clickButton(session.controls.button2);
        const HWND deleteBox = waitForBox(pid, kDeleteTitle, 30000);
        if (check(deleteBox != nullptr, "no delete job's box while the map job's box stands")) {
            check(IsWindowVisible(box), "the map job's box went when the delete job's box came");
            expectBox(deleteBox, kDeleteTitle, kDeleteDoneText, Icon::None);
        }
        expectBox(box, kMapTitle, kMapDoneText, Icon::None);
        checkTable({}, "after the delete job");
        check(jobFirewallRules(session) == 0,
              "%d firewall rules named %s after the delete job, expected none", jobFirewallRules(session),
              kFirewallRuleName);
    }
    closeNormally(session);
    closeSession(session);
}

void caseDeleteJob() {
    // Ten rules of an earlier run, and one that is none of the program's business.
    PortProxyTable table = tenRules("10.0.0.7");
    table["*/8080"] = PortProxyRule{"10.0.0.8", "80"};
    Session session;
    SessionOptions options;
    options.registryTable = portProxyValuesOf(table);
    if (!openSession("delete_job", options, session)) {
        closeSession(session);
        return;
    }
    checkText(windowTextWide(session.controls.edit), "10.0.0.7",
              "the node address box over the earlier rules");
    // Two firewall rules of the job's name (any case) go; another program's rule stays.
    const std::string otherFirewallRule = "name=Other dir=in action=allow protocol=TCP localport=80";
    setFirewallRules(session.folder, {std::string("name=") + kFirewallRuleName + " dir=in action=allow",
                                      otherFirewallRule, "name=veskportmapper dir=in action=block"});
    // What the node address box holds makes no difference to a delete job.
    setWindowText(session.controls.edit, "");
    clickButton(session.controls.button2);
    const HWND box = waitForBox(pidOf(session), kDeleteTitle, 30000);
    if (check(box != nullptr, "no box titled %s after a click on 按钮2", kDeleteTitle)) {
        checkCommands(startedCommands(session.folder), deleteJobCommands(), "delete job");
        const std::vector<FirewallRule> rules = firewallRules(session.folder);
        check(rules.size() == 1 && rules[0].parameters == otherFirewallRule,
              "%u firewall rules after the delete job, expected only the other program's",
              static_cast<unsigned>(rules.size()));
        for (const NetshEvent& event : netshEvents(readNetshLog(session.folder), "start")) {
            check(sameFolder(event.folder, systemFolder()), "netsh ran in %s, not in the system folder",
                  event.folder.c_str());
        }
        PortProxyTable left;
        left["*/8080"] = PortProxyRule{"10.0.0.8", "80"};
        checkTable(left, "after the delete job");
        expectBox(box, kDeleteTitle, kDeleteDoneText, Icon::None);
    }
    closeNormally(session);
    closeSession(session);
}

void caseDeleteWithoutRights() {
    // Every delete fails both when the process lacks the rights (the rules stay) and when
    // there are no rules to delete: only the first is the box that says nothing was deleted.
    struct RightsRun {
        bool withoutRights;
        bool rulesBefore;
        const char* text;
        Icon icon;
    };
    const RightsRun runs[] = {
        {true, true, kDeleteWithoutRightsText, Icon::Error},
        {false, false, kDeleteDoneText, Icon::None},
    };
    for (const RightsRun& run : runs) {
        const PortProxyTable before = run.rulesBefore ? tenRules("10.0.0.7") : PortProxyTable{};
        Session session;
        SessionOptions options;
        options.withoutAdministratorRights = run.withoutRights;
        options.registryTable = portProxyValuesOf(before);
        if (openSession("delete_without_rights", options, session)) {
            clickButton(session.controls.button2);
            const HWND box = waitForBox(pidOf(session), kDeleteTitle, 30000);
            if (check(box != nullptr, "no box titled %s after a click on 按钮2", kDeleteTitle)) {
                checkCommands(startedCommands(session.folder), deleteJobCommands(), "delete job");
                for (const NetshEvent& end : netshEvents(readNetshLog(session.folder), "end")) {
                    check(end.exitCode == 1, "netsh %s ended with %d, not 1", end.arguments.c_str(),
                          end.exitCode);
                }
                checkTable(before, run.withoutRights ? "without rights" : "with no rules to delete");
                expectBox(box, kDeleteTitle, run.text, run.icon);
            }
            closeNormally(session);
        }
        closeSession(session);
    }
}

// An exe in a folder whose name the ANSI code page may lack (工具 where it is 1252),
// started from elsewhere: its commands run, in the system folder.
void caseChineseFolder() {
    Session session;
    SessionOptions options;
    if (!openSession("工具", options, session)) {
        closeSession(session);
        return;
    }
    note("the program runs from %s", session.folder.path.c_str());
    clickButton(session.controls.button2);
    const HWND box = waitForBox(pidOf(session), kDeleteTitle, 30000);
    if (check(box != nullptr, "no box titled %s after a click on 按钮2", kDeleteTitle)) {
        checkNetshRuns(session, deleteJobCommands());
        expectBox(box, kDeleteTitle, kDeleteDoneText, Icon::None);
    }
    closeNormally(session);
    closeSession(session);
}

void caseAddressChangedDuringDelete() {
    Session session;
    SessionOptions options;
    options.netshControl = "delay_ms=120\n";
    if (!openSession("address_changed_during_delete", options, session)) {
        closeSession(session);
        return;
    }
    // The job keeps the address of its click: edits during its deletes, a refused address
    // among them, and the box destroyed, change nothing for it.
    struct Edit {
        const char* clicked;
        const char* typedDuringDeletes;  // nullptr: the box is destroyed instead
    };
    const Edit edits[] = {
        {"10.0.0.6", "10.1.2.3"},
        {"10.0.0.7", "10.0.0.1&calc"},
        {"10.0.0.8", "127.0.0.1"},
        {"10.0.0.9", nullptr},
    };
    for (const Edit& edit : edits) {
        const std::size_t before = startedCommands(session.folder).size();
        setWindowText(session.controls.edit, edit.clicked);
        clickButton(session.controls.button1);
        check(waitForNetshEvents(session.folder, "start", before + 3, 20000),
              "the delete pass did not start");
        const std::string what =
            std::string("map job to ") + edit.clicked + " with " +
            (edit.typedDuringDeletes != nullptr
                 ? std::string("\"") + edit.typedDuringDeletes + "\" typed during its deletes"
                 : std::string("the address box destroyed during its deletes"));
        if (edit.typedDuringDeletes != nullptr) {
            setWindowText(session.controls.edit, edit.typedDuringDeletes);
        } else {
            // A child window goes on WM_CLOSE: the job no longer has a box to read.
            PostMessageA(session.controls.edit, WM_CLOSE, 0, 0);
            check(waitFor([&] { return IsWindow(session.controls.edit) == FALSE; }, 5000),
                  "the node address box was not destroyed");
        }
        const HWND box = waitForBox(pidOf(session), kMapTitle, 30000);
        if (check(box != nullptr, "no box titled %s for the %s", kMapTitle, what.c_str())) {
            checkCommands(commandsFrom(session, before), mapJobCommands(edit.clicked), what.c_str());
            checkTable(tenRules(edit.clicked), what.c_str());
            expectBox(box, kMapTitle, kMapDoneText, Icon::None);
        }
    }
    closeNormally(session);
    closeSession(session);
}

void caseUnsafeAddresses() {
    // The ten rules of an earlier map job: a refused address must not cost them.
    const PortProxyTable before = tenRules("10.0.0.7");
    Session session;
    SessionOptions options;
    options.registryTable = portProxyValuesOf(before);
    if (!openSession("unsafe_addresses", options, session)) {
        closeSession(session);
        return;
    }
    // Each would make the interpreter do more than run netsh: a second command, a pipe,
    // an expansion, a control character inside the address (one at an end is a pasted
    // blank and goes). Refused before the deletes, so no interpreter starts at all. (Every
    // such character has its own native test; these show the whole way from the box to the
    // interpreter.)
    const char* const unsafe[] = {"10.0.0.1&calc", "10.0.0.1|more", "%COMSPEC%", "10.0.\t0.1"};
    for (const char* address : unsafe) {
        mapJobWith(session, address, {}, kUnsafeAddressText, Icon::Error);
        const std::string when = "after a map job with \"" + printable(address) + "\"";
        checkNoInterpreter(session, when.c_str());
        checkTable(before, when.c_str());
    }
    closeNormally(session);
    closeSession(session);
}

void caseAddFailures() {
    Session session;
    SessionOptions options;
    options.netshControl = "fail_add=31402,31405,31409\n";
    if (!openSession("add_failures", options, session)) {
        closeSession(session);
        return;
    }
    mapJobWith(session, kPresetAddress, mapJobCommands(kPresetAddress), addFailedText(3), Icon::Error);
    PortProxyTable expected = tenRules(kPresetAddress);
    for (const char* failed : {"31402", "31405", "31409"}) {
        expected.erase(portProxyRuleName(kAnyListenAddress, failed));
    }
    checkTable(expected, "after three failed adds");
    closeNormally(session);
    closeSession(session);
}

void caseIpHelperStopped() {
    // A stopped IP Helper service in the prefix: the rules are stored but cannot take
    // effect, and the map job says so. The other cases run without it and get the plain box.
    if (!check(createStoppedIpHelperStandIn(), "cannot make the stopped iphlpsvc stand-in")) {
        return;
    }
    Session session;
    if (openSession("ip_helper_stopped", {}, session)) {
        mapJobWith(session, kPresetAddress, mapJobCommands(kPresetAddress), kIpHelperStoppedText,
                   Icon::Warning);
        checkTable(tenRules(kPresetAddress), "after the map job");
        closeNormally(session);
    }
    closeSession(session);
    check(deleteIpHelperStandIn(), "the iphlpsvc stand-in is left in the prefix");
}

void caseTypedAddresses() {
    Session session;
    SessionOptions options;
    if (!openSession("typed_addresses", options, session)) {
        closeSession(session);
        return;
    }
    // As operators type them: a Chinese input method in full-width mode and in Chinese
    // punctuation mode, blanks copied along from a chat window, a DDNS host name. Each maps
    // with the plain ASCII form.
    struct Typed {
        const wchar_t* typed;
        const char* mapped;
    };
    const Typed cases[] = {
        {L"\uFF11\uFF19\uFF12\uFF0E\uFF11\uFF16\uFF18\uFF0E\uFF13\uFF10\uFF0E\uFF11\uFF10", "192.168.30.10"},
        {L"10\u30020\u30020\u30027", "10.0.0.7"},
        {L" \u300010.0.0.8 \u3000", "10.0.0.8"},
        {L"node-1.example.net", "node-1.example.net"},
    };
    std::vector<std::string> allCommands;
    for (const Typed& c : cases) {
        check(setWindowText(session.controls.edit, ""), "cannot empty the node address box");
        check(typeCharacters(session.controls.edit, c.typed), "cannot type into the node address box");
        const std::wstring typed = c.typed;
        if (!check(waitFor([&] { return windowTextWide(session.controls.edit) == typed; }, 5000),
                   "the node address box holds \"%s\" after typing \"%s\"",
                   printable(windowTextWide(session.controls.edit)).c_str(), printable(typed).c_str())) {
            continue;
        }
        const std::vector<std::string> expected = mapJobCommands(c.mapped);
        const std::size_t before = startedCommands(session.folder).size();
        clickButton(session.controls.button1);
        const HWND box = waitForBox(pidOf(session), kMapTitle, 30000);
        const std::string what = "map job with \"" + printable(typed) + "\" typed";
        if (!check(box != nullptr, "no box titled %s for %s", kMapTitle, what.c_str())) {
            continue;
        }
        checkCommands(commandsFrom(session, before), expected, what.c_str());
        checkTable(tenRules(c.mapped), what.c_str());
        expectBox(box, kMapTitle, kMapDoneText, Icon::None);
        allCommands = joined(allCommands, expected);
    }
    checkNetshRuns(session, allCommands);
    closeNormally(session);
    closeSession(session);
}

void caseRefusedAddresses() {
    const PortProxyTable before = tenRules("10.0.0.7");
    Session session;
    SessionOptions options;
    options.registryTable = portProxyValuesOf(before);
    if (!openSession("refused_addresses", options, session)) {
        closeSession(session);
        return;
    }
    // Each is refused with its box before any command, so the rules in place stay.
    struct Refused {
        const wchar_t* typed;
        const char* boxText;
    };
    const Refused cases[] = {
        {L"", kMalformedAddressText},
        {L"   ", kMalformedAddressText},
        {L"010.001.002.003", kMalformedAddressText},  // octal to Windows: another address
        {L"127.0.0.1", kMalformedAddressText},
        {L"localhost", kMalformedAddressText},
        {L"0x7f000001", kMalformedAddressText},
        {L"\u8282\u70B9\u7535\u8111", kMalformedAddressText},  // 节点电脑
        {L"10.0.0.1\uFF06calc", kUnsafeAddressText},           // a full-width ＆
    };
    for (const Refused& c : cases) {
        check(setWindowText(session.controls.edit, ""), "cannot empty the node address box");
        check(typeCharacters(session.controls.edit, c.typed), "cannot type into the node address box");
        const std::wstring typed = c.typed;
        check(waitFor([&] { return windowTextWide(session.controls.edit) == typed; }, 5000),
              "the node address box holds \"%s\" after typing \"%s\"",
              printable(windowTextWide(session.controls.edit)).c_str(), printable(typed).c_str());
        clickButton(session.controls.button1);
        const std::string what = "a map job with \"" + printable(typed) + "\" typed";
        const HWND box = waitForBox(pidOf(session), kMapTitle, 30000);
        if (check(box != nullptr, "no box titled %s after %s", kMapTitle, what.c_str())) {
            checkRefusalBox(session, box);
            expectBox(box, kMapTitle, c.boxText, Icon::Error);
        }
        check(startedCommands(session.folder).empty(), "%s: netsh ran", what.c_str());
        checkNoInterpreter(session, what.c_str());
        checkTable(before, what.c_str());
    }
    closeNormally(session);
    closeSession(session);
}

namespace {

// Starts the program again over the table that the earlier session's jobs left in the
// prefix and checks what its node address box starts with; false when it did not open.
bool restartShows(const char* startAddress, const char* after, Session& session) {
    SessionOptions options;
    options.keepRegistryTable = true;
    if (!openSession("restart_after_jobs", options, session)) {
        return false;
    }
    const std::string what = std::string("the node address box at a start after ") + after;
    checkText(windowTextWide(session.controls.edit), startAddress, what.c_str());
    return true;
}

}  // namespace

void caseRestartAfterJobs() {
    // A map job with the address typed in full-width forms and a blank, then a new start:
    // the box shows the address the rules now point to, as the adds carried it.
    {
        Session session;
        if (!openSession("restart_after_jobs", {}, session)) {
            closeSession(session);
            return;
        }
        const std::wstring typed = L"\uFF11\uFF10\uFF0E\uFF10\uFF0E\uFF10\uFF0E\uFF17 ";  // １０．０．０．７
        check(setWindowText(session.controls.edit, ""), "cannot empty the node address box");
        check(typeCharacters(session.controls.edit, typed), "cannot type into the node address box");
        check(waitFor([&] { return windowTextWide(session.controls.edit) == typed; }, 5000),
              "the node address box holds \"%s\" after typing",
              printable(windowTextWide(session.controls.edit)).c_str());
        clickButton(session.controls.button1);
        const HWND box = waitForBox(pidOf(session), kMapTitle, 30000);
        if (check(box != nullptr, "no box titled %s after a click on 按钮1", kMapTitle)) {
            checkCommands(startedCommands(session.folder), mapJobCommands("10.0.0.7"), "map job");
            checkTable(tenRules("10.0.0.7"), "after the map job");
            expectBox(box, kMapTitle, kMapDoneText, Icon::None);
        }
        closeNormally(session);
        closeSession(session);
    }
    // Started again: then a delete job, and a new start shows the preset.
    {
        Session session;
        if (restartShows("10.0.0.7", "a map job to 10.0.0.7", session)) {
            clickButton(session.controls.button2);
            const HWND box = waitForBox(pidOf(session), kDeleteTitle, 30000);
            if (check(box != nullptr, "no box titled %s after a click on 按钮2", kDeleteTitle)) {
                checkCommands(startedCommands(session.folder), deleteJobCommands(), "delete job");
                checkTable({}, "after the delete job");
                expectBox(box, kDeleteTitle, kDeleteDoneText, Icon::None);
            }
            closeNormally(session);
        }
        closeSession(session);
    }
    Session session;
    if (restartShows(kPresetAddress, "a delete job", session)) {
        closeNormally(session);
    }
    closeSession(session);
}

void caseResponsiveDuringJob() {
    Session session;
    SessionOptions options;
    options.netshControl = "delay_ms=300\n";
    if (!openSession("responsive_during_job", options, session)) {
        closeSession(session);
        return;
    }
    const Controls& c = session.controls;
    clickButton(c.button1);
    check(waitForNetshEvents(session.folder, "start", 1, 10000), "the map job did not start");
    double worst = 0;
    int unanswered = 0;
    int samples = 0;
    const double until = nowMs() + 2500;
    while (nowMs() < until) {
        double roundTrip = 0;
        if (!answers(session.main, 2000, &roundTrip)) {
            ++unanswered;
        }
        worst = std::max(worst, roundTrip);
        ++samples;
        Sleep(10);
    }
    note("%d round trips during the job, worst %.1f ms", samples, worst);
    check(unanswered == 0, "%d of %d WM_NULL round trips went unanswered during a job", unanswered, samples);
    check(worst < 1000, "a WM_NULL round trip took %.0f ms during a job", worst);
    // The address box can be edited, and the other button clicked, while the job runs.
    check(setWindowText(c.edit, "10.4.4.4") && windowText(c.edit) == "10.4.4.4",
          "the node address box cannot be changed during a job");
    check(clickButton(c.button2), "按钮2 did not take a click during a job");
    const std::size_t started = netshEvents(readNetshLog(session.folder), "start").size();
    check(started < 20, "the map job already ran %u commands: the job is not slow enough to show anything",
          static_cast<unsigned>(started));
    check(closeNormally(session), "the window did not close during the jobs");
    closeSession(session);
}

void casePageOpened() {
    Session session;
    SessionOptions options;
    options.browserStandin = true;
    if (!openSession("page_opened", options, session)) {
        closeSession(session);
        return;
    }
    // Every click opens the page again, once, and returns at once.
    for (std::size_t clicks = 1; clicks <= 2; ++clicks) {
        const double clicked = nowMs();
        clickButton(session.controls.button3);
        const double clickTook = nowMs() - clicked;
        check(clickTook < 1000, "click %u on 按钮3 took %.0f ms", static_cast<unsigned>(clicks), clickTook);
        check(waitFor([&] { return readBrowserLog(session.folder).size() >= clicks; }, 15000),
              "click %u on 按钮3 did not open the browser", static_cast<unsigned>(clicks));
        // A page opened a second time for the same click would show by now.
        Sleep(1500);
        check(readBrowserLog(session.folder).size() == clicks, "%u browser starts after %u clicks",
              static_cast<unsigned>(readBrowserLog(session.folder).size()), static_cast<unsigned>(clicks));
    }
    // The desktop's shell started the browser, not the program: it runs with the desktop's
    // rights, not the administrator's.
    for (const BrowserStart& start : readBrowserStarts(session.folder)) {
        note("the browser was started by %s (%lu); the program is %lu", start.parentImage.c_str(),
             start.parentPid, pidOf(session));
        check(lstrcmpiA(start.parentImage.c_str(), "explorer.exe") == 0 && start.parentPid != pidOf(session),
              "the browser was started by %s (%lu), not by the desktop's explorer.exe",
              start.parentImage.c_str(), start.parentPid);
    }
    const std::vector<std::string> launches = readBrowserLog(session.folder);
    if (check(launches.size() == 2, "%u browser starts for two clicks",
              static_cast<unsigned>(launches.size()))) {
        const std::string& line = launches[0];
        const std::size_t open = line.rfind(" \"");
        const std::string address =
            open == std::string::npos ? "" : line.substr(open + 2, line.size() - open - 3);
        note("the browser got %s", address.c_str());
        check(address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0,
              "the browser was not given a web address: %s", line.c_str());
        check(launches[1] == launches[0], "the second click opened %s", launches[1].c_str());
        // The notes name the page that 按钮3 opens.
        const std::size_t hostStart = address.find("//") + 2;
        const std::string host = address.substr(hostStart, address.find('/', hostStart) - hostStart);
        const std::string notes = windowText(session.controls.notes);
        const std::size_t lastLine = notes.rfind("\r\n");
        check(
            !host.empty() && lastLine != std::string::npos && notes.find(host, lastLine) != std::string::npos,
            "the last notes line does not name %s", host.c_str());
    }
    check(findBoxes(pidOf(session), nullptr).empty(), "opening the page brought up a box");
    check(startedCommands(session.folder).empty(), "opening the page ran a command");
    check(answers(session.main, 2000), "the window does not answer after opening the page");
    closeNormally(session);
    closeSession(session);
}
