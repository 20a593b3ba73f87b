// Jobs started at the same time on threads of their own, as two copies of the program may
// run them: the table lock that the platform gives keeps each job's commands together, from
// its first command to its read-back, and every job still ends with its own box. Under
// ThreadSanitizer this also shows the engine shares nothing unguarded.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/firewall_rule.h"
#include "engine/job_texts.h"
#include "engine/mapping_jobs.h"
#include "engine/port_rules.h"

namespace {

// What the jobs did, shared by all job threads: the commands in the order they ran, each
// with the job that ran it, and the table lock as a real mutex.
struct JobLog {
    std::mutex table;
    std::mutex lock;
    std::vector<std::pair<int, std::string>> commands;
    int readBacks = 0;
};

JobLog* jobLog = nullptr;
thread_local int jobNumber = -1;

void takeTable() {
    jobLog->table.lock();
}

void releaseTable() {
    jobLog->table.unlock();
}

bool recordCommand(const std::string& command) {
    std::lock_guard<std::mutex> guard(jobLog->lock);
    jobLog->commands.emplace_back(jobNumber, command);
    return true;
}

bool readTable(std::vector<PortProxyValue>&) {
    std::lock_guard<std::mutex> guard(jobLog->lock);
    ++jobLog->readBacks;
    return false;  // judged from the exit codes
}

bool holdsRights() {
    return true;
}

ServiceState ipHelperRunning() {
    return ServiceState::Running;
}

unsigned long noIpHelperProcess() {
    return 0;
}

std::vector<PortListener> noListeners() {
    return {};
}

std::string noName(unsigned long) {
    return std::string();
}

const JobPlatform kLockingPlatform = {takeTable,         releaseTable, recordCommand,
                                      readTable,         holdsRights,  ipHelperRunning,
                                      noIpHelperProcess, noListeners,  noName};

std::string address(int job) {
    return "10.0.0." + std::to_string(job + 1);
}

}  // namespace

TEST(ConcurrentJobs, EachJobsCommandsRunTogetherAndEveryJobEndsWithItsBox) {
    JobLog shared;
    jobLog = &shared;
    constexpr int kJobs = 12;
    std::map<int, JobBox> boxes;
    std::mutex boxesLock;
    std::vector<std::thread> threads;
    for (int job = 0; job < kJobs; ++job) {
        threads.emplace_back([job, &boxes, &boxesLock] {
            jobNumber = job;
            const JobBox box =
                job % 3 == 2 ? runDeleteJob(kLockingPlatform) : runMapJob(address(job), kLockingPlatform);
            std::lock_guard<std::mutex> guard(boxesLock);
            boxes[job] = box;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    ASSERT_EQ(boxes.size(), static_cast<std::size_t>(kJobs));
    EXPECT_EQ(shared.readBacks, kJobs);
    std::map<int, std::vector<std::string>> perJob;
    std::vector<int> order;
    for (const auto& [job, command] : shared.commands) {
        if (order.empty() || order.back() != job) {
            order.push_back(job);
        }
        perJob[job].push_back(command);
    }
    EXPECT_EQ(order.size(), static_cast<std::size_t>(kJobs)) << "the commands of two jobs interleaved";
    for (int job = 0; job < kJobs; ++job) {
        const bool deleteJob = job % 3 == 2;
        EXPECT_EQ(boxes[job].title, deleteJob ? kDeleteJobTitle : kMapJobTitle);
        std::vector<std::string> expected;
        for (int i = 0; i < kPortCount; ++i) {
            expected.push_back(buildDeleteCommand(i));
        }
        for (int i = 0; !deleteJob && i < kPortCount; ++i) {
            expected.push_back(buildAddCommand(i, address(job)));
        }
        expected.push_back(buildFirewallDeleteCommand());
        if (!deleteJob) {
            expected.push_back(buildFirewallAddCommand());
        }
        EXPECT_EQ(perJob[job], expected) << "job " << job;
    }

    jobLog = nullptr;
}
