// The boxes that say what the table holds after a job: deletes that leave rules, a netsh
// that exits 0 and changes nothing (as Wine's own), the firewall rule made and removed with
// the port rules, and ports that another program or another rule holds.
#include <winsock2.h>
#include <ws2ipdef.h>
#include <windows.h>
#include <iphlpapi.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cases.h"
#include "checks.h"
#include "expected_texts.h"
#include "ip_helper_standin.h"
#include "job_checks.h"
#include "job_watch.h"
#include "message_boxes.h"
#include "portproxy_registry.h"
#include "registry_values.h"
#include "session.h"
#include "standin_files.h"
#include "test_folder.h"
#include "waiting.h"
#include "window_finding.h"

namespace {

enum class Job { Map, Delete };

// The registry values as they stand, in one comparable line.
std::string describeValues(std::vector<PortProxyRegistryValue> values) {
    std::sort(
        values.begin(), values.end(),
        [](const PortProxyRegistryValue& a, const PortProxyRegistryValue& b) { return a.name < b.name; });
    std::string text;
    for (const PortProxyRegistryValue& value : values) {
        text += value.name + "=" + value.data + " ";
    }
    return text.empty() ? "(empty)" : text;
}

// Ten rules of a map job to `address`, as registry values.
std::vector<PortProxyRegistryValue> tenValues(const std::string& address) {
    return portProxyValuesOf(tenRules(address));
}

// Runs one job with the address in the box (map) and checks its commands and its box; the
// caller checks what it left.
void runJob(Session& session, Job job, const std::string& address, const std::string& boxText, Icon icon,
            const std::string& what) {
    const std::size_t before = startedCommands(session.folder).size();
    if (job == Job::Map) {
        setWindowText(session.controls.edit, address);
    }
    clickButton(job == Job::Map ? session.controls.button1 : session.controls.button2);
    const char* title = job == Job::Map ? kMapTitle : kDeleteTitle;
    const HWND box = waitForBox(pidOf(session), title, 30000);
    if (!check(box != nullptr, "no box titled %s for %s", title, what.c_str())) {
        return;
    }
    checkCommands(commandsFrom(session, before),
                  job == Job::Map ? mapJobCommands(address) : deleteJobCommands(), what.c_str());
    note("%s: box shown", what.c_str());
    expectBox(box, title, boxText, icon);
}

}  // namespace

void caseDeleteFailures() {
    Session session;
    if (!openSession("delete_failures", {}, session)) {
        closeSession(session);
        return;
    }
    // Deletes that fail leave their rules; the box counts what the table still holds, also
    // all ten while the program holds administrator rights.
    struct Run {
        const char* control;
        std::vector<const char*> rulesBefore;  // ports with a rule of the tool's
        std::vector<const char*> rulesLeft;
    };
    const std::vector<const char*> all = {"31400", "31401", "31402", "31403", "31404",
                                          "31405", "31406", "31407", "31408", "31409"};
    const Run runs[] = {
        {"fail_del=31402,31405\n", all, {"31402", "31405"}},
        {"fail_del=31400,31401,31402,31403,31404,31405,31406,31407,31408,31409\n", all, all},
        {"fail_del=31403\n", {"31403", "31407"}, {"31403"}},
        {"fail_del=31403\n", {"31400"}, {}},
    };
    for (const Run& run : runs) {
        PortProxyTable before;
        PortProxyTable left;
        for (const char* port : run.rulesBefore) {
            before[portProxyRuleName(kAnyListenAddress, port)] = PortProxyRule{"10.0.0.7", port};
        }
        for (const char* port : run.rulesLeft) {
            left[portProxyRuleName(kAnyListenAddress, port)] = PortProxyRule{"10.0.0.7", port};
        }
        check(writeRegistryPortProxyTable(portProxyValuesOf(before)), "cannot write the table");
        setNetshControl(session.folder, run.control);
        const std::string what = "a delete job over " + std::to_string(before.size()) + " rules with " +
                                 printable(std::string(run.control));
        runJob(session, Job::Delete, "",
               left.empty() ? std::string(kDeleteDoneText) : deleteLeftText(static_cast<int>(left.size())),
               left.empty() ? Icon::None : Icon::Error, what);
        checkTable(left, what.c_str());
    }
    closeNormally(session);
    closeSession(session);
}

