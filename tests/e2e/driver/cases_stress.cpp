// Many jobs one after another, quick clicks, two copies of the program and one killed in
// the middle of a job; closing while jobs run or wait, and a command that never ends.
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app_process.h"
#include "cases.h"
#include "checks.h"
#include "expected_texts.h"
#include "job_checks.h"
#include "job_watch.h"
#include "keys.h"
#include "message_boxes.h"
#include "portproxy_table.h"
#include "registry_values.h"
#include "session.h"
#include "standin_files.h"
#include "waiting.h"
#include "window_finding.h"

namespace {

std::string describe(const PortProxyTable& table) {
    std::string text;
    for (const auto& [name, rule] : table) {
        text += name + "->" + rule.connectAddress + ":" + rule.connectPort + " ";
    }
    return text.empty() ? "(empty)" : text;
}

}  // namespace

void caseManyJobs() {
    Session session;
    if (!openSession("many_jobs", {}, session)) {
        closeSession(session);
        return;
    }
    const DWORD pid = pidOf(session);
    // Twenty clicks in quick succession, both buttons mixed: the jobs run one after another,
    // in click order.
    const char* const pattern = "12211212122112121221";
    int mapJobs = 0;
    int deleteJobs = 0;
    std::vector<std::string> expected;
    for (const char* c = pattern; *c != '\0'; ++c) {
        const bool map = *c == '1';
        check(clickButton(map ? session.controls.button1 : session.controls.button2),
              "click %d was not taken", static_cast<int>(c - pattern) + 1);
        (map ? mapJobs : deleteJobs)++;
        expected = joined(expected, map ? mapJobCommands(kPresetAddress) : deleteJobCommands());
        Sleep(30);
    }
    // Every job ends in a box of its own; the window answers all along.
    int unanswered = 0;
    double worst = 0;
    const bool allBoxes = waitFor(
        [&] {
            double roundTrip = 0;
            if (!answers(session.main, 3000, &roundTrip)) {
                ++unanswered;
            }
            worst = std::max(worst, roundTrip);
            return static_cast<int>(findBoxes(pid, kMapTitle).size()) == mapJobs &&
                   static_cast<int>(findBoxes(pid, kDeleteTitle).size()) == deleteJobs;
        },
        240000);
    note("worst WM_NULL round trip while %d jobs ran: %.1f ms", mapJobs + deleteJobs, worst);
    check(unanswered == 0, "the window left %d WM_NULL round trips unanswered while the jobs ran",
          unanswered);
    check(allBoxes, "%u map boxes and %u delete boxes, expected %d and %d",
          static_cast<unsigned>(findBoxes(pid, kMapTitle).size()),
          static_cast<unsigned>(findBoxes(pid, kDeleteTitle).size()), mapJobs, deleteJobs);
    check(isRunning(session.app), "the program ended while the jobs ran");

    const std::vector<NetshEvent> events = readNetshLog(session.folder);
    note("most commands running at once: %d", mostRunningAtOnce(events));
    check(mostRunningAtOnce(events) == 1, "%d commands ran at once", mostRunningAtOnce(events));
    check(netshEvents(events, "end").size() == netshEvents(events, "start").size(), "a command did not end");
    checkCommands(startedCommands(session.folder), expected, "twenty jobs in click order");
    // The last click was a map job's.
    const PortProxyTable table = readRegistryPortProxyTable();
    check(describe(table) == describe(tenRules(kPresetAddress)),
          "the table is %s after the last job, a map job", describe(table).c_str());
    check(jobFirewallRules(session) == 1, "%d firewall rules named %s after the last job, a map job",
          jobFirewallRules(session), kFirewallRuleName);

    for (const char* title : {kMapTitle, kDeleteTitle}) {
        for (HWND box : findBoxes(pid, title)) {
            const BoxContent content = readBox(box);
            checkText(content.text, title == kMapTitle ? kMapDoneText : kDeleteDoneText, "a box reads");
            check(!content.hasIcon, "a %s box shows an icon", title);
            check(pressOk(box), "a %s box did not go on OK", title);
        }
    }
    check(answers(session.main, 2000), "the window does not answer after the boxes went");
    closeNormally(session);
    closeSession(session);
}

