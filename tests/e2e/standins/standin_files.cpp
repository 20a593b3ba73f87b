#include "standin_files.h"

#include <tlhelp32.h>

// Bare names; callers join each to a folder with a backslash.
const char* const kNetshLogName = "netsh_log.txt";
const char* const kNetshControlName = "netsh_control.txt";
const char* const kNetshHangUsedName = "netsh_hang_used.txt";
const char* const kFirewallRulesName = "firewall_rules.txt";
const char* const kCmdRunsName = "cmd_runs.txt";
const char* const kBrowserLogName = "browser_log.txt";
const char* const kPlantedRunsName = "planted_runs.txt";
const char* const kStandinFolderVariable = "VESK_STANDIN_FOLDER";

std::wstring wideFromGbk(const std::string& gbk) {
    // Code page 936 is GBK. The first call measures the converted length, and the second fills a
    // string of exactly that size. Empty input gives length 0 and an empty string.
    const int length = MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), &wide[0], length);
    return wide;
}

std::string gbkFromWide(const std::wstring& wide) {
    // The same measure-then-fill as wideFromGbk, in the other direction.
    const int length =
        WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string gbk(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), &gbk[0], length, nullptr,
                        nullptr);
    return gbk;
}

std::string ownFolder() {
    wchar_t path[MAX_PATH * 2] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    // length counts the characters written, so no trailing nulls reach the string.
    std::string folder = gbkFromWide(std::wstring(path, length));
    const std::size_t slash = folder.find_last_of("\\/");
    // Cut at the last slash of either kind; a path with none gives the current folder ".".
    return slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
}

std::string standinFolder() {
    wchar_t value[MAX_PATH * 2] = {};
    const DWORD length =
        GetEnvironmentVariableW(wideFromGbk(kStandinFolderVariable).c_str(), value, MAX_PATH * 2);
    // 0 means unset or empty. A result of the buffer size or more is the size a value that did not
    // fit would need, so such a value counts as unset too.
    if (length == 0 || length >= MAX_PATH * 2) {
        return "";
    }
    std::string folder = gbkFromWide(std::wstring(value, length));
    // Trailing slashes are dropped so callers can append "\\" and a file name without doubling the
    // separator.
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
        folder.pop_back();
    }
    return folder;
}

std::string systemFolder() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // Empty when the call fails or the path would not fit in MAX_PATH.
    return length > 0 && length < MAX_PATH ? gbkFromWide(std::wstring(folder, length)) : std::string();
}

std::string currentFolder() {
    wchar_t path[MAX_PATH * 2] = {};
    const DWORD length = GetCurrentDirectoryW(MAX_PATH * 2, path);
    return gbkFromWide(std::wstring(path, length));
}

ParentProcess parentProcess() {
    ParentProcess parent;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return parent;
    }
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof entry;
    const DWORD own = GetCurrentProcessId();
    // The first walk finds this process's own entry to learn its parent id; the second looks that
    // id up. A parent that has already exited leaves pid set and image empty.
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == own) {
            parent.pid = entry.th32ParentProcessID;
        }
    }
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && parent.pid != 0;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == parent.pid) {
            parent.image = gbkFromWide(entry.szExeFile);
            // Keeps only the file name after the last backslash, in case the entry holds a path.
            const std::size_t slash = parent.image.find_last_of('\\');
            if (slash != std::string::npos) {
                parent.image.erase(0, slash + 1);
            }
        }
    }
    CloseHandle(snapshot);
    return parent;
}

std::string startedHow() {
    STARTUPINFOW own;
    GetStartupInfoW(&own);
    const ParentProcess parent = parentProcess();
    // For example, "1\t0\t1234\texplorer.exe" for a process started with STARTF_USESHOWWINDOW and
    // SW_HIDE by process 1234.
    return std::to_string(own.dwFlags) + "\t" + std::to_string(own.wShowWindow) + "\t" +
           std::to_string(parent.pid) + "\t" + parent.image;
}

double clockMs() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    // Ticks times 1000 over ticks per second: 15000000 ticks at 10000000 per second is 1500 ms,
    // with fractions kept by the double.
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

HANDLE lockFolder(const std::string& folder) {
    // Mutex names may not hold backslashes; the folder's own characters make it unique.
    std::string name = "VeskE2E-";
    for (char c : folder) {
        if (c == '\\' || c == '/' || c == ':') {
            c = '_';
        } else if (c >= 'A' && c <= 'Z') {
            // Only ASCII letters are folded, so "C:\Tests" and "c:/tests" both give
            // "VeskE2E-c__tests".
            c = static_cast<char>(c - 'A' + 'a');  // the same folder in any spelling
        }
        name += c;
    }
    // FALSE means creating the mutex does not take it; the wait below does. When no mutex can be
    // made, null is returned and the caller goes on without a lock, which unlockFolder accepts.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, wideFromGbk(name).c_str());
    if (mutex != nullptr) {
        WaitForSingleObject(mutex, INFINITE);
    }
    return mutex;
}

void unlockFolder(HANDLE lock) {
    if (lock != nullptr) {
        ReleaseMutex(lock);
        CloseHandle(lock);
    }
}

bool readWholeFile(const std::string& path, std::string& text) {
    text.clear();
    HANDLE file = CreateFileW(wideFromGbk(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    char buffer[4096];
    DWORD got = 0;
    // Ends when ReadFile fails or reads 0 bytes at end of file. text keeps what was read, and true
    // is returned whenever the file opened.
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        text.append(buffer, got);
    }
    CloseHandle(file);
    return true;
}

bool writeWholeFile(const std::string& path, const std::string& text) {
    // CREATE_ALWAYS truncates an existing file, so afterwards it holds exactly text.
    HANDLE file = CreateFileW(wideFromGbk(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    // A short write counts as a failure.
    return ok && written == text.size();
}

bool appendLine(const std::string& path, const std::string& line) {
    HANDLE file =
        CreateFileW(wideFromGbk(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const std::string text = line + "\n";
    DWORD written = 0;
    const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == text.size();
}

bool fileExists(const std::string& path) {
    // True for folders as well as files.
    return GetFileAttributesW(wideFromGbk(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}
