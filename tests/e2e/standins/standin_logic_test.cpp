// The netsh stand-in's emulation, checked on its own: the stress cases trust it to keep
// the port-proxy table and the firewall rules as netsh would, and the driver replays its log
// and reads the rules back with it.
#include <cstdio>
#include <string>
#include <vector>

#include "firewall_rules.h"
#include "netsh_decision.h"
#include "portproxy_table.h"
#include "standin_settings.h"

namespace {

// Counts failed checks. main exits 1 when any failed, so every check still runs and prints before
// the run is judged.
int failures = 0;

// Prints the failure and carries on, so one run reports every case that broke.
void expect(bool condition, const char* what) {
    if (!condition) {
        ++failures;
        std::printf("FAIL: %s\n", what);
    }
}

// Parses the words as netsh gets them: split at blanks, without a program name.
PortProxyCommand parse(const std::string& line) {
    return parsePortProxyCommand(splitWords(line));
}

}  // namespace

int main() {
    // Commands netsh takes, and those it rejects.
    struct Case {
        const char* line;
        bool valid;
        const char* verb;
        const char* connectAddress;
    };
    // The cases expect these results. "delete" comes back as the verb "del". A blank after
    // "connectaddress=" leaves that key empty and the address a stray word. An add without
    // connectaddress is refused, and so is a del that names one. Port 99999 is refused, and so is
    // "show", which is neither add nor del.
    const Case cases[] = {
        {"interface portproxy add v4tov4 listenport=31400 connectaddress=192.168.30.10 connectport=31400",
         true, "add", "192.168.30.10"},
        {"interface portproxy del v4tov4 listenport=31409", true, "del", ""},
        {"interface portproxy delete v4tov4 listenport=31409", true, "del", ""},
        {"interface portproxy add v4tov4 listenport=31400 connectaddress= connectport=31400", false, "add",
         ""},
        {"interface portproxy add v4tov4 listenport=31400 connectaddress= 192.168.30.10  connectport=31400",
         false, "add", ""},
        {"interface portproxy add v4tov4 listenport=31400 connectport=31400", false, "add", ""},
        {"interface portproxy del v4tov4 listenport=31400 connectaddress=10.0.0.1", false, "del", ""},
        {"interface portproxy del v4tov4 listenport=99999", false, "del", ""},
        {"interface portproxy del v4tov4", false, "del", ""},
        {"interface portproxy show all", false, "", ""},
    };
    for (const Case& c : cases) {
        const PortProxyCommand command = parse(c.line);
        expect(command.valid == c.valid, c.line);
        if (command.valid) {
            // For a del the expected connect address is empty, since a delete names none.
            expect(command.verb == c.verb && command.connectAddress == c.connectAddress, c.line);
        }
    }

    // An add replaces the rule of its port, named as netsh names a rule without a listen
    // address; deleting a missing rule fails and changes nothing.
    PortProxyTable table;
    expect(applyPortProxyCommand(parse("interface portproxy add v4tov4 listenport=31401 connectaddress=a "
                                       "connectport=31401"),
                                 table) == 0,
           "first add");
    expect(applyPortProxyCommand(parse("interface portproxy add v4tov4 listenport=31401 connectaddress=b "
                                       "connectport=31401"),
                                 table) == 0,
           "second add");
    // The size is checked first in the &&, so the operator[] lookup runs only when the table holds
    // its single rule.
    expect(table.size() == 1 && table["*/31401"].connectAddress == "b", "an add replaces the port's rule");
    // 31402 was never added, so the delete must exit 1.
    expect(applyPortProxyCommand(parse("interface portproxy del v4tov4 listenport=31402"), table) == 1,
           "deleting a missing rule fails");
    expect(applyPortProxyCommand(parse("interface portproxy del v4tov4 listenport=31401"), table) == 0 &&
               table.empty(),
           "deleting a rule removes it");

    // A rule of another listen address is another rule: deleting the port's "*" rule leaves it.
    table["10.1.1.1/31401"] = PortProxyRule{"c", "31401"};
    applyPortProxyCommand(parse("interface portproxy add v4tov4 listenport=31401 connectaddress=d"), table);
    expect(applyPortProxyCommand(parse("interface portproxy del v4tov4 listenport=31401"), table) == 0 &&
               table.size() == 1 && table.count("10.1.1.1/31401") == 1,
           "a delete takes only the rule without a listen address");

    // The registry's values as Windows writes them, and back; GBK bytes kept.
    PortProxyTable saved;
    // A GBK connect address checks that value data keeps non-ASCII bytes unchanged.
    saved["*/31400"] = PortProxyRule{"节点亅.10", "31400"};
    saved["0.0.0.0/8080"] = PortProxyRule{"10.0.0.8", "80"};
    // std::map orders its keys by character, so "*" (0x2A) sorts before "0" (0x30) and the values
    // come out in that order.
    const std::vector<PortProxyRegistryValue> values = portProxyValuesOf(saved);
    expect(
        values.size() == 2 && values[0].name == "*/31400" && values[0].data == "节点亅.10/31400" &&
            values[1].name == "0.0.0.0/8080" && values[1].data == "10.0.0.8/80",
        "a rule's value is named <listen address>/<listen port> and holds <connect address>/<connect port>");
    const PortProxyTable loaded = portProxyTableOf(values);
    expect(loaded.size() == 2 && loaded.at("*/31400").connectAddress == "节点亅.10" &&
               loaded.at("0.0.0.0/8080").connectPort == "80",
           "the registry values round trip");
    // The first value has no '/', so it is dropped. The second has two, and splitting at the last
    // one gives address "a/b" and port "31401".
    std::vector<PortProxyRegistryValue> odd(2);
    odd[0] = {"*/31400", "10.0.0.7"};
    odd[1] = {"*/31401", "a/b/31401"};
    const PortProxyTable oddTable = portProxyTableOf(odd);
    expect(oddTable.size() == 1 && oddTable.count("*/31401") == 1 &&
               oddTable.at("*/31401").connectAddress == "a/b" &&
               oddTable.at("*/31401").connectPort == "31401",
           "data without a '/' is no rule; the port follows the last '/'");

    // The firewall commands: the lines the program runs, and the ones netsh would refuse.
    struct FirewallCase {
        const char* line;
        bool valid;
        const char* verb;
        const char* name;
    };
    // Every line must count as a firewall command, valid or not. The cases expect keywords in any
    // case, a recognized dir on an add, exactly one non-empty name, and nothing but the name on a
    // delete.
    const FirewallCase firewallCases[] = {
        {"advfirewall firewall add rule name=VeskPortMapper dir=in action=allow protocol=TCP "
         "localport=31400-31409",
         true, "add", "VeskPortMapper"},
        {"advfirewall firewall delete rule name=VeskPortMapper", true, "delete", "VeskPortMapper"},
        {"ADVFIREWALL Firewall Delete Rule Name=VeskPortMapper", true, "delete", "VeskPortMapper"},
        {"advfirewall firewall add rule name=VeskPortMapper action=allow protocol=TCP", false, "add", ""},
        {"advfirewall firewall add rule name=VeskPortMapper dir=sideways action=allow", false, "add", ""},
        {"advfirewall firewall add rule dir=in action=allow localport=31400-31409", false, "add", ""},
        {"advfirewall firewall add rule name=A name=B dir=in action=allow", false, "add", ""},
        {"advfirewall firewall delete rule name=", false, "delete", ""},
        {"advfirewall firewall delete rule name=VeskPortMapper dir=in", false, "delete", ""},
        {"advfirewall firewall show rule name=VeskPortMapper", false, "", ""},
        {"advfirewall set allprofiles state off", false, "", ""},
    };
    for (const FirewallCase& c : firewallCases) {
        const FirewallCommand command = parseFirewallCommand(splitWords(c.line));
        // isFirewallCommand is checked apart from validity: even "set allprofiles" is a firewall
        // command that parseFirewallCommand refuses.
        expect(isFirewallCommand(splitWords(c.line)), c.line);
        expect(command.valid == c.valid, c.line);
        if (command.valid) {
            expect(command.verb == c.verb && command.name == c.name, c.line);
        }
    }
    expect(!isFirewallCommand(splitWords("interface portproxy del v4tov4 listenport=31409")),
           "a port-proxy command is no firewall command");

    // Adds pile up under one name; a delete takes every rule of the name (any case) and only
    // those, and fails when there is none.
    const FirewallCommand addRule = parseFirewallCommand(
        splitWords("advfirewall firewall add rule name=VeskPortMapper dir=in action=allow protocol=TCP "
                   "localport=31400-31409"));
    // A lower-case name against the file's "VeskPortMapper" checks that names match in any case.
    const FirewallCommand deleteRule =
        parseFirewallCommand(splitWords("advfirewall firewall delete rule name=veskportmapper"));
    // One line ends in CRLF and the other in LF, so both line ends are read.
    std::vector<FirewallRule> rules = firewallRulesOf(
        "name=Other dir=in action=allow localport=80\r\nname=VeskPortMapper dir=in action=block\n");
    expect(rules.size() == 2 && rules[0].name == "Other" &&
               rules[1].parameters ==
                   "name=VeskPortMapper dir=in "
                   "action=block",
           "the rules file holds one rule per line");
    const int firstAdd = applyFirewallCommand(addRule, rules);
    const int secondAdd = applyFirewallCommand(addRule, rules);
    // Three: the block rule from the file plus the two adds.
    expect(firstAdd == 0 && secondAdd == 0 && countFirewallRules(rules, "VeskPortMapper") == 3,
           "adds add a rule each, beside those of the same name");
    // The delete takes all three VeskPortMapper rules and leaves only "Other".
    expect(applyFirewallCommand(deleteRule, rules) == 0 && countFirewallRules(rules, "VeskPortMapper") == 0 &&
               rules.size() == 1 && rules[0].name == "Other",
           "a delete removes every rule of the name and no other");
    expect(applyFirewallCommand(deleteRule, rules) == 1 && rules.size() == 1,
           "a delete that finds no rule exits 1 and changes nothing");
    applyFirewallCommand(addRule, rules);
    // Written out and read back, "Other" stays first and the new rule second, with the add's words
    // in their order.
    const std::vector<FirewallRule> reread = firewallRulesOf(firewallRulesText(rules));
    expect(reread.size() == 2 && reread[1].parameters == addRule.parameters &&
               reread[1].parameters ==
                   "name=VeskPortMapper dir=in action=allow protocol=TCP localport=31400-31409",
           "the rules file round trips, each rule with the words it was added with");

    // What the stand-in does with a command under its control file.
    struct Decision {
        const char* control;
        const char* line;
        bool administrator;
        bool carryOut;
        int exitCode;
    };
    const char* const add31402 = "interface portproxy add v4tov4 listenport=31402 connectaddress=a";
    const char* const del31402 = "interface portproxy del v4tov4 listenport=31402";
    const char* const del31403 = "interface portproxy del v4tov4 listenport=31403";
    const char* const fwAdd = "advfirewall firewall add rule name=V dir=in action=allow";
    const char* const fwDelete = "advfirewall firewall delete rule name=V";
    // Without administrator rights nothing is carried out and the exit is 1, and "show" is refused
    // even for an administrator. change_nothing=1 exits 0 for any command, show included, and
    // changes nothing. fail_add and fail_del list ports, fail_firewall lists verbs, and fail_exit
    // replaces the refusal's exit code.
    const Decision decisions[] = {
        {"", add31402, true, true, 0},
        {"", del31402, false, false, 1},
        {"", fwAdd, false, false, 1},
        {"", "interface portproxy show all", true, false, 1},
        {"", "advfirewall firewall show rule name=V", true, false, 1},
        {"fail_add=31402", add31402, true, false, 1},
        {"fail_add=31402", del31402, true, true, 0},
        {"fail_del=31402,31405", del31402, true, false, 1},
        {"fail_del=31402,31405", del31403, true, true, 0},
        {"fail_del=31402\nfail_exit=-5", del31402, true, false, -5},
        {"fail_firewall=add", fwAdd, true, false, 1},
        {"fail_firewall=add", fwDelete, true, true, 0},
        {"fail_firewall=add,delete\nfail_exit=-1073741819", fwDelete, true, false, -1073741819},
        {"change_nothing=1", add31402, true, false, 0},
        {"change_nothing=1", del31402, false, false, 0},
        {"change_nothing=1", fwAdd, true, false, 0},
        {"change_nothing=1", "interface portproxy show all", true, false, 0},
        {"change_nothing=0", add31402, true, true, 0},
    };
    for (const Decision& d : decisions) {
        const NetshDecision decision =
            decideNetshCommand(splitWords(d.line), parseStandinSettings(d.control), d.administrator);
        // The control text and the command line together name the failing row.
        const std::string what = std::string(d.control) + " | " + d.line;
        expect(decision.carryOut == d.carryOut && (d.carryOut || decision.exitCode == d.exitCode),
               what.c_str());
    }

    // The control file.
    const StandinSettings settings =
        parseStandinSettings("delay_ms=120\r\nfail_add=31402,31405\nhang=del:31403\n");
    // A key that is absent gives the default passed in, here 7.
    expect(settingNumber(settings, "delay_ms", 0) == 120 && settingNumber(settings, "missing", 7) == 7,
           "numbers in the control file");
    expect(settingList(settings, "fail_add") == std::vector<std::string>{"31402", "31405"},
           "lists in the control file");
    // at() throws on an absent key, so "hang" must have been read; its value stays whole although
    // it holds a ':'.
    expect(settings.at("hang") == "del:31403", "plain values in the control file");

    // The exit code lets a test runner take the whole file as one pass or one failure.
    std::printf("%s\n", failures == 0 ? "stand-in logic: all checks held" : "stand-in logic: failures above");
    return failures == 0 ? 0 : 1;
}
