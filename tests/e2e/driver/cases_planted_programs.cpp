// Programs planted where an attacker would put them: copies named cmd.exe, netsh.exe,
// netsh.bat, netsh.cmd and netsh.com beside the program and in the folder it is started
// from. The map job and the delete job run none of them: every command reaches the system
// folder's interpreter and netsh, in the system folder. A guard shows that each copy would
// be taken by a search: one name planted at a time in a folder of its own, a program there
// starts "cmd /C netsh ..." with no application name, in that folder, and the copy runs.
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "cases.h"
#include "checks.h"
#include "expected_texts.h"
#include "job_watch.h"
#include "message_boxes.h"
#include "session.h"
#include "standin_files.h"
#include "window_finding.h"

namespace {

const char* const kPlantedProgramNames[] = {"cmd.exe", "netsh.exe", "netsh.bat", "netsh.cmd", "netsh.com"};

bool endsWith(const std::string& text, const char* end) {
    const std::string tail(end);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A recording copy under `name` in `folder`: the planted program, or for a batch name a
// batch file that records itself the same way.
bool plantProgram(const std::string& folder, const char* name) {
    const std::string path = folder + "\\" + name;
    if (endsWith(name, ".bat") || endsWith(name, ".cmd")) {
        const std::string batch =
            "@echo " + std::string(name) + "\t%* >>\"" + folder + "\\" + kPlantedRunsName + "\"\r\n";
        return check(writeWholeFile(path, batch), "cannot write %s", path.c_str());
    }
    return check(CopyFileW(wideFromGbk(ownFolder() + "\\planted_program.exe").c_str(),
                           wideFromGbk(path).c_str(), FALSE) != 0,
                 "cannot plant %s (error %lu)", path.c_str(), GetLastError());
}

// The names of the planted copies that ran from `folder`, one per run.
std::vector<std::string> plantedRuns(const std::string& folder) {
    std::string text;
    HANDLE lock = lockFolder(folder);
    readWholeFile(folder + "\\" + kPlantedRunsName, text);
    unlockFolder(lock);
    std::vector<std::string> names;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        names.push_back(line.substr(0, line.find('\t')));
    }
    return names;
}

// "cmd.exe x20, netsh.bat x1" or "none".
std::string summary(const std::vector<std::string>& names) {
    std::string text;
    for (const char* name : kPlantedProgramNames) {
        int count = 0;
        for (const std::string& ran : names) {
            count += lstrcmpiA(ran.c_str(), name) == 0 ? 1 : 0;
        }
        if (count > 0) {
            text += (text.empty() ? "" : ", ") + std::string(name) + " x" + std::to_string(count);
        }
    }
    return text.empty() ? "none" : text;
}

bool inSystemFolder(const std::string& folder) {
    return lstrcmpiA(folder.c_str(), systemFolder().c_str()) == 0;
}

// Every command as the system folder's stand-ins saw it: the exact interpreter lines and
// netsh commands, both run in the system folder.
void checkSystemStandinsRanAll(const Session& session, const std::vector<std::string>& expected) {
    std::vector<std::string> lines;
    for (const CmdEvent& start : cmdEvents(readCmdLog(session.folder), "start")) {
        lines.push_back(start.commandLine);
        check(inSystemFolder(start.folder), "the interpreter ran in %s", start.folder.c_str());
    }
    std::vector<std::string> expectedLines;
    for (const std::string& command : expected) {
        expectedLines.push_back("cmd /C netsh " + command);
    }
    checkCommands(lines, expectedLines, "the system folder's interpreter");
    checkCommands(startedCommands(session.folder), expected, "the system folder's netsh");
    for (const NetshEvent& start : netshEvents(readNetshLog(session.folder), "start")) {
        check(inSystemFolder(start.folder), "netsh ran in %s", start.folder.c_str());
    }
}

// Starts the old-search runner from `folder`, with `folder` current, and waits for it.
bool runOldSearch(const std::string& folder) {
    const std::wstring runner = wideFromGbk(folder + "\\old_search_runner.exe");
    std::wstring line = L"\"" + runner + L"\" \"netsh " + wideFromGbk(deletePass()[0]) + L"\"";
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!check(CreateProcessW(runner.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                              wideFromGbk(folder).c_str(), &startup, &process) != 0,
               "cannot start the old-search runner in %s (error %lu)", folder.c_str(), GetLastError())) {
        return false;
    }
    const bool ended = WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0;
    if (!ended) {
        TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return check(ended, "the old-search runner in %s did not end within 20000 ms", folder.c_str());
}

// Each name alone in a folder of its own, started the old way: that copy must run.
void checkEachPlantWouldBeTaken(const Session& session) {
    for (const char* name : kPlantedProgramNames) {
        const std::string folder = session.folder.path + "\\old_search_" + name;
        makeFolder(folder);
        if (!check(CopyFileW(wideFromGbk(ownFolder() + "\\old_search_runner.exe").c_str(),
                             wideFromGbk(folder + "\\old_search_runner.exe").c_str(), FALSE) != 0,
                   "cannot copy the old-search runner") ||
            !plantProgram(folder, name) || !runOldSearch(folder)) {
            continue;
        }
        const std::vector<std::string> ran = plantedRuns(folder);
        note("the old search with %s planted ran: %s", name, summary(ran).c_str());
        check(ran.size() == 1 && lstrcmpiA(ran[0].c_str(), name) == 0,
              "the old search did not take the planted %s (ran: %s)", name, summary(ran).c_str());
    }
}

}  // namespace

void casePlantedPrograms() {
    Session session;
    if (!openSession("planted_programs", {}, session)) {
        closeSession(session);
        return;
    }
    const std::string folders[] = {session.folder.path, session.folder.startFolder};
    for (const std::string& folder : folders) {
        for (const char* name : kPlantedProgramNames) {
            plantProgram(folder, name);
        }
    }
    note("cmd.exe, netsh.exe, netsh.bat, netsh.cmd and netsh.com are planted beside the program and in %s",
         session.folder.startFolder.c_str());

    clickButton(session.controls.button1);
    HWND box = waitForBox(pidOf(session), kMapTitle, 40000);
    if (check(box != nullptr, "no box titled %s after a click on 按钮1", kMapTitle)) {
        checkText(readBox(box).text, kMapDoneText, "the map job's box reads");
        check(pressOk(box), "the map job's box did not go on OK");
    }
    clickButton(session.controls.button2);
    box = waitForBox(pidOf(session), kDeleteTitle, 40000);
    if (check(box != nullptr, "no box titled %s after a click on 按钮2", kDeleteTitle)) {
        checkText(readBox(box).text, kDeleteDoneText, "the delete job's box reads");
        check(pressOk(box), "the delete job's box did not go on OK");
    }

    for (const std::string& folder : folders) {
        const std::vector<std::string> ran = plantedRuns(folder);
        note("planted copies that ran from %s: %s", folder.c_str(), summary(ran).c_str());
        check(ran.empty(), "planted copies ran from %s: %s", folder.c_str(), summary(ran).c_str());
    }
    checkSystemStandinsRanAll(session, joined(mapJobCommands(kPresetAddress), deleteJobCommands()));
    closeNormally(session);

    checkEachPlantWouldBeTaken(session);
    closeSession(session);
}
