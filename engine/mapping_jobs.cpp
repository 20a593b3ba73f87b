#include "engine/mapping_jobs.h"

#include "engine/job_texts.h"
#include "engine/port_rules.h"
#include "engine/table_readback.h"

namespace {

// The table after a job's commands, read while the job still holds it, then let go.
bool readBackAndRelease(const JobPlatform& platform, std::vector<PortProxyValue>& table) {
    const bool read = platform.readPortProxyTable(table);
    platform.releaseTable();
    return read;
}

// Every rule is in place: what might still keep the relay from working, worst first.
JobBox mapJobWarningOrDone(const std::vector<PortProxyValue>& table, bool firewallAdded,
                           const JobPlatform& platform) {
    const std::vector<PortListener> listeners = platform.readListeners();
    const unsigned long ipHelperProcess = platform.findIpHelperProcess();
    const std::vector<HeldPort> held = findHeldPorts(table, listeners, ipHelperProcess, platform.processName);
    if (!held.empty()) {
        return {BoxIcon::Warning, heldPortsText(held), kMapJobTitle};
    }
    if (platform.readIpHelperState() == ServiceState::NotRunning) {
        return {BoxIcon::Warning, kIpHelperStoppedText, kMapJobTitle};
    }
    if (!firewallAdded) {
        return {BoxIcon::Warning, kFirewallNotAddedText, kMapJobTitle};
    }
    return {BoxIcon::None, kMapJobDoneText, kMapJobTitle};
}

}  // namespace

JobBox runMapJob(const std::string& nodeAddress, const JobPlatform& platform) {
    platform.takeTable();
    runDeletePass(platform.runCommand);
    const int failedAdds = runAddPass(nodeAddress, platform.runCommand);
    // Both firewall commands run whatever the adds did.
    const bool firewallAdded = runFirewallRenew(platform.runCommand);
    std::vector<PortProxyValue> table;
    const bool tableRead = readBackAndRelease(platform, table);

    // The table says what is in place; only where it cannot be read do the exit codes.
    const int notInPlace = tableRead ? rulesNotInPlace(table, nodeAddress) : failedAdds;
    if (notInPlace != 0) {
        return {BoxIcon::Error, addFailureText(notInPlace), kMapJobTitle};
    }
    return mapJobWarningOrDone(table, firewallAdded, platform);
}

JobBox runDeleteJob(const JobPlatform& platform) {
    platform.takeTable();
    const int failedDeletes = runDeletePass(platform.runCommand);
    runFirewallDelete(platform.runCommand);
    std::vector<PortProxyValue> table;
    const bool tableRead = readBackAndRelease(platform, table);

    if (!tableRead) {
        // A delete of a rule that does not exist fails too; only failures across the board
        // together with missing rights show that the rules are still there.
        if (failedDeletes == kPortCount && !platform.holdsAdministratorRights()) {
            return {BoxIcon::Error, kDeleteWithoutRightsText, kDeleteJobTitle};
        }
        return {BoxIcon::None, kDeleteJobDoneText, kDeleteJobTitle};
    }
    const int left = rulesLeft(table);
    if (left == 0) {
        return {BoxIcon::None, kDeleteJobDoneText, kDeleteJobTitle};
    }
    if (left == kPortCount && !platform.holdsAdministratorRights()) {
        return {BoxIcon::Error, kDeleteWithoutRightsText, kDeleteJobTitle};
    }
    return {BoxIcon::Error, deleteFailureText(left), kDeleteJobTitle};
}

JobBox refusedAddressBox(AddressVerdict verdict) {
    const char* text = verdict == AddressVerdict::Unsafe ? kUnsafeAddressText : kMalformedAddressText;
    return {BoxIcon::Error, text, kMapJobTitle};
}
