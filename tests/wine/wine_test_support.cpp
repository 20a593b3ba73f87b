#include "tests/wine/wine_test_support.h"

#include <sstream>

#include "message_box_reading.h"
#include "portproxy_registry.h"
#include "portproxy_table.h"
#include "standin_files.h"

namespace {

// This process's folder for the stand-ins, made on first use.
std::string standinFolderPath() {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + "vesk_standin_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

std::string standinFile(const char* name) {
    return standinFolderPath() + "\\" + name;
}

// The netsh stand-in's log lines, each split at its tabs: kind, pid, tick, exit code,
// folder, flags, show, parent id, parent image, command line, arguments.
std::vector<std::vector<std::string>> netshEvents() {
    std::string text;
    HANDLE lock = lockFolder(standinFolderPath());
    readWholeFile(standinFile(kNetshLogName), text);
    unlockFolder(lock);
    std::vector<std::vector<std::string>> events;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; fields.size() < 10 && (tab = line.find('\t', start)) != std::string::npos;
             start = tab + 1) {
            fields.push_back(line.substr(start, tab - start));
        }
        fields.push_back(line.substr(start));
        if (fields.size() == 11) {
            events.push_back(fields);
        }
    }
    return events;
}

void writeControl(const std::string& key, const std::string& value) {
    std::string text;
    readWholeFile(standinFile(kNetshControlName), text);
    writeWholeFile(standinFile(kNetshControlName), text + key + "=" + value + "\n");
}

}  // namespace

void resetStandIn() {
    DeleteFileA((ownFolder() + "\\" + kPlantedRunsName).c_str());
    for (const char* name :
         {kCmdRunsName, kNetshLogName, kNetshControlName, kNetshHangUsedName, kFirewallRulesName}) {
        DeleteFileA(standinFile(name).c_str());
    }
    writePortProxyRegistry({});
    SetEnvironmentVariableA(kStandinFolderVariable, standinFolderPath().c_str());
}

void setStandInDelay(int milliseconds) {
    writeControl("delay_ms", std::to_string(milliseconds));
}

void setStandInFailingAdds(const std::vector<std::string>& ports) {
    std::string list;
    for (const std::string& port : ports) {
        list += (list.empty() ? "" : ",") + port;
    }
    writeControl("fail_add", list);
}

void setStandInRules(const std::vector<std::string>& ports) {
    PortProxyTable table;
    for (const std::string& port : ports) {
        table[portProxyRuleName(kAnyListenAddress, port)] = PortProxyRule{"10.0.0.1", port};
    }
    writePortProxyRegistry(portProxyValuesOf(table));
}

std::vector<std::string> readStandInRecords() {
    std::vector<std::string> records;
    for (const auto& event : netshEvents()) {
        records.push_back(
            event[0] == "start" ? "begin flags=" + event[5] + " show=" + event[6] + " " + event[9] : "end");
    }
    return records;
}

std::vector<std::string> netshFolders() {
    std::vector<std::string> folders;
    for (const auto& event : netshEvents()) {
        if (event[0] == "start") {
            folders.push_back(event[4]);
        }
    }
    return folders;
}

std::vector<std::string> netshParents() {
    std::vector<std::string> parents;
    for (const auto& event : netshEvents()) {
        if (event[0] == "start") {
            parents.push_back(event[7] + " " + event[8]);
        }
    }
    return parents;
}

std::string interpreterRuns() {
    std::string text;
    HANDLE lock = lockFolder(standinFolderPath());
    readWholeFile(standinFile(kCmdRunsName), text);
    unlockFolder(lock);
    return text;
}

std::string systemFolderPath() {
    return systemFolder();
}

std::string plantedCopiesThatRan() {
    std::string text;
    readWholeFile(ownFolder() + "\\" + kPlantedRunsName, text);
    return text;
}

std::vector<std::string> startedLines(const std::vector<std::string>& records) {
    std::vector<std::string> lines;
    for (const std::string& record : records) {
        if (record.rfind("begin ", 0) == 0) {
            // "begin flags=<n> show=<n> " comes before the line itself.
            std::size_t at = record.find(' ', record.find("show="));
            lines.push_back(record.substr(at + 1));
        }
    }
    return lines;
}

bool pumpUntil(bool (*done)(void* context), void* context, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done(context)) {
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return true;
}

HWND findBox(const std::string& title) {
    const std::vector<HWND> boxes = findMessageBoxes(GetCurrentProcessId(), title.c_str());
    return boxes.empty() ? nullptr : boxes.front();
}

namespace {

struct BoxWait {
    const std::string* title;
    HWND box;
};

bool boxShown(void* context) {
    auto* wait = static_cast<BoxWait*>(context);
    wait->box = findBox(*wait->title);
    return wait->box != nullptr;
}

}  // namespace

HWND waitForBox(const std::string& title, DWORD timeoutMs) {
    BoxWait wait = {&title, nullptr};
    pumpUntil(boxShown, &wait, timeoutMs);
    return wait.box;
}

BoxContents readBox(HWND box) {
    const MessageBoxContent content = readMessageBox(box);
    return {gbkFromWide(content.text), content.hasIcon, content.icon};
}

void pressOk(HWND box) {
    postOkToBox(box);
}

void setStandInSetting(const std::string& key, const std::string& value) {
    writeControl(key, value);
}

std::vector<std::string> readNetshRecords() {
    std::string text;
    HANDLE lock = lockFolder(standinFolderPath());
    readWholeFile(standinFile(kNetshLogName), text);
    unlockFolder(lock);
    // Each line: kind, pid, tick, exit code and more fields, split at tabs; the arguments
    // come last.
    std::vector<std::string> records;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; fields.size() < 4 && (tab = line.find('\t', start)) != std::string::npos;
             start = tab + 1) {
            fields.push_back(line.substr(start, tab - start));
        }
        const std::size_t lastTab = line.rfind('\t');
        if (fields.size() == 4 && lastTab != std::string::npos) {
            const std::string arguments = line.substr(lastTab + 1);
            records.push_back(fields[0] == "start" ? "start " + arguments
                                                   : "end " + fields[3] + " " + arguments);
        }
    }
    return records;
}

HANDLE startThisProgram(const std::string& disabledTest) {
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string line =
        "\"" + std::string(program) + "\" --gtest_also_run_disabled_tests --gtest_filter=" + disabledTest;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return nullptr;
    }
    CloseHandle(process.hThread);
    return process.hProcess;
}
