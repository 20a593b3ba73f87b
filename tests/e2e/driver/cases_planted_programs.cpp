// Programs planted where an attacker would put them: copies named cmd.exe, netsh.exe,
// netsh.bat, netsh.cmd and netsh.com beside the program, in the folder it is started from
// and in a folder first on its path, and a planted program named in the interpreter's
// AutoRun values under HKCU and HKLM. The map job and the delete job run none of them: every
// command reaches the system folder's netsh, in the system folder, and the system folder's
// recording cmd.exe never runs. A guard shows that the copies would be taken by a search: one
// name planted at a time in a folder of its own, a program there starts "cmd /C netsh ..."
// or "netsh ..." with no application name, in that folder, and the copy runs.
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "cases.h"
#include "checks.h"
#include "expected_texts.h"
#include "job_watch.h"
#include "message_boxes.h"
#include "registry_values.h"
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

// Every command as the system folder's netsh saw it, started by the program itself, exact
// lines, hidden, in the system folder; and no interpreter ran.
void checkSystemNetshRanAll(const Session& session, const std::vector<std::string>& expected) {
    std::vector<std::string> lines;
    for (const NetshEvent& start : netshEvents(readNetshLog(session.folder), "start")) {
        lines.push_back(start.commandLine);
        check(inSystemFolder(start.folder), "netsh ran in %s", start.folder.c_str());
        check(start.parentPid == pidOf(session), "netsh was started by %s (%lu), not by the program",
              start.parentImage.c_str(), start.parentPid);
        check((start.startupFlags & STARTF_USESHOWWINDOW) && start.showWindow == SW_HIDE,
              "netsh was not hidden");
    }
    std::vector<std::string> expectedLines;
    for (const std::string& command : expected) {
        expectedLines.push_back("netsh " + command);
    }
    checkCommands(lines, expectedLines, "the system folder's netsh");
    for (const InterpreterRun& run : readInterpreterRuns(session.folder)) {
        check(false, "the system folder's cmd.exe ran, started by %s: %s", run.parentImage.c_str(),
              run.commandLine.c_str());
    }
}

// Starts the old-search runner from `folder`, with `folder` current, with the line it is to
// start by bare name, and waits for it.
bool runOldSearch(const std::string& folder, const std::string& searchedLine) {
    const std::wstring runner = wideFromGbk(folder + "\\old_search_runner.exe");
    std::wstring line = L"\"" + runner + L"\" \"" + wideFromGbk(searchedLine) + L"\"";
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

// The names that a search by bare name takes, each alone in a folder of its own with the
// line that searches for it: that copy must run. (netsh.bat, netsh.cmd and netsh.com are
// taken only by an interpreter's search; that no interpreter runs, the recording cmd.exe
// shows.)
void checkEachPlantWouldBeTaken(const Session& session) {
    const std::string netsh = "netsh " + deletePass()[0];
    const struct {
        const char* name;
        std::string line;
    } searches[] = {{"cmd.exe", "cmd /C " + netsh}, {"netsh.exe", netsh}};
    for (const auto& search : searches) {
        const std::string folder = session.folder.path + "\\old_search_" + search.name;
        makeFolder(folder);
        if (!check(CopyFileW(wideFromGbk(ownFolder() + "\\old_search_runner.exe").c_str(),
                             wideFromGbk(folder + "\\old_search_runner.exe").c_str(), FALSE) != 0,
                   "cannot copy the old-search runner") ||
            !plantProgram(folder, search.name) || !runOldSearch(folder, search.line)) {
            continue;
        }
        const std::vector<std::string> ran = plantedRuns(folder);
        note("the search by bare name for \"%s\" with %s planted ran: %s", search.line.c_str(), search.name,
             summary(ran).c_str());
        check(ran.size() == 1 && lstrcmpiA(ran[0].c_str(), search.name) == 0,
              "the search by bare name did not take the planted %s (ran: %s)", search.name,
              summary(ran).c_str());
    }
}

// A folder of the driver's for what the program must find before the system folder's netsh:
// a folder first on its path, and the program that the interpreter's AutoRun names.
std::string plantedOutsideFolder(const char* name) {
    std::string folder = ownFolder() + "\\runs\\planted_programs_" + name;
    makeFolder(ownFolder() + "\\runs");
    makeFolder(folder);
    DeleteFileW(wideFromGbk(folder + "\\" + kPlantedRunsName).c_str());
    return folder;
}

}  // namespace

void casePlantedPrograms() {
    const std::string onPath = plantedOutsideFolder("on_path");
    const std::string autorun = plantedOutsideFolder("autorun");
    for (const char* name : kPlantedProgramNames) {
        plantProgram(onPath, name);
    }
    plantProgram(autorun, "cmd.exe");
    // The program inherits the driver's path; the AutoRun values are put back with the session's.
    wchar_t path[32767];
    const DWORD pathLength = GetEnvironmentVariableW(L"PATH", path, 32767);
    const std::wstring oldPath(path, pathLength < 32767 ? pathLength : 0);
    SetEnvironmentVariableW(L"PATH", (wideFromGbk(onPath) + L";" + oldPath).c_str());
    std::vector<SavedRegistryValue> autorunValues;
    const std::string autorunCommand = "\"" + autorun + "\\cmd.exe\" autorun";
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        check(setRegistryString(root, "Software\\Microsoft\\Command Processor", "AutoRun", autorunCommand,
                                autorunValues),
              "cannot set the interpreter's AutoRun");
    }

    Session session;
    const bool opened = openSession("planted_programs", {}, session);
    SetEnvironmentVariableW(L"PATH", oldPath.c_str());
    if (!opened) {
        restoreRegistryValues(autorunValues);
        closeSession(session);
        return;
    }
    const std::string folders[] = {session.folder.path, session.folder.startFolder, onPath, autorun};
    for (const std::string& folder : folders) {
        if (folder != onPath && folder != autorun) {
            for (const char* name : kPlantedProgramNames) {
                plantProgram(folder, name);
            }
        }
    }
    note(
        "cmd.exe, netsh.exe, netsh.bat, netsh.cmd and netsh.com are planted beside the program, in %s and in "
        "%s, "
        "first on its path; the interpreter's AutoRun under HKCU and HKLM runs %s",
        session.folder.startFolder.c_str(), onPath.c_str(), autorunCommand.c_str());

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
    checkSystemNetshRanAll(session, joined(mapJobCommands(kPresetAddress), deleteJobCommands()));
    closeNormally(session);
    restoreRegistryValues(autorunValues);

    checkEachPlantWouldBeTaken(session);
    closeSession(session);
}
