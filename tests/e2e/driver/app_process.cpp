#include "app_process.h"

#include <tlhelp32.h>

#include <set>
#include <vector>

#include "checks.h"
#include "standin_files.h"
#include "standin_logs.h"

namespace {

std::string imagePath(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) {
        return "";
    }
    wchar_t path[MAX_PATH * 2] = {};
    DWORD length = MAX_PATH * 2;
    std::string image;
    if (QueryFullProcessImageNameW(process, 0, path, &length)) {
        image = gbkFromWide(std::wstring(path, length));
    }
    CloseHandle(process);
    return image;
}

bool startsWithFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() &&
           lstrcmpiA(path.substr(0, folder.size()).c_str(), folder.c_str()) == 0 &&
           path[folder.size()] == '\\';
}

struct ProcessEntry {
    DWORD pid;
    DWORD parent;
    std::string exeName;
};

std::vector<ProcessEntry> allProcesses() {
    std::vector<ProcessEntry> entries;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return entries;
    }
    PROCESSENTRY32 entry;
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        entries.push_back({entry.th32ProcessID, entry.th32ParentProcessID, entry.szExeFile});
    }
    CloseHandle(snapshot);
    return entries;
}

// A copy of the driver's token with the Administrators group made deny-only: what UAC
// gives an administrator who started a program without elevating it.
HANDLE filteredPrimaryToken() {
    HANDLE own = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_ASSIGN_PRIMARY, &own)) {
        return nullptr;
    }
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    HANDLE filtered = nullptr;
    if (AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0,
                                 0, 0, 0, 0, &administrators)) {
        SID_AND_ATTRIBUTES denyOnly = {administrators, 0};
        if (!CreateRestrictedToken(own, 0, 1, &denyOnly, 0, nullptr, 0, nullptr, &filtered)) {
            filtered = nullptr;
        }
        FreeSid(administrators);
    }
    CloseHandle(own);
    return filtered;
}

// The pids of netsh runs that this case's log shows started and not ended.
std::set<DWORD> unfinishedCommands(const TestFolder& folder) {
    std::set<DWORD> pids;
    for (const NetshEvent& event : readNetshLog(folder)) {
        if (event.kind == "start") {
            pids.insert(event.pid);
        } else {
            pids.erase(event.pid);
        }
    }
    return pids;
}

bool isNetshProcess(DWORD pid) {
    const std::string image = imagePath(pid);
    const std::string name = "\\netsh.exe";
    return image.size() > name.size() &&
           lstrcmpiA(image.substr(image.size() - name.size()).c_str(), name.c_str()) == 0;
}

}  // namespace

bool startApp(const TestFolder& folder, bool withoutAdministratorRights, AppProcess& app) {
    // The program shares the driver's console. Started without one, as from the desktop,
    // every netsh it starts would get a console host process of its own under Wine,
    // which triples the cost of each command; the program itself never uses a console.
    const std::wstring program = wideFromGbk(folder.programPath);
    const std::wstring startFolder = wideFromGbk(folder.startFolder);
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    BOOL started = FALSE;
    if (withoutAdministratorRights) {
        const HANDLE token = filteredPrimaryToken();
        if (!check(token != nullptr, "cannot make a token without administrator rights (error %lu)",
                   GetLastError())) {
            return false;
        }
        started = CreateProcessAsUserW(token, program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0,
                                       nullptr, startFolder.c_str(), &startup, &app.info);
        CloseHandle(token);
    } else {
        started = CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                 startFolder.c_str(), &startup, &app.info);
    }
    return check(started != 0, "cannot start %s (error %lu)", folder.programPath.c_str(), GetLastError());
}

bool waitForExit(const AppProcess& app, DWORD timeoutMs, DWORD& exitCode) {
    if (app.info.hProcess == nullptr || WaitForSingleObject(app.info.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        return false;
    }
    return GetExitCodeProcess(app.info.hProcess, &exitCode) != 0;
}

bool isRunning(const AppProcess& app) {
    return app.info.hProcess != nullptr && WaitForSingleObject(app.info.hProcess, 0) == WAIT_TIMEOUT;
}

unsigned long long privateBytes(const AppProcess& app) {
    unsigned long long total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* address = nullptr;
         VirtualQueryEx(app.info.hProcess, address, &region, sizeof region) == sizeof region;
         address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) {
            total += region.RegionSize;
        }
    }
    return total;
}

namespace {

// One sweep: ends what runs from the folder and the interpreters descended from the
// program or from those; returns how many were still running.
int endRunningOnce(const TestFolder& folder, DWORD programPid) {
    std::set<DWORD> doomed;
    if (programPid != 0) {
        doomed.insert(programPid);
    }
    const std::vector<ProcessEntry> entries = allProcesses();
    for (const ProcessEntry& entry : entries) {
        if (!folder.path.empty() && startsWithFolder(imagePath(entry.pid), folder.path)) {
            doomed.insert(entry.pid);
        }
    }
    if (!folder.path.empty()) {
        for (DWORD pid : unfinishedCommands(folder)) {
            if (isNetshProcess(pid)) {
                doomed.insert(pid);
            }
        }
    }
    // Nothing else that descends from the program: Wine starts its desktop process from
    // whichever program needs it first. An interpreter would be the recording cmd.exe.
    const char* const commandProcesses[] = {"cmd.exe", "conhost.exe", "netsh.exe"};
    for (bool grew = true; grew;) {
        grew = false;
        for (const ProcessEntry& entry : entries) {
            bool command = false;
            for (const char* name : commandProcesses) {
                command = command || lstrcmpiA(entry.exeName.c_str(), name) == 0;
            }
            if (command && doomed.count(entry.parent) != 0 && doomed.insert(entry.pid).second) {
                grew = true;
            }
        }
    }
    doomed.erase(GetCurrentProcessId());
    int ended = 0;
    for (DWORD pid : doomed) {
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
        if (process == nullptr) {
            continue;
        }
        // Wine can leave a process whose parent ended while creating it signalled yet
        // "still active"; such an entry keeps the Wine server alive until it is ended.
        DWORD exitCode = 0;
        const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
        const bool stuck = !running && GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
        if (running || stuck) {
            note("ending leftover process %lu %s%s", pid, imagePath(pid).c_str(),
                 stuck ? " (stuck in creation)" : "");
            TerminateProcess(process, 99);
            WaitForSingleObject(process, 2000);
            ++ended;
        }
        CloseHandle(process);
    }
    return ended;
}

}  // namespace

void endLeftovers(const TestFolder& folder, AppProcess& app) {
    if (isRunning(app)) {
        TerminateProcess(app.info.hProcess, 99);
        WaitForSingleObject(app.info.hProcess, 5000);
    }
    // Sweeps until two in a row find nothing: an interpreter may just be starting its
    // netsh, and a straggler would hold the test's output open.
    for (int quiet = 0, round = 0; quiet < 2 && round < 30; ++round) {
        quiet = endRunningOnce(folder, app.info.dwProcessId) == 0 ? quiet + 1 : 0;
        Sleep(100);
    }
    if (app.info.hProcess != nullptr) {
        CloseHandle(app.info.hThread);
        CloseHandle(app.info.hProcess);
    }
    app.info = PROCESS_INFORMATION{};
}

int countRunningCommands(const TestFolder& folder) {
    int count = 0;
    for (DWORD pid : unfinishedCommands(folder)) {
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
        if (process != nullptr) {
            if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT && isNetshProcess(pid)) {
                ++count;
            }
            CloseHandle(process);
        }
    }
    return count;
}
