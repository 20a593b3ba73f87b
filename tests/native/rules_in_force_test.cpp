#include "engine/rules_in_force.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const kPreset = "192.168.30.10";

std::u16string u16(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

PortProxyValue rule(const std::string& listen, const std::string& connect) {
    return PortProxyValue{u16(listen), true, u16(connect)};
}

// The ten rules as the map job leaves them: any listen address, port 3140i to address/3140i.
std::vector<PortProxyValue> tenRules(const std::string& address, const std::string& listenAddress = "*") {
    std::vector<PortProxyValue> values;
    for (int i = 0; i < 10; ++i) {
        const std::string port = "3140" + std::to_string(i);
        const std::string listen = listenAddress + "/";
        const std::string connect = address + "/";
        values.push_back(rule(listen + port, connect + port));
    }
    return values;
}

std::vector<PortProxyValue> with(std::vector<PortProxyValue> values, const PortProxyValue& extra) {
    values.push_back(extra);
    return values;
}

std::vector<PortProxyValue> reversed(std::vector<PortProxyValue> values) {
    std::reverse(values.begin(), values.end());
    return values;
}

std::vector<PortProxyValue> without(std::vector<PortProxyValue> values, std::size_t index) {
    values.erase(values.begin() + static_cast<long>(index));
    return values;
}

std::vector<PortProxyValue> changed(std::vector<PortProxyValue> values, std::size_t index,
                                    const std::string& data) {
    values[index].data = u16(data);
    return values;
}

struct TableCase {
    const char* what;
    std::vector<PortProxyValue> values;
    std::string startAddress;
};

}  // namespace

TEST(RulesInForce, TheBoxStartsWithTheAddressOnlyWhenTheTenRulesAgree) {
    PortProxyValue notText = rule("*/31403", "10.0.0.8/31403");
    notText.isText = false;
    PortProxyValue notTextOnly = notText;
    notTextOnly.data.clear();
    const TableCase cases[] = {
        {"ten rules", tenRules("10.0.0.7"), "10.0.0.7"},
        {"ten rules to a host name", tenRules("node-1.example.net"), "node-1.example.net"},
        // Rules of another listen address are someone else's, never the tool's.
        {"ten rules of listen address 0.0.0.0", tenRules("10.0.0.7", "0.0.0.0"), kPreset},
        {"another listen address's rule beside the ten",
         with(tenRules("10.0.0.7"), rule("0.0.0.0/31405", "10.0.0.9/31405")), "10.0.0.7"},
        {"another listen address's rule in place of one",
         with(without(tenRules("10.0.0.7"), 5), rule("0.0.0.0/31405", "10.0.0.7/31405")), kPreset},
        {"ten rules in another order", reversed(tenRules("10.0.0.7")), "10.0.0.7"},
        {"rules of other ports beside them", with(tenRules("10.0.0.7"), rule("*/8080", "10.0.0.8/80")),
         "10.0.0.7"},
        {"a port that merely ends in a listen port",
         with(tenRules("10.0.0.7"), rule("*/131400", "10.0.0.8/131400")), "10.0.0.7"},
        {"a value that is no text doubles nothing", with(tenRules("10.0.0.7"), notText), "10.0.0.7"},
        {"no table", {}, kPreset},
        {"a rule missing", without(tenRules("10.0.0.7"), 4), kPreset},
        {"a rule that is no text", with(without(tenRules("10.0.0.7"), 3), notTextOnly), kPreset},
        {"two addresses", changed(tenRules("10.0.0.7"), 9, "10.0.0.8/31409"), kPreset},
        {"another connect port", changed(tenRules("10.0.0.7"), 2, "10.0.0.7/31403"), kPreset},
        {"no connect port", changed(tenRules("10.0.0.7"), 2, "10.0.0.7"), kPreset},
        {"loopback", tenRules("127.0.0.1"), kPreset},
        {"leading zeros", tenRules("010.001.002.003"), kPreset},
        {"unsafe address", tenRules("10.0.0.7&calc"), kPreset},
        {"empty address", tenRules(""), kPreset},
        // As it stands: a text that only the box's normalising would accept is refused.
        {"blank before the address", tenRules(" 10.0.0.7"), kPreset},
    };
    for (const TableCase& c : cases) {
        EXPECT_EQ(addressInForce(c.values, kPreset), c.startAddress) << c.what;
    }
}

TEST(RulesInForce, FullWidthAddressIsTakenAsItStandsAndRefused) {
    std::vector<PortProxyValue> values;
    for (int i = 0; i < 10; ++i) {
        const std::u16string port = u"3140" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        values.push_back(PortProxyValue{u"*/" + port, true, u"１０.0.0.7/" + port});
    }
    EXPECT_EQ(addressInForce(values, kPreset), kPreset);
}
