#include "job_checks.h"

#include <algorithm>

#include "checks.h"
#include "expected_texts.h"
#include "job_watch.h"
#include "keys.h"
#include "message_boxes.h"
#include "registry_values.h"
#include "screen_pixels.h"
#include "waiting.h"
#include "window_finding.h"

namespace {

// The box's icon as the screen shows it: the system's error or warning icon.
void checkIcon(HWND box, Icon icon) {
    HWND iconStatic = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        char kind[32] = {};
        GetClassNameA(child, kind, sizeof kind);
        if (lstrcmpiA(kind, "Static") == 0 && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            iconStatic = child;
        }
    }
    if (!check(iconStatic != nullptr, "the box has no icon control")) {
        return;
    }
    bringToFront(box);
    // A box that has just come may not be painted yet.
    const bool wantError = icon == Icon::Error;
    double error = 0;
    double warning = 0;
    const bool shown = waitFor(
        [&] {
            error = systemIconMatch(iconStatic, IDI_ERROR);
            warning = systemIconMatch(iconStatic, IDI_WARNING);
            return (wantError ? error : warning) > 0.9 && (wantError ? warning : error) < 0.5;
        },
        3000);
    check(shown, "the box shows no %s icon (matches: error %.2f, warning %.2f)",
          wantError ? "error" : "warning", error, warning);
}

}  // namespace

// Checks one box against what a job should show, then presses its OK.
void expectBox(HWND box, const char* title, const std::string& text, Icon icon) {
    const BoxContent content = readBox(box);
    checkText(content.title, title, "box title");
    checkText(content.text, text, "box text");
    check(content.hasIcon == (icon != Icon::None),
          icon != Icon::None ? "the box has no icon" : "the box shows an icon");
    if (content.hasIcon && icon != Icon::None) {
        checkIcon(box, icon);
    }
    check(content.buttonIds == std::vector<int>{IDOK}, "the box has other buttons than one OK");
    check(content.owner == nullptr, "the box has an owner window");
    check(pressOk(box), "the box did not go on OK");
}

// The prefix's table in the registry, where the netsh stand-in keeps it.
void checkTable(const PortProxyTable& expected, const char* when) {
    const PortProxyTable table = readRegistryPortProxyTable();
    check(table.size() == expected.size(), "%s: the port-proxy table holds %u rules, expected %u", when,
          static_cast<unsigned>(table.size()), static_cast<unsigned>(expected.size()));
    for (const auto& [name, rule] : expected) {
        const auto found = table.find(name);
        check(found != table.end() && found->second.connectAddress == rule.connectAddress &&
                  found->second.connectPort == rule.connectPort,
              "%s: rule %s is %s, expected %s:%s", when, name.c_str(),
              found == table.end() ? "missing"
                                   : (found->second.connectAddress + ":" + found->second.connectPort).c_str(),
              rule.connectAddress.c_str(), rule.connectPort.c_str());
    }
}

// The commands started since the first `from` of the log.
std::vector<std::string> commandsFrom(const Session& session, std::size_t from) {
    std::vector<std::string> all = startedCommands(session.folder);
    return std::vector<std::string>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
}

// Runs one map job with `address` in the box and checks its commands and its box.
void mapJobWith(Session& session, const std::string& address,
                const std::vector<std::string>& expectedCommands, const std::string& boxText, Icon icon) {
    const std::size_t before = startedCommands(session.folder).size();
    check(setWindowText(session.controls.edit, address), "cannot put \"%s\" into the node address box",
          printable(address).c_str());
    clickButton(session.controls.button1);
    const HWND box = waitForBox(pidOf(session), kMapTitle, 30000);
    if (!check(box != nullptr, "no box titled %s for the address \"%s\"", kMapTitle,
               printable(address).c_str())) {
        return;
    }
    // Commands first, then the box: every command of the job has ended by now.
    const std::string what = "map job with \"" + printable(address) + "\"";
    checkCommands(commandsFrom(session, before), expectedCommands, what.c_str());
    if (expectedCommands.empty()) {
        checkRefusalBox(session, box);
    }
    expectBox(box, kMapTitle, boxText, icon);
}

// A refused address's box: shown from a thread of its own, not the window's, and with the
// main window still enabled under it.
void checkRefusalBox(const Session& session, HWND box) {
    check(GetWindowThreadProcessId(box, nullptr) != session.windowThread,
          "the refusal box runs on the window's thread");
    check(IsWindowEnabled(session.main) != FALSE, "the main window is disabled under the refusal box");
}

// The firewall rules of the name that the jobs use.
int jobFirewallRules(const Session& session) {
    return countFirewallRules(firewallRules(session.folder), kFirewallRuleName);
}
