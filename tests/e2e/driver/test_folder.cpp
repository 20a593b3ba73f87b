#include "test_folder.h"

#include <windows.h>

#include "checks.h"
#include "standin_files.h"

namespace {

void removeTree(const std::string& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wideFromGbk(path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = gbkFromWide(found.cFileName);
            if (name == "." || name == "..") {
                continue;
            }
            const std::string child = path + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(child);
            } else {
                SetFileAttributesW(wideFromGbk(child).c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(wideFromGbk(child).c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(wideFromGbk(path).c_str());
}

bool copyInto(const std::string& from, const std::string& to) {
    return check(CopyFileW(wideFromGbk(from).c_str(), wideFromGbk(to).c_str(), FALSE) != 0,
                 "cannot copy %s to %s (error %lu)", from.c_str(), to.c_str(), GetLastError());
}

}  // namespace

const char* const kPlantedLibraryNames[6] = {"riched20.dll", "riched32.dll", "rsaenh.dll",
                                             "cryptsp.dll",  "bcrypt.dll",   "crypt32.dll"};

std::string windowsPath(const std::string& path) {
    if (path.empty() || path[0] != '/') {
        return path;
    }
    std::string converted = "Z:" + path;
    for (char& c : converted) {
        if (c == '/') {
            c = '\\';
        }
    }
    return converted;
}

bool makeFolder(const std::string& path) {
    return CreateDirectoryW(wideFromGbk(path).c_str(), nullptr) != 0;
}

bool makeTestFolder(const std::string& caseName, const std::string& programPath, TestFolder& folder) {
    const std::string here = ownFolder();
    const std::string runs = here + "\\runs";
    makeFolder(runs);
    folder.path = runs + "\\" + caseName;
    removeTree(folder.path);
    if (!check(makeFolder(folder.path), "cannot make %s", folder.path.c_str())) {
        return false;
    }
    folder.startFolder = folder.path + "\\elsewhere";
    makeFolder(folder.startFolder);
    folder.programPath = folder.path + "\\VeskPortMapper.exe";

    bool ok = copyInto(windowsPath(programPath), folder.programPath);
    ok = copyInto(here + "\\browser_standin.exe", folder.path + "\\browser_standin.exe") && ok;
    ok = check(SetEnvironmentVariableW(wideFromGbk(kStandinFolderVariable).c_str(),
                                       wideFromGbk(folder.path).c_str()) != 0,
               "cannot name %s as the stand-ins' folder", folder.path.c_str()) &&
         ok;
    return ok;
}

bool plantLibraries(const TestFolder& folder) {
    bool ok = true;
    for (const char* name : kPlantedLibraryNames) {
        ok = copyInto(ownFolder() + "\\library_standin.dll", folderFile(folder, name)) && ok;
    }
    return ok;
}

std::string folderFile(const TestFolder& folder, const char* name) {
    return folder.path + "\\" + name;
}
