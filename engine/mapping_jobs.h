// The steps of the map job and the delete job, over the Windows calls they need, and the
// one box that says how each went.
#pragma once

#include <string>
#include <vector>

#include "engine/command_passes.h"
#include "engine/node_address.h"
#include "engine/port_holders.h"
#include "engine/rules_in_force.h"

// The state of the service that makes the port-proxy rules take effect.
enum class ServiceState { Running, NotRunning, Unknown };

enum class BoxIcon { None, Error, Warning };

// The box that ends a job: one OK button, this icon, text and title (GBK).
struct JobBox {
    BoxIcon icon = BoxIcon::None;
    std::string text;
    std::string title;
};

// What a job needs from Windows. The Windows side fills it with the real calls; tests fill
// it with recording stand-ins.
struct JobPlatform {
    // Keeps every other job, of this copy of the program or another, away from the
    // port-proxy table until releaseTable: taken before the first command.
    void (*takeTable)();
    // Called once per job, right after the table has been read back.
    void (*releaseTable)();
    CommandRunner runCommand;
    // The values of the port-proxy table's key; a missing key is an empty table. False when
    // the table cannot be read for another reason.
    bool (*readPortProxyTable)(std::vector<PortProxyValue>& table);
    // Whether the process holds administrator rights; true when that cannot be checked.
    bool (*holdsAdministratorRights)();
    // The state of the IP Helper service, read only; Unknown when it cannot be read.
    ServiceState (*readIpHelperState)();
    // The IP Helper service's process; 0 when it is missing, stopped or has none.
    unsigned long (*findIpHelperProcess)();
    // Every listening TCP socket, IPv4 and IPv6, with its owner; none when unreadable.
    std::vector<PortListener> (*readListeners)();
    ProcessNameReader processName;
};

// The map job for an address accepted at the click (normalised ASCII): under the table,
// the delete pass, the add pass, then the firewall rule deleted and added again (both
// always run), then the ten rules read back; then the box. The first that applies:
// rules not in place (N counted from the table, or from the failed adds where the table
// cannot be read), ports held by others, the IP Helper service known not to run, the
// firewall rule not added, done.
JobBox runMapJob(const std::string& nodeAddress, const JobPlatform& platform);

// The delete job: under the table, the delete pass and the firewall rule's delete, then
// the ten rules read back. Done when none is left; the rights box when all ten are left and
// the process lacks administrator rights; otherwise the box that counts those left. Where
// the table cannot be read, judged from the deletes' exit codes.
JobBox runDeleteJob(const JobPlatform& platform);

// The map job's box for an address refused at the click; no job runs for it.
JobBox refusedAddressBox(AddressVerdict verdict);
