#include "engine/mapping_jobs.h"

#include "engine/job_texts.h"
#include "engine/node_address.h"
#include "engine/port_rules.h"

namespace {

// Reads the node address box, normalises and judges what it holds. False when the job
// ends here: the box is gone (the window is going away with the process, so nothing is
// shown), or the address is refused (its box is shown).
bool readAcceptedAddress(const JobPlatform& platform, std::string& nodeAddress) {
    std::u16string typed;
    if (!platform.readNodeAddress(typed)) {
        return false;
    }
    const JudgedAddress judged = judgeTypedNodeAddress(typed);
    switch (judged.verdict) {
        case AddressVerdict::Accepted:
            nodeAddress = judged.address;
            return true;
        case AddressVerdict::Unsafe:
            platform.showJobError(kUnsafeAddressText, kMapJobTitle);
            return false;
        case AddressVerdict::Malformed:
            platform.showJobError(kMalformedAddressText, kMapJobTitle);
            return false;
    }
    return false;
}

}  // namespace

void runMapJob(const JobPlatform& platform) {
    // A look before the deletes: an address that would be refused anyway must not cost
    // the rules that are in place.
    std::string nodeAddress;
    if (!readAcceptedAddress(platform, nodeAddress)) {
        return;
    }

    runDeletePass(platform.runCommand);

    // The box may have changed during the delete pass; this read is the one the adds use.
    if (!readAcceptedAddress(platform, nodeAddress)) {
        return;
    }

    const int failed = runAddPass(nodeAddress, platform.runCommand);
    if (failed != 0) {
        platform.showJobError(addFailureText(failed), kMapJobTitle);
    } else if (platform.readIpHelperState() == ServiceState::NotRunning) {
        platform.showJobWarning(kIpHelperStoppedText, kMapJobTitle);
    } else {
        platform.showJobDone(kMapJobDoneText, kMapJobTitle);
    }
}

void runDeleteJob(const JobPlatform& platform) {
    // A delete of a rule that does not exist fails too; only failures across the board
    // together with missing rights show that the rules are still there.
    const int failed = runDeletePass(platform.runCommand);
    if (failed == kPortCount && !platform.holdsAdministratorRights()) {
        platform.showJobError(kDeleteWithoutRightsText, kDeleteJobTitle);
    } else {
        platform.showJobDone(kDeleteJobDoneText, kDeleteJobTitle);
    }
}
