// The steps of the map job and the delete job, over the Windows calls they need.
#pragma once

#include <string>

#include "engine/command_passes.h"

// The state of the service that makes the port-proxy rules take effect.
enum class ServiceState { Running, NotRunning, Unknown };

// What a job needs from Windows. The Windows side fills it with the real calls;
// tests fill it with recording stand-ins.
struct JobPlatform {
    CommandRunner runCommand;
    // Reads the node address box's whole text into `address`; false when the box is gone.
    bool (*readNodeAddress)(std::u16string& address);
    // A plain box with one OK button, on the job's own thread, until dismissed.
    void (*showJobDone)(const std::string& text, const std::string& title);
    // The same box with the error icon.
    void (*showJobError)(const std::string& text, const std::string& title);
    // The same box with the warning icon.
    void (*showJobWarning)(const std::string& text, const std::string& title);
    // Whether the process holds administrator rights; true when that cannot be checked.
    bool (*holdsAdministratorRights)();
    // The state of the IP Helper service, read only; Unknown when it cannot be read.
    ServiceState (*readIpHelperState)();
};

// A first look at the node address; then the delete pass; then one more read of the node
// address; then the add pass with that copy, normalised; then the box that says how it
// went. A box that is gone ends the job silently. An address that is refused (one the
// command interpreter would act on, or neither an IPv4 address nor a host name) is never
// put into a command: refused at the first look, the job runs no command at all, so the
// rules in place stay; refused at the second read, no add runs. Either shows its box.
// When every add went through but the IP Helper service is known not to run, the rules
// cannot take effect, and the box warns of that instead of saying done.
void runMapJob(const JobPlatform& platform);

// Delete pass, then the completion box; or, when all ten deletes failed and the process
// lacks administrator rights, a box saying that nothing was deleted.
void runDeleteJob(const JobPlatform& platform);
