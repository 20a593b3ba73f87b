#include "engine/rules_in_force.h"

#include "engine/node_address.h"
#include "engine/port_rules.h"
#include "engine/table_readback.h"

namespace {

std::u16string ascii16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// The connect address of the tool's rule of this port ("*/<port>"), when there is one and
// it connects to the same port; false otherwise. Rules of other listen addresses are
// someone else's.
bool toolRuleAddress(const std::vector<PortProxyValue>& values, int portIndex, std::u16string& address) {
    const std::u16string name = ruleValueName(portIndex);
    const std::u16string port = ascii16(portText(portIndex));
    for (const PortProxyValue& value : values) {
        if (value.name != name) {
            continue;
        }
        const std::size_t slash = value.data.rfind(u'/');
        if (!value.isText || slash == std::u16string::npos ||
            value.data.compare(slash + 1, std::u16string::npos, port) != 0) {
            return false;
        }
        address = value.data.substr(0, slash);
        return true;
    }
    return false;
}

}  // namespace

std::string addressInForce(const std::vector<PortProxyValue>& values, const std::string& preset) {
    std::u16string common;
    for (int i = 0; i < kPortCount; ++i) {
        std::u16string address;
        if (!toolRuleAddress(values, i, address) || (i > 0 && address != common)) {
            return preset;
        }
        common = address;
    }
    if (judgeNodeAddress(common) != AddressVerdict::Accepted) {
        return preset;
    }
    // An accepted address is ASCII through and through.
    return std::string(common.begin(), common.end());
}