void caseCloseDuringJobs() {
    Session session;
    SessionOptions options;
    options.netshControl = "delay_ms=3000\n";
    if (!openSession("close_during_jobs", options, session)) {
        closeSession(session);
        return;
    }
    // One job runs its first command; two wait behind it.
    clickButton(session.controls.button1);
    clickButton(session.controls.button2);
    clickButton(session.controls.button1);
    check(waitForNetshEvents(session.folder, "start", 1, 15000), "the first job did not start its commands");
    Sleep(500);
    const std::size_t startedBeforeClose = netshEvents(readNetshLog(session.folder), "start").size();
    check(startedBeforeClose == 1, "%u commands started at once, expected one",
          static_cast<unsigned>(startedBeforeClose));
    check(netshEvents(readNetshLog(session.folder), "end").empty(), "a slow command ended already");

    // Esc closes at once: nothing waits for the jobs or their commands.
    bringToFront(session.main);
    pressKey(VK_ESCAPE);
    const double closed = nowMs();
    expectExit(session, 1500, 0, "Esc with a job running and two waiting");
    note("the program ended %.0f ms after Esc", nowMs() - closed);
    check(countRunningCommands(session.folder) > 0, "the running command ended with the program");

    // The command already running finishes on its own; no further one starts.
    check(waitForNetshEvents(session.folder, "end", startedBeforeClose, 15000),
          "the command that ran at the close did not finish on its own");
    Sleep(1000);
    const std::vector<NetshEvent> events = readNetshLog(session.folder);
    check(netshEvents(events, "start").size() == startedBeforeClose, "%u commands started after the close",
          static_cast<unsigned>(netshEvents(events, "start").size() - startedBeforeClose));
    check(findBoxes(pidOf(session), nullptr).empty(), "a box of the program is on screen after it ended");
    closeSession(session);
}

void caseHangingCommand() {
    Session session;
    SessionOptions options;
    options.netshControl = "hang=del:31403\n";
    if (!openSession("hanging_command", options, session)) {
        closeSession(session);
        return;
    }
    const DWORD pid = pidOf(session);
    // The first job meets the command that never ends and waits there for good, holding
    // the table: the jobs clicked after it wait behind it, and nothing else runs.
    clickButton(session.controls.button1);
    check(waitFor([&] { return fileExists(folderFile(session.folder, kNetshHangUsedName)); }, 15000),
          "the first job never reached port 31403");
    const std::size_t started = startedCommands(session.folder).size();
    clickButton(session.controls.button2);
    clickButton(session.controls.button1);
    Sleep(3000);
    check(answers(session.main, 2000), "the window does not answer while a command hangs");
    check(startedCommands(session.folder).size() == started, "%u commands ran beside the hanging one",
          static_cast<unsigned>(startedCommands(session.folder).size() - started));
    check(findBoxes(pid, nullptr).empty(), "a box came while the first job hangs");
    check(countRunningCommands(session.folder) == 1, "%d netsh processes run, expected the hanging one",
          countRunningCommands(session.folder));
    // Closing does not wait for the hanging job or those behind it.
    PostMessageA(session.main, WM_CLOSE, 0, 0);
    expectExit(session, 2000, 0, "closing with a command that never ends");
    Sleep(1000);
    check(startedCommands(session.folder).size() == started, "a command started after the close");
    check(countRunningCommands(session.folder) == 1, "the hanging command did not outlive the program");
    closeSession(session);
}

void caseThreeClicks() {
    Session session;
    SessionOptions options;
    options.netshControl = "delay_ms=50\n";
    if (!openSession("three_clicks", options, session)) {
        closeSession(session);
        return;
    }
    const DWORD pid = pidOf(session);
    // Map to 10.0.0.6, map to 10.0.0.7, delete, within a second: three jobs, one after
    // another in click order, each with the address of its own click.
    const double first = nowMs();
    setWindowText(session.controls.edit, "10.0.0.6");
    clickButton(session.controls.button1);
    setWindowText(session.controls.edit, "10.0.0.7");
    clickButton(session.controls.button1);
    clickButton(session.controls.button2);
    const double took = nowMs() - first;
    check(took < 1000, "the three clicks took %.0f ms", took);
    const bool allBoxes = waitFor(
        [&] { return findBoxes(pid, kMapTitle).size() == 2 && findBoxes(pid, kDeleteTitle).size() == 1; },
        60000);
    check(allBoxes, "%u map boxes and %u delete boxes, expected 2 and 1",
          static_cast<unsigned>(findBoxes(pid, kMapTitle).size()),
          static_cast<unsigned>(findBoxes(pid, kDeleteTitle).size()));
    const std::vector<NetshEvent> events = readNetshLog(session.folder);
    note("most commands running at once with three quick clicks: %d", mostRunningAtOnce(events));
    check(mostRunningAtOnce(events) == 1, "%d commands ran at once", mostRunningAtOnce(events));
    checkCommands(startedCommands(session.folder),
                  joined(joined(mapJobCommands("10.0.0.6"), mapJobCommands("10.0.0.7")), deleteJobCommands()),
                  "three jobs in click order");
    checkTable({}, "after map, map, delete");
    check(jobFirewallRules(session) == 0, "%d firewall rules named %s after the delete job",
          jobFirewallRules(session), kFirewallRuleName);
    for (const char* title : {kMapTitle, kDeleteTitle}) {
        for (HWND box : findBoxes(pid, title)) {
            checkText(readBox(box).text, title == kMapTitle ? kMapDoneText : kDeleteDoneText, "a box reads");
            check(pressOk(box), "a %s box did not go on OK", title);
        }
    }
    closeNormally(session);
    closeSession(session);
}

