// Reading the port-proxy table from the test prefix's registry, where Windows keeps it.
#include "engine/win32/port_proxy_registry.h"

#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <string>
#include <vector>

#include "portproxy_registry.h"
#include "registry_snapshot.h"
#include "standin_files.h"

// The largest block this program asks for while `watchingAllocations` is set, to show that
// a value's size never sizes a buffer.
namespace {
std::atomic<bool> watchingAllocations{false};
std::atomic<std::size_t> largestAllocation{0};
}  // namespace

void* operator new(std::size_t size) {
    if (watchingAllocations.load() && size > largestAllocation.load()) {
        largestAllocation.store(size);
    }
    void* block = HeapAlloc(GetProcessHeap(), 0, size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void operator delete(void* block) noexcept {
    HeapFree(GetProcessHeap(), 0, block);
}

void operator delete(void* block, std::size_t) noexcept {
    HeapFree(GetProcessHeap(), 0, block);
}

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

TEST_F(PortProxyRegistry, NoKeyReadsAsAnEmptyTable) {
    std::vector<PortProxyValue> table = {{u"*/31400", true, u"10.0.0.7/31400"}};
    EXPECT_TRUE(readPortProxyTable(table));
    EXPECT_TRUE(table.empty());
    EXPECT_TRUE(readPortProxyValues().empty());
}

TEST_F(PortProxyRegistry, AKeyThatCannotBeReadIsNoTable) {
    ASSERT_TRUE(writeValues({text(L"*/31400", L"10.0.0.7/31400")}));
    // Nobody may read the key's values; its owner may still give them back.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, WRITE_DAC, &key), ERROR_SUCCESS);
    PSECURITY_DESCRIPTOR denied = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(D;;KR;;;WD)(A;;KA;;;WD)",
                                                                     SDDL_REVISION_1, &denied, nullptr));
    ASSERT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, denied), ERROR_SUCCESS);
    LocalFree(denied);

    std::vector<PortProxyValue> table;
    const bool read = readPortProxyTable(table);
    const std::vector<PortProxyValue> atStartUp = readPortProxyValues();

    PSECURITY_DESCRIPTOR open = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;KA;;;WD)", SDDL_REVISION_1,
                                                                     &open, nullptr));
    EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, open), ERROR_SUCCESS);
    LocalFree(open);
    RegCloseKey(key);

    EXPECT_FALSE(read);
    EXPECT_TRUE(atStartUp.empty());
}

TEST_F(PortProxyRegistry, AValueLargerThanARuleIsListedAsNoTextWithoutAllocatingItsSize) {
    const std::wstring huge(512 * 1024, L'1');  // 1 MiB of text
    const std::wstring largest(511, L'2');      // 1,024 bytes with its NUL: what a rule may hold
    ASSERT_TRUE(writeValues({
        text(L"*/31400", L"10.0.0.7/31400"),
        text(L"*/31401", huge),
        text(L"*/31402", largest),
        text(L"*/31403", largest + L"3"),
        text(L"*/31404", L"10.0.0.7/31404"),
    }));
    std::vector<PortProxyValue> table;
    largestAllocation.store(0);
    watchingAllocations.store(true);
    const bool read = readPortProxyTable(table);
    watchingAllocations.store(false);
    EXPECT_TRUE(read);
    EXPECT_LE(largestAllocation.load(), 16u * 1024u);

    const std::vector<PortProxyValue> sorted = sortedByName(table);
    ASSERT_EQ(sorted.size(), 5u);
    const std::u16string largestText(511, u'2');
    const PortProxyValue expected[] = {
        {u"*/31400", true, u"10.0.0.7/31400"}, {u"*/31401", false, u""},
        {u"*/31402", true, largestText},       {u"*/31403", false, u""},
        {u"*/31404", true, u"10.0.0.7/31404"},
    };
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        EXPECT_TRUE(sorted[i].name == expected[i].name) << "value " << i;
        EXPECT_EQ(sorted[i].isText, expected[i].isText) << "value " << i;
        EXPECT_TRUE(sorted[i].data == expected[i].data) << "value " << i;
    }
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
