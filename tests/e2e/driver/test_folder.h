// A fresh folder per case holding the program, the browser stand-in and what the stand-ins
// record. The cmd.exe and netsh.exe stand-ins stand in the prefix's system folder, where
// the program runs them from; the program hands them this folder through its environment.
#pragma once

#include <string>

// Paths are GBK, like every text of the driver (see standin_files.h).
struct TestFolder {
    std::string path;         // runs\<case> beside the driver
    std::string startFolder;  // a folder elsewhere, from which the program is started
    std::string programPath;  // the program's copy inside `path`
};

// Windows form of a path given on the command line: a Unix path goes through drive Z:.
std::string windowsPath(const std::string& path);

// Empties runs\<caseName> and fills it, and names it in this process's environment as the
// stand-ins' folder, so the program started next and its commands inherit it.
bool makeTestFolder(const std::string& caseName, const std::string& programPath, TestFolder& folder);

// The system libraries that a case may plant copies of: the rich edit libraries, which the
// program loads itself, and the crypto libraries, which the stack protector's start-up code
// loads (Windows' crypto provider, the library its functions go through, and the two that
// Wine's provider imports).
extern const char* const kPlantedLibraryNames[6];

// Puts the library stand-in beside the program under each of those names; once loaded,
// a copy writes "<name>.loaded" beside itself.
bool plantLibraries(const TestFolder& folder);

// Makes a folder (GBK path); true when it was made.
bool makeFolder(const std::string& path);

// A file inside the test folder.
std::string folderFile(const TestFolder& folder, const char* name);
