#include "engine/mapping_jobs.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/firewall_rule.h"
#include "engine/job_texts.h"
#include "engine/port_rules.h"
#include "engine/table_readback.h"

namespace {

std::u16string u16(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// A recording stand-in for Windows: a netsh that keeps a port-proxy table and a firewall as
// the real one does, switches that make it misbehave, and every call the job makes, in order.
struct Machine {
    std::vector<std::string> events;
    // The port-proxy table: value name -> data, as in the registry.
    std::map<std::string, std::string> table;
    int firewallRules = 0;

    // netsh cannot be started at all.
    bool netshMissing = false;
    // Every command exits 0 and changes nothing.
    bool netshDoesNothing = false;
    std::set<std::string> failingAddPorts;
    std::set<std::string> failingDeletePorts;
    bool firewallAddFails = false;
    bool tableUnreadable = false;
    // What netsh stores for an address, where it differs from what it was given.
    std::string storedAddress;

    bool holdsRights = true;
    ServiceState ipHelper = ServiceState::Running;
    unsigned long ipHelperProcess = 1000;
    std::vector<PortListener> listeners;
    std::map<unsigned long, std::string> processNames;

    bool tableTaken = false;
};

Machine* machine = nullptr;

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::string word;
    for (const char c : line + " ") {
        if (c == ' ') {
            if (!word.empty()) {
                out.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    return out;
}

std::string argument(const std::string& line, const std::string& key) {
    for (const std::string& word : words(line)) {
        if (word.compare(0, key.size() + 1, key + "=") == 0) {
            return word.substr(key.size() + 1);
        }
    }
    return std::string();
}

// netsh's exit code for the command: 0, or 1 when it failed.
int netsh(const std::string& command) {
    Machine& m = *machine;
    if (m.netshDoesNothing) {
        return 0;
    }
    const std::string port = argument(command, "listenport");
    const std::string name = "*/" + port;
    if (command.find(" portproxy add ") != std::string::npos) {
        if (m.failingAddPorts.count(port) != 0) {
            return 1;
        }
        const std::string address =
            m.storedAddress.empty() ? argument(command, "connectaddress") : m.storedAddress;
        m.table[name] = address + "/" + argument(command, "connectport");
        return 0;
    }
    if (command.find(" portproxy del ") != std::string::npos) {
        if (m.failingDeletePorts.count(port) != 0 || m.table.erase(name) == 0) {
            return 1;
        }
        return 0;
    }
    if (command == buildFirewallAddCommand()) {
        if (m.firewallAddFails) {
            return 1;
        }
        ++m.firewallRules;
        return 0;
    }
    if (command == buildFirewallDeleteCommand()) {
        const bool found = m.firewallRules > 0;
        m.firewallRules = 0;
        return found ? 0 : 1;
    }
    return 1;
}

bool recordCommand(const std::string& command) {
    machine->events.push_back((machine->tableTaken ? "run " : "run unlocked ") + command);
    return !machine->netshMissing && netsh(command) == 0;
}

void recordTake() {
    machine->events.push_back("take");
    machine->tableTaken = true;
}

void recordRelease() {
    machine->events.push_back("release");
    machine->tableTaken = false;
}

bool recordReadTable(std::vector<PortProxyValue>& values) {
    machine->events.push_back("read table");
    if (machine->tableUnreadable) {
        return false;
    }
    for (const auto& [name, data] : machine->table) {
        values.push_back(PortProxyValue{u16(name), true, u16(data)});
    }
    return true;
}

bool recordRightsCheck() {
    machine->events.push_back("rights");
    return machine->holdsRights;
}

ServiceState recordServiceRead() {
    machine->events.push_back("service state");
    return machine->ipHelper;
}

unsigned long recordIpHelperProcess() {
    machine->events.push_back("service process");
    return machine->ipHelperProcess;
}

std::vector<PortListener> recordListeners() {
    machine->events.push_back("listeners");
    return machine->listeners;
}

std::string recordProcessName(unsigned long processId) {
    const auto found = machine->processNames.find(processId);
    return found == machine->processNames.end() ? std::string() : found->second;
}

const JobPlatform kRecordingPlatform = {
    recordTake,        recordRelease,         recordCommand,   recordReadTable,   recordRightsCheck,
    recordServiceRead, recordIpHelperProcess, recordListeners, recordProcessName,
};

std::vector<std::string> join(const std::vector<std::vector<std::string>>& parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

std::vector<std::string> deletePass() {
    std::vector<std::string> events;
    for (int i = 0; i < kPortCount; ++i) {
        events.push_back("run " + buildDeleteCommand(i));
    }
    return events;
}

std::vector<std::string> addPass(const std::string& address) {
    std::vector<std::string> events;
    for (int i = 0; i < kPortCount; ++i) {
        events.push_back("run " + buildAddCommand(i, address));
    }
    return events;
}

// The ten rules as netsh keeps them for `address`.
std::map<std::string, std::string> tenRules(const std::string& address) {
    std::map<std::string, std::string> table;
    for (int i = 0; i < kPortCount; ++i) {
        table["*/" + portText(i)] = address + "/" + portText(i);
    }
    return table;
}

std::string describe(const JobBox& box) {
    const char* icon = box.icon == BoxIcon::Error     ? "error"
                       : box.icon == BoxIcon::Warning ? "warning"
                                                      : "plain";
    return std::string(icon) + " " + box.title + " " + box.text;
}

JobBox plainBox(const std::string& text, const std::string& title) {
    return {BoxIcon::None, text, title};
}
JobBox errorBox(const std::string& text, const std::string& title) {
    return {BoxIcon::Error, text, title};
}
JobBox warningBox(const std::string& text) {
    return {BoxIcon::Warning, text, kMapJobTitle};
}

const char* const kAddress = "192.168.30.10";

class MappingJobs : public ::testing::Test {
  protected:
    void SetUp() override { machine = &m; }
    void TearDown() override { machine = nullptr; }

    JobBox mapJob(const std::string& address = kAddress) { return runMapJob(address, kRecordingPlatform); }
    JobBox deleteJob() { return runDeleteJob(kRecordingPlatform); }

    Machine m;
};

}  // namespace

TEST_F(MappingJobs, MapJobTakesTheTableRunsItsCommandsReadsBackThenLetsGo) {
    const JobBox box = mapJob();
    const std::vector<std::string> expected =
        join({{"take"},
              deletePass(),
              addPass(kAddress),
              {"run " + buildFirewallDeleteCommand(), "run " + buildFirewallAddCommand(), "read table",
               "release", "listeners", "service process", "service state"}});
    EXPECT_EQ(m.events, expected);
    EXPECT_EQ(describe(box), describe(plainBox(kMapJobDoneText, kMapJobTitle)));
    EXPECT_EQ(m.table, tenRules(kAddress));
    EXPECT_EQ(m.firewallRules, 1);
}

TEST_F(MappingJobs, DeleteJobTakesTheTableDeletesReadsBackThenLetsGo) {
    m.table = tenRules("10.0.0.7");
    m.firewallRules = 2;
    const JobBox box = deleteJob();
    const std::vector<std::string> expected =
        join({{"take"}, deletePass(), {"run " + buildFirewallDeleteCommand(), "read table", "release"}});
    EXPECT_EQ(m.events, expected);
    EXPECT_EQ(describe(box), describe(plainBox(kDeleteJobDoneText, kDeleteJobTitle)));
    EXPECT_TRUE(m.table.empty());
    EXPECT_EQ(m.firewallRules, 0);
}

TEST_F(MappingJobs, BothFirewallCommandsRunWhateverTheAddsDid) {
    const struct {
        const char* what;
        bool netshMissing;
        bool addsFail;
    } cases[] = {{"netsh cannot start", true, false}, {"every add fails", false, true}};
    for (const auto& c : cases) {
        m = Machine();
        m.netshMissing = c.netshMissing;
        for (int i = 0; c.addsFail && i < kPortCount; ++i) {
            m.failingAddPorts.insert(portText(i));
        }
        mapJob();
        const std::vector<std::string> commands(m.events.begin() + 1, m.events.begin() + 23);
        EXPECT_EQ(commands,
                  join({deletePass(),
                        addPass(kAddress),
                        {"run " + buildFirewallDeleteCommand(), "run " + buildFirewallAddCommand()}}))
            << c.what;
    }
}

TEST_F(MappingJobs, MapJobCountsTheRulesNotInPlaceFromTheTable) {
    struct TableCase {
        const char* what;
        void (*arrange)(Machine&);
        std::string address;
        int notInPlace;
    };
    const TableCase cases[] = {
        {"netsh exits 0 and writes nothing", [](Machine& mc) { mc.netshDoesNothing = true; }, kAddress, 10},
        {"netsh exits 0 over the rules of another node",
         [](Machine& mc) {
             mc.netshDoesNothing = true;
             mc.table = tenRules("10.0.0.7");
         },
         kAddress, 10},
        {"two adds fail",
         [](Machine& mc) {
             mc.failingAddPorts = {"31402", "31405"};
         },
         kAddress, 2},
        {"two adds fail, their old rules to the same node stay",
         [](Machine& mc) {
             mc.table = tenRules(kAddress);
             mc.failingDeletePorts = {"31402", "31405"};
             mc.failingAddPorts = {"31402", "31405"};
         },
         kAddress, 0},
        {"netsh cannot start, the table empty", [](Machine& mc) { mc.netshMissing = true; }, kAddress, 10},
        {"a host name stored in other capitals", [](Machine& mc) { mc.storedAddress = "NODE-1.Example.NET"; },
         "node-1.example.net", 0},
        {"an address stored otherwise", [](Machine& mc) { mc.storedAddress = "192.168.30.1"; }, kAddress, 10},
        {"the table unreadable, adds through",
         [](Machine& mc) {
             mc.tableUnreadable = true;
             mc.netshDoesNothing = true;
         },
         kAddress, 0},
        {"the table unreadable, three adds failed",
         [](Machine& mc) {
             mc.tableUnreadable = true;
             mc.failingAddPorts = {"31400", "31401", "31409"};
         },
         kAddress, 3},
    };
    for (const TableCase& c : cases) {
        m = Machine();
        c.arrange(m);
        const JobBox box = mapJob(c.address);
        if (c.notInPlace == 0) {
            EXPECT_NE(box.icon, BoxIcon::Error) << c.what << ": " << describe(box);
        } else {
            EXPECT_EQ(describe(box), describe(errorBox(addFailureText(c.notInPlace), kMapJobTitle)))
                << c.what;
        }
    }
}

TEST_F(MappingJobs, NetshThatCannotStartOverRulesInPlaceLeavesOnlyTheFirewallToSay) {
    m.table = tenRules(kAddress);
    m.netshMissing = true;
    EXPECT_EQ(describe(mapJob()), describe(warningBox(kFirewallNotAddedText)));
}

TEST_F(MappingJobs, MapJobShowsTheFirstBoxThatApplies) {
    struct BoxCase {
        const char* what;
        bool rulesMissing;
        bool portHeld;
        bool ipHelperStopped;
        bool firewallFails;
        JobBox box;
    };
    const JobBox held = warningBox(heldPortsText({{31403, "someprogram.exe"}}));
    const BoxCase cases[] = {
        {"everything wrong", true, true, true, true, errorBox(addFailureText(1), kMapJobTitle)},
        {"a port held, the service stopped, the firewall refused", false, true, true, true, held},
        {"the service stopped, the firewall refused", false, false, true, true,
         warningBox(kIpHelperStoppedText)},
        {"the firewall refused", false, false, false, true, warningBox(kFirewallNotAddedText)},
        {"nothing wrong", false, false, false, false, plainBox(kMapJobDoneText, kMapJobTitle)},
    };
    for (const BoxCase& c : cases) {
        m = Machine();
        if (c.rulesMissing) {
            m.failingAddPorts = {"31404"};
        }
        if (c.portHeld) {
            m.listeners = {{31403, 4242}};
            m.processNames[4242] = "someprogram.exe";
        }
        m.ipHelper = c.ipHelperStopped ? ServiceState::NotRunning : ServiceState::Running;
        m.firewallAddFails = c.firewallFails;
        EXPECT_EQ(describe(mapJob()), describe(c.box)) << c.what;
    }
}

TEST_F(MappingJobs, AnErrorBoxAsksNothingMoreOfWindows) {
    m.netshDoesNothing = true;
    mapJob();
    EXPECT_EQ(m.events.back(), "release");
}

TEST_F(MappingJobs, TheServiceStateCountsOnlyWhenKnownNotToRun) {
    for (const ServiceState state : {ServiceState::Running, ServiceState::Unknown}) {
        m = Machine();
        m.ipHelper = state;
        EXPECT_EQ(describe(mapJob()), describe(plainBox(kMapJobDoneText, kMapJobTitle)));
    }
}

TEST_F(MappingJobs, PortsHeldByOthersAreNamedOnceInAscendingOrder) {
    struct HeldCase {
        const char* what;
        std::map<std::string, std::string> foreignRules;
        std::vector<PortListener> listeners;
        unsigned long ipHelperProcess;
        std::vector<HeldPort> held;
    };
    const HeldCase cases[] = {
        {"another rule of listen address 0.0.0.0",
         {{"0.0.0.0/31405", "10.9.9.9/80"}},
         {},
         1000,
         {{31405, kOtherRuleHolder}}},
        {"another rule of a listen address of its own",
         {{"192.168.1.5/31400", "10.9.9.9/31400"}},
         {},
         1000,
         {{31400, kOtherRuleHolder}}},
        {"rules of other ports",
         {{"0.0.0.0/8080", "10.9.9.9/80"}, {"0.0.0.0/131403", "10.9.9.9/1"}},
         {},
         1000,
         {}},
        {"a program listening", {}, {{31403, 4242}}, 1000, {{31403, "someprogram.exe"}}},
        {"the IP Helper service's own listeners are the rules at work",
         {},
         {{31403, 1000}, {31404, 1000}},
         1000,
         {}},
        {"an owner Windows does not name", {}, {{31407, 0}}, 1000, {{31407, kUnknownProgramHolder}}},
        {"an owner whose name cannot be read", {}, {{31401, 777}}, 1000, {{31401, kUnknownProgramHolder}}},
        {"the IP Helper service not found: no listener counts", {}, {{31403, 4242}, {31407, 0}}, 0, {}},
        {"a rule and a listener on one port: the rule, once",
         {{"0.0.0.0/31403", "10.9.9.9/31403"}},
         {{31403, 4242}},
         1000,
         {{31403, kOtherRuleHolder}}},
        {"IPv4 and IPv6 listeners on one port: once",
         {},
         {{31402, 4242}, {31402, 4242}},
         1000,
         {{31402, "someprogram.exe"}}},
        {"a listener on another port", {}, {{8080, 4242}, {31410, 4242}}, 1000, {}},
        {"several, ascending whatever the order found",
         {{"0.0.0.0/31405", "10.9.9.9/31405"}},
         {{31409, 0}, {31403, 4242}, {31403, 1000}},
         1000,
         {{31403, "someprogram.exe"}, {31405, kOtherRuleHolder}, {31409, kUnknownProgramHolder}}},
    };
    for (const HeldCase& c : cases) {
        m = Machine();
        for (const auto& [name, data] : c.foreignRules) {
            m.table[name] = data;
        }
        m.listeners = c.listeners;
        m.ipHelperProcess = c.ipHelperProcess;
        m.processNames[4242] = "someprogram.exe";
        const JobBox expected =
            c.held.empty() ? plainBox(kMapJobDoneText, kMapJobTitle) : warningBox(heldPortsText(c.held));
        EXPECT_EQ(describe(mapJob()), describe(expected)) << c.what;
    }
}

TEST_F(MappingJobs, DeleteJobCountsTheRulesLeftFromTheTable) {
    struct LeftCase {
        const char* what;
        void (*arrange)(Machine&);
        JobBox box;
        bool rightsAsked;
    };
    const LeftCase cases[] = {
        {"all deleted", [](Machine& mc) { mc.table = tenRules("10.0.0.7"); },
         plainBox(kDeleteJobDoneText, kDeleteJobTitle), false},
        {"nothing to delete (every delete fails)", [](Machine&) {},
         plainBox(kDeleteJobDoneText, kDeleteJobTitle), false},
        {"two deletes fail and leave their rules",
         [](Machine& mc) {
             mc.table = tenRules("10.0.0.7");
             mc.failingDeletePorts = {"31401", "31408"};
         },
         errorBox(deleteFailureText(2), kDeleteJobTitle), false},
        {"netsh exits 0 and deletes nothing, rights held",
         [](Machine& mc) {
             mc.table = tenRules("10.0.0.7");
             mc.netshDoesNothing = true;
         },
         errorBox(deleteFailureText(10), kDeleteJobTitle), true},
        {"all ten left without rights",
         [](Machine& mc) {
             mc.table = tenRules("10.0.0.7");
             mc.netshMissing = true;
             mc.holdsRights = false;
         },
         errorBox(kDeleteWithoutRightsText, kDeleteJobTitle), true},
        {"nine left without rights",
         [](Machine& mc) {
             mc.table = tenRules("10.0.0.7");
             mc.table.erase("*/31400");
             mc.netshMissing = true;
             mc.holdsRights = false;
         },
         errorBox(deleteFailureText(9), kDeleteJobTitle), false},
        {"a rule left whatever it holds",
         [](Machine& mc) {
             mc.table = {{"*/31406", "garbage"}};
             mc.failingDeletePorts = {"31406"};
         },
         errorBox(deleteFailureText(1), kDeleteJobTitle), false},
        {"other listen addresses' rules are not the tool's",
         [](Machine& mc) {
             mc.table = {{"0.0.0.0/31400", "10.0.0.8/31400"}, {"*/8080", "10.0.0.8/80"}};
         },
         plainBox(kDeleteJobDoneText, kDeleteJobTitle), false},
        {"the table unreadable, all failed without rights",
         [](Machine& mc) {
             mc.tableUnreadable = true;
             mc.holdsRights = false;
         },
         errorBox(kDeleteWithoutRightsText, kDeleteJobTitle), true},
        {"the table unreadable, all failed with rights", [](Machine& mc) { mc.tableUnreadable = true; },
         plainBox(kDeleteJobDoneText, kDeleteJobTitle), true},
        {"the table unreadable, some went through without rights",
         [](Machine& mc) {
             mc.tableUnreadable = true;
             mc.table = tenRules("10.0.0.7");
             mc.failingDeletePorts = {"31401"};
             mc.holdsRights = false;
         },
         plainBox(kDeleteJobDoneText, kDeleteJobTitle), false},
    };
    for (const LeftCase& c : cases) {
        m = Machine();
        c.arrange(m);
        EXPECT_EQ(describe(deleteJob()), describe(c.box)) << c.what;
        EXPECT_EQ(m.events.back() == "rights", c.rightsAsked) << c.what;
    }
}

TEST_F(MappingJobs, NoCommandRunsOutsideTheTable) {
    m.table = tenRules("10.0.0.7");
    mapJob("10.0.0.8");
    deleteJob();
    for (const std::string& event : m.events) {
        EXPECT_EQ(event.find("run unlocked"), std::string::npos) << event;
    }
    EXPECT_FALSE(m.tableTaken);
}

TEST_F(MappingJobs, RefusedAddressesHaveTheirErrorBox) {
    EXPECT_EQ(describe(refusedAddressBox(AddressVerdict::Unsafe)),
              describe(errorBox(kUnsafeAddressText, kMapJobTitle)));
    EXPECT_EQ(describe(refusedAddressBox(AddressVerdict::Malformed)),
              describe(errorBox(kMalformedAddressText, kMapJobTitle)));
}

TEST_F(MappingJobs, BoxTextsAreExact) {
    EXPECT_STREQ(kMalformedAddressText,
                 "节点IP格式不正确，未添加映射。请填写节点的 IPv4 地址（例如 192.168.30.10）或域名。");
    EXPECT_STREQ(kDeleteWithoutRightsText,
                 "一键删除映射未成功：本程序没有管理员权限，映射没有被删除。请以管理员身份运行本程序。");
    EXPECT_STREQ(kIpHelperStoppedText,
                 "一键添加映射已完成，但 IP Helper 服务（iphlpsvc）没有运行，映射不会生效。"
                 "请在“服务”中启动 IP Helper，并把启动类型设为“自动”。");
    EXPECT_STREQ(kFirewallNotAddedText,
                 "一键添加映射已完成，但 Windows 防火墙规则没有添加成功。如果端口检测不通，请在 Windows "
                 "防火墙中放行 TCP 31400-31409。");
    EXPECT_EQ(addFailureText(10),
              "一键添加映射未全部成功：10 条映射中有 10 "
              "条添加失败。请以管理员身份运行本程序，并检查节点IP是否正确。");
    EXPECT_EQ(deleteFailureText(3),
              "一键删除映射未全部成功：10 条映射中有 3 条没有删除。请以管理员身份运行本程序。");
    EXPECT_EQ(
        heldPortsText({{31403, "someprogram.exe"}, {31405, kOtherRuleHolder}}),
        "一键添加映射已完成，但以下端口已被其他程序占用，这些端口的映射不会生效：31403（someprogram.exe）、"
        "31405（另一条端口映射规则）。请关闭占用端口的程序或删除那些规则，再点一次“端口一键映射”。");
    EXPECT_STREQ(kUnknownProgramHolder, "未知程序");
}