void caseUnchangedTable() {
    // netsh exits 0 for every command and changes nothing, as Wine's own does: the boxes
    // count from the table, not from the exit codes.
    Session session;
    SessionOptions options;
    options.netshControl = "change_nothing=1\n";
    if (!openSession("unchanged_table", options, session)) {
        closeSession(session);
        return;
    }
    std::vector<PortProxyRegistryValue> partly = {
        {"*/31400", "192.168.30.10/31400"}, {"*/31401", "192.168.30.10/31401"},
        {"*/31402", "192.168.30.10/31402"}, {"*/31403", "10.0.0.9/31403"},
        {"*/31405", "192.168.30.10/31406"}, {"0.0.0.0/31406", "192.168.30.10/31406"},
    };
    std::vector<PortProxyRegistryValue> leftovers = {{"*/31401", "garbage"},
                                                     {"*/31404", "10.0.0.7/31404"},
                                                     {"0.0.0.0/31405", "10.0.0.7/31405"},
                                                     {"*/8080", "10.0.0.8/80"}};
    std::vector<PortProxyRegistryValue> othersOnly = {{"0.0.0.0/31405", "10.0.0.7/31405"},
                                                      {"*/8080", "10.0.0.8/80"}};
    struct Run {
        const char* label;
        Job job;
        std::vector<PortProxyRegistryValue> table;
        const char* address;
        std::string boxText;
        Icon icon;
    };
    const Run runs[] = {
        {"an empty table", Job::Map, {}, kPresetAddress, addFailedText(10), Icon::Error},
        // Three rules in place; others to another address, another port, another listen address.
        {"three rules in place", Job::Map, partly, kPresetAddress, addFailedText(7), Icon::Error},
        // A host name is compared without regard to case.
        {"ten rules to the name in other case", Job::Map, tenValues("NODE-1.Example.NET"),
         "node-1.example.net", kMapDoneText, Icon::None},
        {"ten rules", Job::Delete, tenValues("10.0.0.7"), "", deleteLeftText(10), Icon::Error},
        // Every value of the ten names counts, whatever it holds; other rules do not.
        {"two of the tool's values and other rules", Job::Delete, leftovers, "", deleteLeftText(2),
         Icon::Error},
        {"other rules only", Job::Delete, othersOnly, "", kDeleteDoneText, Icon::None},
    };
    for (const Run& run : runs) {
        check(writeRegistryPortProxyTable(run.table), "cannot write the table");
        const std::string what = std::string(run.job == Job::Map ? "a map job" : "a delete job") + " over " +
                                 run.label + " with a netsh that changes nothing";
        runJob(session, run.job, run.address, run.boxText, run.icon, what);
        check(describeValues(readPortProxyRegistry()) == describeValues(run.table),
              "%s: the table changed to %s", what.c_str(), describeValues(readPortProxyRegistry()).c_str());
    }
    closeNormally(session);
    closeSession(session);
}

void caseFirewallRule() {
    Session session;
    if (!openSession("firewall_rule", {}, session)) {
        closeSession(session);
        return;
    }
    const std::string own = std::string("name=") + kFirewallRuleName + " dir=in action=allow";
    const std::string ownOtherCase = "name=veskportmapper dir=out action=block";
    const std::string other = "name=Other dir=in action=allow protocol=TCP localport=80";
    const std::string allAddsFail = "fail_add=31400,31401,31402,31403,31404,31405,31406,31407,31408,31409\n";
    struct Run {
        std::string control;
        std::vector<std::string> before;
        Job job;
        std::string boxText;
        Icon icon;
        int ownRulesAfter;
    };
    const Run runs[] = {
        {"", {}, Job::Map, kMapDoneText, Icon::None, 1},
        {"", {own, other, ownOtherCase}, Job::Map, kMapDoneText, Icon::None, 1},
        {"fail_firewall=add\n", {own, other}, Job::Map, kFirewallNotAddedText, Icon::Warning, 0},
        {"fail_firewall=add\nfail_exit=-1\n", {}, Job::Map, kFirewallNotAddedText, Icon::Warning, 0},
        // The delete's result does not count: it may find no rule, or fail.
        {"fail_firewall=delete\n", {own}, Job::Map, kMapDoneText, Icon::None, 2},
        // Both firewall commands run although every add failed; the rules come first.
        {"fail_firewall=add\n" + allAddsFail, {}, Job::Map, addFailedText(10), Icon::Error, 0},
        {"", {own, ownOtherCase, other}, Job::Delete, kDeleteDoneText, Icon::None, 0},
        {"fail_firewall=delete\n", {own}, Job::Delete, kDeleteDoneText, Icon::None, 1},
    };
    for (const Run& run : runs) {
        setNetshControl(session.folder, run.control);
        setFirewallRules(session.folder, run.before);
        const bool hadOther = std::find(run.before.begin(), run.before.end(), other) != run.before.end();
        const std::string what = std::string(run.job == Job::Map ? "a map job" : "a delete job") + " over " +
                                 std::to_string(run.before.size()) + " firewall rules with " +
                                 printable(run.control);
        runJob(session, run.job, kPresetAddress, run.boxText, run.icon, what);
        const std::vector<FirewallRule> rules = firewallRules(session.folder);
        check(jobFirewallRules(session) == run.ownRulesAfter, "%s: %d firewall rules named %s, expected %d",
              what.c_str(), jobFirewallRules(session), kFirewallRuleName, run.ownRulesAfter);
        check(countFirewallRules(rules, "Other") == (hadOther ? 1 : 0), "%s: the other program's rule %s",
              what.c_str(), hadOther ? "went" : "came");
        if (run.job == Job::Map && run.ownRulesAfter > 0) {
            const std::string made =
                std::string(kFirewallAddArguments).substr(std::string(kFirewallAddArguments).find("name="));
            check(rules.back().parameters == made, "%s: the firewall rule made is \"%s\"", what.c_str(),
                  rules.back().parameters.c_str());
        }
    }
    closeNormally(session);
    closeSession(session);
}

