// Reading the port-proxy table from the test prefix's registry, where Windows keeps it.
#include "engine/win32/port_proxy_registry.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "portproxy_registry.h"
#include "registry_snapshot.h"
#include "standin_files.h"

namespace {

const wchar_t* const kKey = L"SYSTEM\\CurrentControlSet\\Services\\PortProxy\\v4tov4\\tcp";

// One value of the key as a test writes it.
struct RawValue {
    std::wstring name;
    DWORD type;
    std::vector<BYTE> data;
};

void deleteKey() {
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kKey);
}

bool writeValues(const std::vector<RawValue>& values) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    bool written = true;
    for (const RawValue& value : values) {
        written = written && RegSetValueExW(key, value.name.c_str(), 0, value.type, value.data.data(),
                                            static_cast<DWORD>(value.data.size())) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return written;
}

// A REG_SZ value's bytes, with or without the terminating NUL.
RawValue text(const std::wstring& name, const std::wstring& data, bool terminated = true) {
    const auto* bytes = reinterpret_cast<const BYTE*>(data.c_str());
    const std::size_t size = (data.size() + (terminated ? 1 : 0)) * sizeof(wchar_t);
    return RawValue{name, REG_SZ, std::vector<BYTE>(bytes, bytes + size)};
}

RawValue number(const std::wstring& name, DWORD number) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&number);
    return RawValue{name, REG_DWORD, std::vector<BYTE>(bytes, bytes + sizeof number)};
}

std::vector<PortProxyValue> sortedByName(std::vector<PortProxyValue> values) {
    std::sort(values.begin(), values.end(),
              [](const PortProxyValue& a, const PortProxyValue& b) { return a.name < b.name; });
    return values;
}

class PortProxyRegistry : public ::testing::Test {
  protected:
    // What stood in the prefix before, put back after.
    void SetUp() override {
        before = keySnapshot(HKEY_LOCAL_MACHINE, kPortProxyRegistryKey);
        deleteKey();
    }
    void TearDown() override {
        EXPECT_TRUE(restoreKeySnapshot(HKEY_LOCAL_MACHINE, kPortProxyRegistryKey, before));
    }
    std::vector<SavedRegistryValue> before;
};

}  // namespace

TEST_F(PortProxyRegistry, NoKeyReadsAsNoValues) {
    EXPECT_TRUE(readPortProxyValues().empty());
}

TEST_F(PortProxyRegistry, ReadsEveryValueWithItsTextOrAsNoText) {
    ASSERT_TRUE(writeValues({
        text(L"*/31400", L"10.0.0.7/31400"),
        text(L"0.0.0.0/31401", L"node-1.example.net/31401", false),  // stored without its NUL
        number(L"*/31402", 0x0A000007),
        RawValue{L"*/31403", REG_EXPAND_SZ, text(L"", L"10.0.0.7/31403").data},
        text(L"*/31404", L"\x8282\x70B9/31404"),  // 节点: the text comes as it is stored
        text(L"*/31405", L""),
    }));
    const std::vector<PortProxyValue> read = sortedByName(readPortProxyValues());
    const std::vector<PortProxyValue> expected = {
        {u"*/31400", true, u"10.0.0.7/31400"},
        {u"*/31402", false, u""},
        {u"*/31403", false, u""},
        {u"*/31404", true, u"\x8282\x70B9/31404"},
        {u"*/31405", true, u""},
        {u"0.0.0.0/31401", true, u"node-1.example.net/31401"},
    };
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_TRUE(read[i].name == expected[i].name) << "value " << i;
        EXPECT_EQ(read[i].isText, expected[i].isText) << "value " << i;
        EXPECT_TRUE(read[i].data == expected[i].data) << "value " << i;
    }
}

TEST_F(PortProxyRegistry, TenRulesInThePrefixGiveTheirAddress) {
    // The whole way from the registry to the box's start text, as the program's start-up takes it.
    std::vector<RawValue> rules;
    for (const PortProxyRegistryValue& rule : portProxyValuesOf(tenRules("10.0.0.7"))) {
        rules.push_back(text(wideFromGbk(rule.name), wideFromGbk(rule.data)));
    }
    ASSERT_TRUE(writeValues(rules));
    EXPECT_EQ(addressInForce(readPortProxyValues(), "192.168.30.10"), "10.0.0.7");
    rules.push_back(number(L"*/31400", 1));  // the same name again: it takes the rule's place
    ASSERT_TRUE(writeValues(rules));
    EXPECT_EQ(addressInForce(readPortProxyValues(), "192.168.30.10"), "192.168.30.10");
}
