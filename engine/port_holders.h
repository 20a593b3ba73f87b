// What keeps a port of the ten from reaching the node although its rule is in place: another
// rule of the port-proxy table for the same port with a listen address of its own, or a
// program of its own listening on it.
#pragma once

#include <string>
#include <vector>

#include "engine/rules_in_force.h"

// A listening TCP socket, IPv4 or IPv6, and the process that owns it (0 where Windows
// cannot say, as under Wine).
struct PortListener {
    int port;
    unsigned long processId;
};

// One port of the ten that something else holds; `holder` names it (GBK).
struct HeldPort {
    int port;
    std::string holder;
};

// The process's image file name (GBK, "someprogram.exe"); empty when it cannot be read.
using ProcessNameReader = std::string (*)(unsigned long processId);

// The ports 31400..31409 that are held, each once, in ascending order. Another rule for the
// port (a value named "<listen address>/<port>" whose listen address is not "*") comes first,
// named "另一条端口映射规则". Else a listener of another process than the IP Helper
// service's, named by `processName` or "未知程序"; the service's own listeners are the rules
// at work. With `ipHelperProcessId` 0 (the service not found, stopped, or without a process)
// no listener counts, so a healthy table is never reported as held.
std::vector<HeldPort> findHeldPorts(const std::vector<PortProxyValue>& table,
                                    const std::vector<PortListener>& listeners,
                                    unsigned long ipHelperProcessId, ProcessNameReader processName);
