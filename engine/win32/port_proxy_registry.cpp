#include "engine/win32/port_proxy_registry.h"

#include <windows.h>

#include <string>

namespace {

const wchar_t* const kPortProxyKey = L"SYSTEM\\CurrentControlSet\\Services\\PortProxy\\v4tov4\\tcp";

std::u16string utf16(const wchar_t* text, std::size_t length) {
    return std::u16string(text, text + length);
}

// A REG_SZ value's text: its bytes as UTF-16, cut at the first NUL (the stored terminator,
// when the writer kept one).
std::u16string valueText(const std::vector<BYTE>& data, DWORD size) {
    std::wstring text(size / sizeof(wchar_t), L'\0');
    CopyMemory(&text[0], data.data(), text.size() * sizeof(wchar_t));
    const std::size_t end = text.find(L'\0');
    return utf16(text.c_str(), end == std::wstring::npos ? text.size() : end);
}

}  // namespace

std::vector<PortProxyValue> readPortProxyValues() {
    std::vector<PortProxyValue> values;
    // HKLM\SYSTEM is shared by the 32-bit and the 64-bit view; the 64-bit view is asked
    // for all the same, as that is where netsh keeps the table.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPortProxyKey, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) !=
        ERROR_SUCCESS) {
        return values;
    }
    DWORD count = 0;
    DWORD longestName = 0;
    DWORD largestData = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longestName,
                         &largestData, nullptr, nullptr) == ERROR_SUCCESS) {
        std::wstring name(longestName + 1, L'\0');
        std::vector<BYTE> data(largestData + sizeof(wchar_t));
        for (DWORD i = 0; i < count; ++i) {
            DWORD nameLength = static_cast<DWORD>(name.size());
            DWORD type = REG_NONE;
            DWORD size = static_cast<DWORD>(data.size());
            if (RegEnumValueW(key, i, &name[0], &nameLength, nullptr, &type, data.data(), &size) !=
                ERROR_SUCCESS) {
                continue;  // changed meanwhile, or larger now: that value is left out
            }
            PortProxyValue value;
            value.name = utf16(name.c_str(), nameLength);
            value.isText = type == REG_SZ;
            if (value.isText) {
                value.data = valueText(data, size);
            }
            values.push_back(value);
        }
    }
    RegCloseKey(key);
    return values;
}