namespace {

// The listening TCP sockets of one family (AF_INET or AF_INET6): port and owner process.
std::vector<std::pair<int, DWORD>> listeners(ULONG family) {
    std::vector<std::pair<int, DWORD>> found;
    std::vector<unsigned char> buffer(4096);
    DWORD size = static_cast<DWORD>(buffer.size());
    DWORD status = ERROR_INSUFFICIENT_BUFFER;
    while ((status = GetExtendedTcpTable(buffer.data(), &size, FALSE, family, TCP_TABLE_OWNER_PID_LISTENER,
                                         0)) == ERROR_INSUFFICIENT_BUFFER) {
        buffer.resize(size);
    }
    if (status != NO_ERROR) {
        return found;
    }
    const auto port = [](DWORD raw) { return static_cast<int>(((raw & 0xFF) << 8) | ((raw >> 8) & 0xFF)); };
    if (family == AF_INET) {
        const auto* table = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(buffer.data());
        for (DWORD i = 0; i < table->dwNumEntries; ++i) {
            found.emplace_back(port(table->table[i].dwLocalPort), table->table[i].dwOwningPid);
        }
    } else {
        const auto* table = reinterpret_cast<const MIB_TCP6TABLE_OWNER_PID*>(buffer.data());
        for (DWORD i = 0; i < table->dwNumEntries; ++i) {
            found.emplace_back(port(table->table[i].dwLocalPort), table->table[i].dwOwningPid);
        }
    }
    return found;
}

// The process that Windows names as the owner of the IPv4 listener on the port; -1 when
// there is none.
long listenerOwner(int port) {
    for (const auto& [listened, owner] : listeners(AF_INET)) {
        if (listened == port) {
            return static_cast<long>(owner);
        }
    }
    return -1;
}

// A process's image file name, or 未知程序 when Windows does not say (under Wine 8 every
// socket's owner reads 0).
std::string holderName(DWORD pid) {
    HANDLE process = pid != 0 ? OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid) : nullptr;
    wchar_t path[MAX_PATH * 2] = {};
    DWORD length = MAX_PATH * 2;
    std::string name;
    if (process != nullptr && QueryFullProcessImageNameW(process, 0, path, &length)) {
        name = gbkFromWide(std::wstring(path, length));
        name = name.substr(name.find_last_of('\\') + 1);
    }
    if (process != nullptr) {
        CloseHandle(process);
    }
    return name.empty() ? kUnknownProgramHolder : name;
}

// Runs a map job with these holders planted by the case and expects the box that names
// them, and whatever else listens on one of the ten ports on this machine now (another
// test beside this one may): the program sees those too. With the IP Helper service's
// process found every listener counts; a planted holder comes first for its port.
void expectHeldPorts(Session& session, std::map<int, std::string> holders, const std::string& what) {
    for (ULONG family : {static_cast<ULONG>(AF_INET), static_cast<ULONG>(AF_INET6)}) {
        for (const auto& [port, owner] : listeners(family)) {
            if (port >= 31400 && port <= 31409 && holders.count(port) == 0) {
                note("%s: port %d is held by process %lu outside the case", what.c_str(), port, owner);
                holders[port] = holderName(owner);
            }
        }
    }
    std::vector<HeldPortName> held;
    for (const auto& [port, holder] : holders) {
        held.push_back({port, holder});
    }
    runJob(session, Job::Map, kPresetAddress, held.empty() ? std::string(kMapDoneText) : heldPortsText(held),
           held.empty() ? Icon::None : Icon::Warning, what);
}

