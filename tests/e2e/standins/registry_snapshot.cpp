/*
 * Records and restores registry values through the wide registry calls, converting every GBK path,
 * name and text on the way in and out. setRegistryString pushes the earlier state of a value into
 * a record that the caller holds, then writes the new text. restoreRegistryValues replays that
 * record backwards. keySnapshot and restoreKeySnapshot do the same for all values of one key at
 * once. The anonymous writeValue is the one place that creates a key and sets a value, and the set
 * and both restores share it.
 */
#include "registry_snapshot.h"

#include "standin_files.h"

namespace {

// Opens the key for setting and creates it when absent, so a restore can bring back a key that a
// test or restoreKeySnapshot removed. An empty name is passed as null, which the registry takes as
// the key's default value. Returns false when the key cannot be opened or the write fails.
bool writeValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                const std::vector<BYTE>& data) {
    HKEY key;
    if (RegCreateKeyExW(root, wideFromGbk(path).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const std::wstring wideName = wideFromGbk(name);
    const bool written = RegSetValueExW(key, name.empty() ? nullptr : wideName.c_str(), 0, type, data.data(),
                                        static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

}  // namespace

bool setRegistryString(HKEY root, const std::string& path, const std::string& name, const std::string& value,
                       std::vector<SavedRegistryValue>& saved) {
    // Starts as "did not exist", so a missing key or value is recorded as absent and its restore
    // deletes the value instead of writing it.
    SavedRegistryValue previous{root, path, name, false, REG_NONE, {}};
    HKEY key;
    if (RegOpenKeyExW(root, wideFromGbk(path).c_str(), 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        const std::wstring wideName = wideFromGbk(name);
        const wchar_t* const valueName = name.empty() ? nullptr : wideName.c_str();
        DWORD size = 0;
        // The first query passes no buffer and only learns the size. The second fills a buffer of
        // that size, and the size it reports back trims the buffer.
        if (RegQueryValueExW(key, valueName, nullptr, &previous.type, nullptr, &size) == ERROR_SUCCESS) {
            previous.data.resize(size);
            previous.existed = RegQueryValueExW(key, valueName, nullptr, &previous.type, previous.data.data(),
                                                &size) == ERROR_SUCCESS;
            previous.data.resize(size);
        }
        RegCloseKey(key);
    }
    // Pushed before the write, so a restore puts the old state back whether or not the write
    // succeeds.
    saved.push_back(previous);
    const std::wstring text = wideFromGbk(value);
    const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
    // REG_SZ data is the UTF-16 text with its terminating null: "ab" gives (2 + 1) * 2 = 6 bytes.
    return writeValue(root, path, name, REG_SZ,
                      std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t)));
}

void restoreRegistryValues(std::vector<SavedRegistryValue>& saved) {
    // Newest first: if one value was set twice, its first record holds the state from before the
    // test, and replaying that one last leaves the original.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        if (it->existed) {
            writeValue(it->root, it->path, it->name, it->type, it->data);
            continue;
        }
        HKEY key;
        if (RegOpenKeyExW(it->root, wideFromGbk(it->path).c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            const std::wstring wideName = wideFromGbk(it->name);
            RegDeleteValueW(key, it->name.empty() ? nullptr : wideName.c_str());
            RegCloseKey(key);
        }
    }
    saved.clear();
}

std::vector<SavedRegistryValue> keySnapshot(HKEY root, const std::string& path) {
    std::vector<SavedRegistryValue> values;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, wideFromGbk(path).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return values;
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        // Reset on every pass because RegEnumValueW overwrites both lengths with what it returned.
        DWORD nameLength = 512;
        BYTE data[4096];
        DWORD size = sizeof data;
        DWORD type = REG_NONE;
        // Stops at the first index that does not succeed, which at the end of the values is
        // ERROR_NO_MORE_ITEMS.
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) {
            break;
        }
        // nameLength comes back without the terminating null, so the name holds exactly its
        // characters.
        values.push_back({root, path, gbkFromWide(std::wstring(name, nameLength)), true, type,
                          std::vector<BYTE>(data, data + size)});
    }
    RegCloseKey(key);
    return values;
}

bool restoreKeySnapshot(HKEY root, const std::string& path, const std::vector<SavedRegistryValue>& values) {
    // Deleting first drops values that appeared after the snapshot; writeValue then recreates the
    // key for each saved value.
    RegDeleteKeyW(root, wideFromGbk(path).c_str());
    bool written = true;
    for (const SavedRegistryValue& value : values) {
        // The write is called before the &&, so one failed write does not skip the remaining
        // values.
        written = writeValue(root, path, value.name, value.type, value.data) && written;
    }
    return written;
}
