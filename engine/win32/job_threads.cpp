#include "engine/win32/job_threads.h"

#include <windows.h>

#include <string>

#include "engine/mapping_jobs.h"
#include "engine/node_address.h"
#include "engine/win32/admin_rights.h"
#include "engine/win32/command_runner.h"
#include "engine/win32/ip_helper_service.h"
#include "engine/win32/job_boxes.h"
#include "engine/win32/node_address_box.h"
#include "engine/win32/port_listeners.h"
#include "engine/win32/port_proxy_registry.h"
#include "engine/win32/table_lock.h"

namespace {

const JobPlatform windowsJobPlatform = {
    takeTable,         releaseTable,        runCommand,    readPortProxyTable, holdsAdministratorRights,
    readIpHelperState, findIpHelperProcess, readListeners, processName,
};

struct QueuedJob {
    QueuedJob* next;
    bool isMap;
    std::string nodeAddress;  // the map job's own copy, accepted at the click
};

// The queue, in click order; the worker sleeps on jobQueued while it is empty. Nothing
// ever waits for the worker: the process may end at any point, in a job or between jobs.
SRWLOCK queueLock = SRWLOCK_INIT;
CONDITION_VARIABLE jobQueued = CONDITION_VARIABLE_INIT;
QueuedJob* firstJob = nullptr;
QueuedJob* lastJob = nullptr;
bool workerStarted = false;

QueuedJob* takeNextJob() {
    AcquireSRWLockExclusive(&queueLock);
    while (firstJob == nullptr) {
        SleepConditionVariableSRW(&jobQueued, &queueLock, INFINITE, 0);
    }
    QueuedJob* job = firstJob;
    firstJob = job->next;
    if (firstJob == nullptr) {
        lastJob = nullptr;
    }
    ReleaseSRWLockExclusive(&queueLock);
    return job;
}

// Runs the jobs one after another; each box goes to a thread of its own, so the next job
// starts while it stands.
DWORD WINAPI workerEntry(LPVOID) {
    for (;;) {
        QueuedJob* job = takeNextJob();
        const JobBox box =
            job->isMap ? runMapJob(job->nodeAddress, windowsJobPlatform) : runDeleteJob(windowsJobPlatform);
        delete job;
        showJobBox(box);
    }
}

// Appends the job and makes the worker with the first one. Should the worker not be made,
// the jobs wait for the next click to try again.
void queueJob(bool isMap, const std::string& nodeAddress) {
    auto* job = new QueuedJob{nullptr, isMap, nodeAddress};
    AcquireSRWLockExclusive(&queueLock);
    if (lastJob == nullptr) {
        firstJob = job;
    } else {
        lastJob->next = job;
    }
    lastJob = job;
    if (!workerStarted) {
        DWORD threadId = 0;
        const HANDLE worker = CreateThread(nullptr, 0, workerEntry, nullptr, 0, &threadId);
        if (worker != nullptr) {
            CloseHandle(worker);
            workerStarted = true;
        }
    }
    ReleaseSRWLockExclusive(&queueLock);
    WakeConditionVariable(&jobQueued);
}

}  // namespace

void startMapJob() {
    std::u16string typed;
    if (!readNodeAddress(typed)) {
        return;  // the box is gone: the window is closing with the process
    }
    const JudgedAddress judged = judgeTypedNodeAddress(typed);
    if (judged.verdict != AddressVerdict::Accepted) {
        showJobBox(refusedAddressBox(judged.verdict));
        return;
    }
    queueJob(true, judged.address);
}

void startDeleteJob() {
    queueJob(false, std::string());
}
