#include "engine/rules_in_force.h"

#include "engine/node_address.h"
#include "engine/port_rules.h"

namespace {

std::u16string ascii16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

bool endsWith(const std::u16string& text, const std::u16string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The connect address of the one rule of this port, when the port has exactly one rule
// and it connects to the same port; false otherwise.
bool singleRuleAddress(const std::vector<PortProxyValue>& values, int portIndex, std::u16string& address) {
    const std::u16string port = ascii16(portText(portIndex));
    int rules = 0;
    for (const PortProxyValue& value : values) {
        if (!value.isText || !endsWith(value.name, u"/" + port)) {
            continue;
        }
        ++rules;
        const std::size_t slash = value.data.rfind(u'/');
        if (slash == std::u16string::npos || value.data.compare(slash + 1, std::u16string::npos, port) != 0) {
            return false;
        }
        address = value.data.substr(0, slash);
    }
    return rules == 1;
}

}  // namespace

std::string addressInForce(const std::vector<PortProxyValue>& values, const std::string& preset) {
    std::u16string common;
    for (int i = 0; i < kPortCount; ++i) {
        std::u16string address;
        if (!singleRuleAddress(values, i, address) || (i > 0 && address != common)) {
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
