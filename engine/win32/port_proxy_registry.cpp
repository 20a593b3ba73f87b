#include "engine/win32/port_proxy_registry.h"

#include <windows.h>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide text is UTF-16");

namespace {

const wchar_t* const kPortProxyKey = L"SYSTEM\\CurrentControlSet\\Services\\PortProxy\\v4tov4\\tcp";

// A rule's name is "<listen address>/<port>" and its data "<connect address>/<port>", with
// host names of at most 255 characters: these fit with room to spare.
const DWORD kNameCapacity = 512;
const DWORD kDataCapacity = 1024;

// A REG_SZ value's text, cut at the first NUL (the stored terminator, when the writer kept one).
std::u16string valueText(const wchar_t* data, DWORD size) {
    const std::size_t length = size / sizeof(wchar_t);
    std::size_t end = 0;
    while (end < length && data[end] != L'\0') {
        ++end;
    }
    return std::u16string(reinterpret_cast<const char16_t*>(data), end);
}

}  // namespace

bool readPortProxyTable(std::vector<PortProxyValue>& table) {
    table.clear();
    // HKLM\SYSTEM is shared by the 32-bit and the 64-bit view; the 64-bit view is asked
    // for all the same, as that is where netsh keeps the table.
    HKEY key = nullptr;
    const LONG opened =
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPortProxyKey, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key);
    if (opened != ERROR_SUCCESS) {
        return opened == ERROR_FILE_NOT_FOUND;
    }
    wchar_t name[kNameCapacity];
    wchar_t data[kDataCapacity / sizeof(wchar_t)];
    LONG result = ERROR_SUCCESS;
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = kNameCapacity;
        DWORD type = REG_NONE;
        DWORD size = kDataCapacity;
        result =
            RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
        if (result == ERROR_MORE_DATA) {
            // Larger than a rule: listed by its name alone, as no text; a name too long for
            // any rule is left out.
            type = REG_NONE;
            nameLength = kNameCapacity;
            result = RegEnumValueW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr);
            if (result == ERROR_MORE_DATA) {
                continue;
            }
        }
        if (result != ERROR_SUCCESS) {
            break;
        }
        const bool isText = type == REG_SZ;
        table.push_back(PortProxyValue{std::u16string(reinterpret_cast<const char16_t*>(name), nameLength),
                                       isText, valueText(data, isText ? size : 0)});
    }
    RegCloseKey(key);
    return result == ERROR_NO_MORE_ITEMS;
}

std::vector<PortProxyValue> readPortProxyValues() {
    std::vector<PortProxyValue> table;
    if (!readPortProxyTable(table)) {
        table.clear();
    }
    return table;
}
