#include "engine/mapping_jobs.h"

#include "engine/job_texts.h"
#include "engine/port_rules.h"

void runMapJob(const JobPlatform& platform) {
    runDeletePass(platform.runCommand);

    std::string nodeAddress;
    if (!platform.readNodeAddress(nodeAddress)) {
        return;  // the window is going away with the process
    }
    if (!isSafeNodeAddress(nodeAddress, platform.isLeadByte)) {
        platform.showJobError(kUnsafeAddressText, kMapJobTitle);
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
