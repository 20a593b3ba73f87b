#include "engine/port_holders.h"

#include "engine/job_texts.h"
#include "engine/port_rules.h"

namespace {

// Whether some value is named "<listen address>/<port>" with a listen address of its own.
bool heldByAnotherRule(const std::vector<PortProxyValue>& table, const std::string& port) {
    const std::u16string end = u"/" + std::u16string(port.begin(), port.end());
    for (const PortProxyValue& value : table) {
        const std::u16string& name = value.name;
        if (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0 &&
            name.compare(0, name.size() - end.size(), u"*") != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<HeldPort> findHeldPorts(const std::vector<PortProxyValue>& table,
                                    const std::vector<PortListener>& listeners,
                                    unsigned long ipHelperProcessId, ProcessNameReader processName) {
    std::vector<HeldPort> held;
    for (int i = 0; i < kPortCount; ++i) {
        if (heldByAnotherRule(table, portText(i))) {
            held.push_back({portNumber(i), kOtherRuleHolder});
            continue;
        }
        if (ipHelperProcessId == 0) {
            continue;  // the rules' own listeners cannot be told from others
        }
        for (const PortListener& listener : listeners) {
            if (listener.port == portNumber(i) && listener.processId != ipHelperProcessId) {
                std::string name = processName(listener.processId);
                held.push_back({listener.port, name.empty() ? kUnknownProgramHolder : name});
                break;
            }
        }
    }
    return held;
}
