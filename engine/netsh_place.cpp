#include "engine/netsh_place.h"

bool netshPlace(const wchar_t* folder, unsigned returned, unsigned capacity, wchar_t* application) {
    if (returned == 0 || returned >= capacity) {
        return false;
    }
    // A folder at the root of a drive ("C:\") already ends with its separator.
    const wchar_t* const name = folder[returned - 1] == L'\\' ? L"netsh.exe" : L"\\netsh.exe";
    unsigned nameLength = 0;
    while (name[nameLength] != L'\0') {
        ++nameLength;
    }
    if (returned + nameLength >= capacity) {
        return false;
    }
    for (unsigned i = 0; i < returned; ++i) {
        application[i] = folder[i];
    }
    for (unsigned i = 0; i <= nameLength; ++i) {
        application[returned + i] = name[i];
    }
    return true;
}
