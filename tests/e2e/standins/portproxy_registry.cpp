#include "portproxy_registry.h"

#include <windows.h>

#include "standin_files.h"

const char* const kPortProxyRegistryKey = "SYSTEM\\CurrentControlSet\\Services\\PortProxy\\v4tov4\\tcp";

namespace {

std::wstring keyPath() {
    return wideFromGbk(kPortProxyRegistryKey);
}

bool setValue(HKEY key, const std::string& name, const std::string& data) {
    const std::wstring wideData = wideFromGbk(data);
    const std::size_t bytes = (wideData.size() + 1) * sizeof(wchar_t);  // with its NUL
    return RegSetValueExW(key, wideFromGbk(name).c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(wideData.c_str()),
                          static_cast<DWORD>(bytes)) == ERROR_SUCCESS;
}

}  // namespace

std::vector<PortProxyRegistryValue> readPortProxyRegistry() {
    std::vector<PortProxyRegistryValue> values;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath().c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return values;
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD nameLength = 512;
        wchar_t data[1024] = {};
        DWORD size = sizeof data - sizeof(wchar_t);  // room for a NUL the value may lack
        DWORD type = REG_NONE;
        const LSTATUS status =
            RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
        if (status == ERROR_NO_MORE_ITEMS) {
            break;
        }
        if (status != ERROR_SUCCESS || type != REG_SZ) {
            continue;
        }
        std::wstring text(data, size / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0') {
            text.pop_back();
        }
        values.push_back({gbkFromWide(std::wstring(name, nameLength)), gbkFromWide(text)});
    }
    RegCloseKey(key);
    return values;
}

bool writePortProxyRegistry(const std::vector<PortProxyRegistryValue>& values) {
    const LSTATUS removed = RegDeleteKeyW(HKEY_LOCAL_MACHINE, keyPath().c_str());
    if (removed != ERROR_SUCCESS && removed != ERROR_FILE_NOT_FOUND) {
        return false;
    }
    if (values.empty()) {
        return true;
    }
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath().c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    bool written = true;
    for (const PortProxyRegistryValue& value : values) {
        written = setValue(key, value.name, value.data) && written;
    }
    RegCloseKey(key);
    return written;
}

int applyPortProxyCommandToRegistry(const PortProxyCommand& command) {
    const std::string name = portProxyRuleNameOf(command);
    HKEY key = nullptr;
    if (command.verb == "add") {
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath().c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &key, nullptr) != ERROR_SUCCESS) {
            return 1;
        }
        const bool set =
            setValue(key, name, portProxyRuleData({command.connectAddress, command.connectPort}));
        RegCloseKey(key);
        return set ? 0 : 1;
    }
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath().c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
        return 1;
    }
    const bool deleted = RegDeleteValueW(key, wideFromGbk(name).c_str()) == ERROR_SUCCESS;
    RegCloseKey(key);
    return deleted ? 0 : 1;
}
