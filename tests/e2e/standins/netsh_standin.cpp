// Stands in for netsh.exe in the system folder of the test prefix, in place of Wine's own
// stub. Records every command with how it was started (command line, show state, parent),
// keeps the emulated port-proxy table where Windows keeps it (the prefix's registry, in
// Windows' format) and the emulated firewall rules in its folder (firewall_rules.txt), and
// can be told (netsh_control.txt) to be slow, to fail some commands, to change nothing, or
// to hang once; its log and control file lie in the folder that VESK_STANDIN_FOLDER names.
// Like the real netsh, it changes nothing for a process without administrator rights.
//
// netsh_control.txt keys, read at every start:
//   delay_ms=<n>               every command takes that long;
//   hang=<verb>:<port>         the first such port-proxy command never ends;
//   fail_add=<port>,...        those adds fail, table untouched;
//   fail_del=<port>,...        those deletes fail and leave the rule;
//   fail_firewall=add,delete   those firewall commands fail, rules untouched;
//   fail_exit=<n>              the exit code of the failures above (1 unless given);
//   change_nothing=1           every command exits 0 and changes nothing, as Wine's own netsh.
#include <windows.h>

#include <string>

#include "firewall_rules.h"
#include "netsh_decision.h"
#include "portproxy_registry.h"
#include "portproxy_table.h"
#include "standin_files.h"
#include "standin_settings.h"

namespace {

// The command line less the program name, exactly as the program passed it.
std::string argumentsOf(const std::string& commandLine) {
    std::size_t i = 0;
    if (!commandLine.empty() && commandLine[0] == '"') {
        i = commandLine.find('"', 1);
        i = i == std::string::npos ? commandLine.size() : i + 1;
    } else {
        while (i < commandLine.size() && commandLine[i] != ' ' && commandLine[i] != '\t') {
            ++i;
        }
    }
    while (i < commandLine.size() && (commandLine[i] == ' ' || commandLine[i] == '\t')) {
        ++i;
    }
    return commandLine.substr(i);
}

// "<kind> <pid> <tick> <exit code> <working folder> <flags> <show> <parent id> <parent image>
// <whole command line> <arguments>", tab-separated: how it was started, once per process.
std::string eventLine(const char* kind, int exitCode, const std::string& arguments) {
    static const std::string how = startedHow() + "\t" + GetCommandLineA();
    return std::string(kind) + "\t" + std::to_string(GetCurrentProcessId()) + "\t" +
           std::to_string(GetTickCount()) + "\t" + std::to_string(exitCode) + "\t" + currentFolder() + "\t" +
           how + "\t" + arguments;
}

// Whether this process's token has the Administrators group enabled (not deny-only).
bool runsAsAdministrator() {
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0,
                                  0, 0, 0, 0, &administrators)) {
        return false;
    }
    BOOL member = FALSE;
    CheckTokenMembership(nullptr, administrators, &member);
    FreeSid(administrators);
    return member != FALSE;
}

// A firewall command applied to the rules of the folder's file; its exit code.
int applyFirewallCommandToFile(const std::string& folder, const FirewallCommand& command) {
    const std::string path = folder + "\\" + kFirewallRulesName;
    std::string text;
    readWholeFile(path, text);
    std::vector<FirewallRule> rules = firewallRulesOf(text);
    const int exitCode = applyFirewallCommand(command, rules);
    return writeWholeFile(path, firewallRulesText(rules)) ? exitCode : 1;
}

// Carries one command out as the control file's settings say; returns its exit code.
int carryOut(const std::string& folder, const std::vector<std::string>& words,
             const StandinSettings& settings) {
    const NetshDecision decision = decideNetshCommand(words, settings, runsAsAdministrator());
    if (!decision.carryOut) {
        return decision.exitCode;
    }
    if (isFirewallCommand(words)) {
        return applyFirewallCommandToFile(folder, parseFirewallCommand(words));
    }
    return applyPortProxyCommandToRegistry(parsePortProxyCommand(words));
}

}  // namespace

int main() {
    const std::string folder = standinFolder();
    if (folder.empty()) {
        return 1;  // no test asked for it: nothing to record, nothing changed
    }
    const std::string arguments = argumentsOf(GetCommandLineA());
    const PortProxyCommand command = parsePortProxyCommand(splitWords(arguments));

    std::string controlText;
    readWholeFile(folder + "\\" + kNetshControlName, controlText);
    const StandinSettings settings = parseStandinSettings(controlText);

    bool hang = false;
    HANDLE lock = lockFolder(folder);
    appendLine(folder + "\\" + kNetshLogName, eventLine("start", 0, arguments));
    const std::string hangOn = command.verb + ":" + command.listenPort;
    const auto hangSetting = settings.find("hang");
    if (command.valid && hangSetting != settings.end() && hangSetting->second == hangOn &&
        !fileExists(folder + "\\" + kNetshHangUsedName)) {
        writeWholeFile(folder + "\\" + kNetshHangUsedName, arguments + "\n");
        hang = true;
    }
    unlockFolder(lock);

    if (hang) {
        Sleep(INFINITE);  // a command that never ends: only the test's clean-up stops it
    }
    const long delay = settingNumber(settings, "delay_ms", 0);
    if (delay > 0) {
        Sleep(static_cast<DWORD>(delay));
    }

    lock = lockFolder(folder);
    // Nothing is printed: the program shares the driver's console under test, and the
    // log says what happened (a firewall delete that finds no rule would print
    // kNoMatchingFirewallRules). The table changes under the folder lock, in the same step as
    // the log's end line, so the log's end order is the order of the table's changes.
    const int exitCode = carryOut(folder, splitWords(arguments), settings);
    appendLine(folder + "\\" + kNetshLogName, eventLine("end", exitCode, arguments));
    unlockFolder(lock);
    return exitCode;
}
