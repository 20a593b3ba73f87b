// What stood in the Wine prefix's registry before a test changed it, put back after: single
// values, and whole keys. The Wine tests and the end-to-end driver both keep the registry
// this way. Paths, names and texts are GBK, as everywhere in the tests.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// One value as it stood: its type and bytes, or that it was not there.
struct SavedRegistryValue {
    HKEY root;
    std::string path;
    std::string name;  // empty: the key's default value
    bool existed = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// Sets a REG_SZ value, creating the key, after recording in `saved` what stood there.
bool setRegistryString(HKEY root, const std::string& path, const std::string& name, const std::string& value,
                       std::vector<SavedRegistryValue>& saved);

// Puts the recorded values back (or removes those that were not there), newest first, and
// empties the record.
void restoreRegistryValues(std::vector<SavedRegistryValue>& saved);

// Every value of a key as it stands; none when there is no key.
std::vector<SavedRegistryValue> keySnapshot(HKEY root, const std::string& path);

// Removes the key, then writes the snapshot's values into it again (none: the key stays
// away). True when every value was written.
bool restoreKeySnapshot(HKEY root, const std::string& path, const std::vector<SavedRegistryValue>& values);