namespace {

// A second copy of the program from the same folder, so that its commands log into the
// same file; opened as a user opens it.
bool openSecondCopy(const Session& first, Session& second) {
    second.folder = first.folder;
    return startApp(first.folder, false, second.app) && passNotice(second) && findMainWindow(second);
}

// Waits for a box of the copy and presses its OK after checking its text.
void expectJobBox(const Session& session, const char* title, const char* text, const char* what) {
    const HWND box = waitForBox(pidOf(session), title, 60000);
    if (check(box != nullptr, "no box titled %s for %s", title, what)) {
        checkText(readBox(box).text, text, what);
        check(pressOk(box), "the box of %s did not go on OK", what);
    }
}

}  // namespace

void caseTwoCopies() {
    Session first;
    SessionOptions options;
    options.netshControl = "delay_ms=50\n";
    Session second;
    if (!openSession("two_copies", options, first) || !openSecondCopy(first, second)) {
        closeSession(first);
        return;
    }
    // One copy maps, the other deletes, clicked while the map job runs: the delete job
    // waits for the map job's end.
    clickButton(first.controls.button1);
    check(waitForNetshEvents(first.folder, "start", 1, 15000), "the map job did not start");
    clickButton(second.controls.button2);
    expectJobBox(first, kMapTitle, kMapDoneText, "the first copy's map job");
    expectJobBox(second, kDeleteTitle, kDeleteDoneText, "the second copy's delete job");
    std::vector<NetshEvent> events = readNetshLog(first.folder);
    note("most commands running at once with two copies: %d", mostRunningAtOnce(events));
    check(mostRunningAtOnce(events) == 1, "%d commands of the two copies ran at once",
          mostRunningAtOnce(events));
    checkCommands(startedCommands(first.folder), joined(mapJobCommands(kPresetAddress), deleteJobCommands()),
                  "a map job in one copy, then a delete job in the other");
    checkTable({}, "after the map job and the delete job");

    // Both clicked at once: either job may go first, but never do their commands mix.
    const std::size_t before = startedCommands(first.folder).size();
    clickButton(second.controls.button2);
    clickButton(first.controls.button1);
    expectJobBox(first, kMapTitle, kMapDoneText, "the first copy's second map job");
    expectJobBox(second, kDeleteTitle, kDeleteDoneText, "the second copy's second delete job");
    events = readNetshLog(first.folder);
    check(mostRunningAtOnce(events) == 1, "%d commands of the two copies ran at once",
          mostRunningAtOnce(events));
    const std::vector<std::string> commands = commandsFrom(first, before);
    const std::vector<std::string> mapFirst = joined(mapJobCommands(kPresetAddress), deleteJobCommands());
    const std::vector<std::string> deleteFirst = joined(deleteJobCommands(), mapJobCommands(kPresetAddress));
    const bool mappedFirst = !commands.empty() && commands.front() == mapFirst.front() &&
                             commands.size() > 10 && commands[10] == mapFirst[10];
    note("clicked together, the %s job went first", mappedFirst ? "map" : "delete");
    checkCommands(commands, mappedFirst ? mapFirst : deleteFirst, "two jobs clicked together in two copies");
    checkTable(mappedFirst ? PortProxyTable{} : tenRules(kPresetAddress),
               "after the two jobs clicked together");

    closeNormally(second);
    closeNormally(first);
    closeSession(second);
    closeSession(first);
}

void caseKilledCopy() {
    Session first;
    SessionOptions options;
    options.netshControl = "delay_ms=300\n";
    options.registryTable = portProxyValuesOf(tenRules("10.0.0.7"));
    Session second;
    if (!openSession("killed_copy", options, first) || !openSecondCopy(first, second)) {
        closeSession(first);
        return;
    }
    // The first copy is killed in the middle of its map job, while it holds the table.
    clickButton(first.controls.button1);
    check(waitForNetshEvents(first.folder, "start", 3, 15000), "the map job did not start");
    TerminateProcess(first.app.info.hProcess, 9);
    DWORD exitCode = 0;
    check(waitForExit(first.app, 5000, exitCode), "the first copy was not killed");
    const std::size_t started = startedCommands(first.folder).size();
    check(waitForNetshEvents(first.folder, "end", started, 15000),
          "the killed copy's last command did not end");
    // A job of the other copy still runs.
    setNetshControl(first.folder, "");
    clickButton(second.controls.button2);
    expectJobBox(second, kDeleteTitle, kDeleteDoneText, "the delete job after a copy was killed in its job");
    checkCommands(commandsFrom(first, started), deleteJobCommands(), "the delete job after the killed copy");
    checkTable({}, "after the delete job");
    closeNormally(second);
    closeSession(second);
    closeSession(first);
}
