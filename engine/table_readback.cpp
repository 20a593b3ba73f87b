#include "engine/table_readback.h"

#include "engine/port_rules.h"

namespace {

std::u16string ascii16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

char16_t lowerCase(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool equalIgnoringCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerCase(a[i]) != lowerCase(b[i])) {
            return false;
        }
    }
    return true;
}

const PortProxyValue* findValue(const std::vector<PortProxyValue>& table, const std::u16string& name) {
    for (const PortProxyValue& value : table) {
        if (value.name == name) {
            return &value;
        }
    }
    return nullptr;
}

}  // namespace

std::u16string ruleValueName(int portIndex) {
    return u"*/" + ascii16(portText(portIndex));
}

int rulesNotInPlace(const std::vector<PortProxyValue>& table, const std::string& nodeAddress) {
    int missing = 0;
    for (int i = 0; i < kPortCount; ++i) {
        const PortProxyValue* value = findValue(table, ruleValueName(i));
        // Addresses are ASCII, so lower-casing ASCII letters is all a host name needs.
        const std::u16string expected = ascii16(nodeAddress + "/" + portText(i));
        if (value == nullptr || !value->isText || !equalIgnoringCase(value->data, expected)) {
            ++missing;
        }
    }
    return missing;
}

int rulesLeft(const std::vector<PortProxyValue>& table) {
    int left = 0;
    for (int i = 0; i < kPortCount; ++i) {
        if (findValue(table, ruleValueName(i)) != nullptr) {
            ++left;
        }
    }
    return left;
}