// A program listening on the port, run from the test folder (so the case's clean-up ends
// it); its process handle, or nullptr when it did not come up.
HANDLE startListener(const Session& session, int port) {
    const std::string program = folderFile(session.folder, "listener_standin.exe");
    const std::string ready = folderFile(session.folder, "listener_ready.txt");
    DeleteFileW(wideFromGbk(ready).c_str());
    if (!fileExists(program) && !check(CopyFileW(wideFromGbk(ownFolder() + "\\listener_standin.exe").c_str(),
                                                 wideFromGbk(program).c_str(), FALSE) != 0,
                                       "cannot copy the listener into the test folder")) {
        return nullptr;
    }
    std::wstring line =
        L"\"" + wideFromGbk(program) + L"\" " + std::to_wstring(port) + L" \"" + wideFromGbk(ready) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!check(CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &info) != 0,
               "cannot start the listener (error %lu)", GetLastError())) {
        return nullptr;
    }
    CloseHandle(info.hThread);
    std::string sockets;
    if (!check(waitFor([&] { return readWholeFile(ready, sockets) && !sockets.empty(); }, 10000),
               "the listener on %d did not come up", port)) {
        TerminateProcess(info.hProcess, 1);
        CloseHandle(info.hProcess);
        return nullptr;
    }
    note("a program listens on %d (%s)", port, sockets.c_str());
    return info.hProcess;
}

void stopListener(HANDLE listener, int port) {
    if (listener != nullptr) {
        TerminateProcess(listener, 0);
        WaitForSingleObject(listener, 5000);
        CloseHandle(listener);
    }
    check(waitFor([&] { return listenerOwner(port) < 0; }, 5000), "port %d is still held", port);
}

}  // namespace

void caseHeldPorts() {
    // Ten rules of another listen address: not the tool's, so the box starts with the preset.
    std::vector<PortProxyRegistryValue> foreign;
    for (int i = 0; i < 10; ++i) {
        const std::string port = "3140" + std::to_string(i);
        foreign.push_back({"0.0.0.0/" + port, "10.9.9.9/" + port});
    }
    check(deleteIpHelperStandIn(), "cannot clear an earlier iphlpsvc stand-in");
    Session session;
    SessionOptions options;
    options.registryTable = foreign;
    if (!openSession("held_ports", options, session)) {
        closeSession(session);
        return;
    }
    checkText(windowTextWide(session.controls.edit), kPresetAddress,
              "the node address box over other tools' rules");

    // Listeners count only when the IP Helper service's process is known.
    const unsigned long service =
        startRunningIpHelperStandIn((ownFolder() + "\\ip_helper_service.exe").c_str());
    if (check(service != 0, "the running iphlpsvc stand-in did not start")) {
        note("the IP Helper stand-in runs as process %lu", service);
        HANDLE listener = startListener(session, 31403);
        const long owner = listenerOwner(31403);
        note("Windows names process %ld as the owner of the listener on 31403", owner);
        const std::string listenerName = owner == 0 ? kUnknownProgramHolder : "listener_standin.exe";
        check(owner == 0 || static_cast<DWORD>(owner) == GetProcessId(listener),
              "the listener on 31403 is owned by process %ld, not by the listener", owner);
        const std::vector<PortProxyRegistryValue> otherRule = {{"0.0.0.0/31405", "10.9.9.9/31405"}};

        check(writeRegistryPortProxyTable(otherRule), "cannot write the table");
        expectHeldPorts(session, {{31403, listenerName}, {31405, kOtherRuleHolder}},
                        "a map job with a listener on 31403 and another rule for 31405");
        PortProxyTable expected = tenRules(kPresetAddress);
        expected["0.0.0.0/31405"] = PortProxyRule{"10.9.9.9", "31405"};
        checkTable(expected, "after a map job beside another rule");

        // Another rule is named before a listener on the same port.
        check(writeRegistryPortProxyTable({{"0.0.0.0/31403", "10.9.9.9/31403"}}), "cannot write the table");
        expectHeldPorts(session, {{31403, kOtherRuleHolder}},
                        "a map job with a listener on 31403 and another rule for it");

        stopListener(listener, 31403);
        check(writeRegistryPortProxyTable(otherRule), "cannot write the table");
        expectHeldPorts(session, {{31405, kOtherRuleHolder}}, "a map job with another rule for 31405");

        check(writeRegistryPortProxyTable({}), "cannot write the table");
        expectHeldPorts(session, {}, "a map job with nothing on the ports");

        // Without the service's process no listener counts, so a healthy table is never
        // reported as held.
        listener = startListener(session, 31403);
        check(deleteIpHelperStandIn(), "cannot stop the iphlpsvc stand-in");
        runJob(session, Job::Map, kPresetAddress, kMapDoneText, Icon::None,
               "a map job with a listener on 31403 and no IP Helper service");
        stopListener(listener, 31403);
    }
    closeNormally(session);
    closeSession(session);
    check(deleteIpHelperStandIn(), "the iphlpsvc stand-in is left in the prefix");
}
