// Start-up: the node address box shows where the port-proxy rules in the prefix's registry
// point, and the preset whenever they do not all point to one usable address.
#include <windows.h>

#include <string>
#include <vector>

#include "cases.h"
#include "checks.h"
#include "expected_texts.h"
#include "png_file.h"
#include "registry_values.h"
#include "screen_pixels.h"
#include "session.h"
#include "waiting.h"
#include "window_finding.h"

namespace {

std::vector<PortProxyRegistryValue> tenRuleValues(const std::string& address) {
    return portProxyValuesOf(tenRules(address));
}

std::vector<PortProxyRegistryValue> with(std::vector<PortProxyRegistryValue> rules,
                                         const PortProxyRegistryValue& extra) {
    rules.push_back(extra);
    return rules;
}

// The same rules under another listen address, as another tool would keep them.
std::vector<PortProxyRegistryValue> withListenAddress(std::vector<PortProxyRegistryValue> rules,
                                                      const std::string& listenAddress) {
    for (PortProxyRegistryValue& rule : rules) {
        rule.name = listenAddress + rule.name.substr(rule.name.find('/'));
    }
    return rules;
}

std::vector<PortProxyRegistryValue> withChanged(std::vector<PortProxyRegistryValue> rules, std::size_t index,
                                                const std::string& data) {
    rules[index].data = data;
    return rules;
}

std::vector<PortProxyRegistryValue> without(std::vector<PortProxyRegistryValue> rules, std::size_t index) {
    rules.erase(rules.begin() + static_cast<long>(index));
    return rules;
}

// The window as it first shows over the table, for a person to look at.
void saveWindowPicture(HWND main, const char* path) {
    RECT area;
    GetWindowRect(main, &area);
    std::vector<DWORD> before = grabScreen(area);
    std::vector<DWORD> now;
    waitFor(
        [&] {
            Sleep(200);
            now = grabScreen(area);
            const bool same = now == before;
            before = now;
            return same;
        },
        3000);
    if (check(writePng(path, area.right - area.left, area.bottom - area.top, now), "cannot write %s", path)) {
        note("the window over the table: %s", path);
    }
}

}  // namespace

void caseStartupAddress() {
    struct Table {
        const char* what;
        std::vector<PortProxyRegistryValue> rules;
        const char* startAddress;
    };
    const Table tables[] = {
        {"ten rules to one node", with(tenRuleValues("10.0.0.7"), {"*/8080", "10.0.0.8/80"}), "10.0.0.7"},
        {"ten rules to a DDNS name", tenRuleValues("node-1.example.net"), "node-1.example.net"},
        {"no table", {}, kPresetAddress},
        {"a rule missing", without(tenRuleValues("10.0.0.7"), 5), kPresetAddress},
        // Another tool's rules, with listen addresses of their own, are not the program's.
        {"another tool's rule beside one of the ten",
         with(tenRuleValues("10.0.0.7"), {"10.1.1.1/31403", "10.0.0.9/31403"}), "10.0.0.7"},
        {"another tool's rules alone", withListenAddress(tenRuleValues("10.0.0.9"), "0.0.0.0"),
         kPresetAddress},
        {"two addresses", withChanged(tenRuleValues("10.0.0.7"), 9, "10.0.0.9/31409"), kPresetAddress},
        {"another connect port", withChanged(tenRuleValues("10.0.0.7"), 0, "10.0.0.7/80"), kPresetAddress},
        {"an address the box refuses", tenRuleValues("127.0.0.1"), kPresetAddress},
    };
    for (const Table& table : tables) {
        Session session;
        SessionOptions options;
        options.registryTable = table.rules;
        const bool opened = openSession("startup_address", options, session);
        if (opened) {
            const std::string shown = windowText(session.controls.edit);
            check(shown == table.startAddress, "%s: the node address box starts with \"%s\", not \"%s\"",
                  table.what, printable(shown).c_str(), table.startAddress);
            if (&table == &tables[0]) {
                saveWindowPicture(session.main, "startup_address_in_force.png");
            }
            closeNormally(session);
        }
        closeSession(session);
        // A program that did not come up says the same for every table, and each start waits
        // out its notice's time limit: the case ends at the first.
        if (!opened) {
            break;
        }
    }
    // The table is the prefix's: the other cases expect the preset at start-up.
    writeRegistryPortProxyTable({});
}
