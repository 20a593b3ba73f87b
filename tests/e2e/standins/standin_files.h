// Files that the stand-ins and the driver share in a test folder, and the lock that keeps
// concurrent stand-in processes from interleaving their updates.
#pragma once

#include <windows.h>

#include <string>

// Paths and texts are GBK in every process of the tests, whatever the ANSI code page (the
// driver's literals are GBK), and meet Windows through the wide calls: a folder named
// outside the code page, such as 工具 where it is 1252, keeps its name.
std::wstring wideFromGbk(const std::string& gbk);
// Characters that GBK lacks become '?'.
std::string gbkFromWide(const std::wstring& wide);

// The folder of the running exe, without a trailing backslash.
std::string ownFolder();

// The stand-ins of cmd.exe and netsh.exe stand in the system folder, like the programs
// they replace, and keep their logs and control file in the folder that this
// variable names. A test sets it for the program it starts, whose children inherit it, so
// tests running beside each other in one Wine prefix never share a folder.
extern const char* const kStandinFolderVariable;

// The folder that the variable names, without a trailing backslash; empty when unset.
std::string standinFolder();

// The system folder (GBK), where Windows keeps cmd.exe and netsh.exe.
std::string systemFolder();

std::string currentFolder();

// The process that started this one: its id and its image's file name ("explorer.exe"), as
// the system's process list shows them; 0 and "" when it is not found.
struct ParentProcess {
    DWORD pid = 0;
    std::string image;
};
ParentProcess parentProcess();

// How this process was started, as the stand-ins record it: its startup flags and show
// state (STARTUPINFO's dwFlags and wShowWindow) and its parent's id and image,
// "<flags><TAB><show><TAB><parent id><TAB><parent image>".
std::string startedHow();

// Milliseconds of the performance counter, which every process of the machine shares, so
// the driver can set a stand-in's times against its own.
double clockMs();

// A named mutex per folder, so every process that works in that folder takes the same
// lock. A holder that was killed leaves the mutex abandoned, which still grants it.
HANDLE lockFolder(const std::string& folder);
void unlockFolder(HANDLE lock);

bool readWholeFile(const std::string& path, std::string& text);
bool writeWholeFile(const std::string& path, const std::string& text);
// Appends one line (a line break is added); the caller holds the folder lock.
bool appendLine(const std::string& path, const std::string& line);
bool fileExists(const std::string& path);

// File names inside a test folder.
extern const char* const kNetshLogName;
extern const char* const kNetshControlName;
extern const char* const kNetshHangUsedName;
// The emulated firewall rules, one line per rule (see firewall_rules.h).
extern const char* const kFirewallRulesName;
extern const char* const kCmdRunsName;  // the recording cmd.exe's, which must stay absent
extern const char* const kBrowserLogName;
// Beside each planted program that ran.
extern const char* const kPlantedRunsName;
