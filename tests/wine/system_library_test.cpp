// Loading libraries of Windows while copies of them sit beside this test program, set to load
// native-first (the test command sets WINEDLLOVERRIDES) so that a search that looks there
// takes them. Each copy is the library stand-in, which writes "<its file>.loaded" when loaded.
#include "ui/win32/system_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kSystemNames[] = {"riched20.dll", "riched32.dll"};
// A copy that only exists beside the program, under no system library's name.
const char* const kPlantedOnlyName = "planted_only.dll";

std::string moduleFile(HMODULE module) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    return std::string(path, length < MAX_PATH ? length : 0);
}

std::string besideThisProgram(const char* name) {
    const std::string program = moduleFile(nullptr);
    return program.substr(0, program.rfind('\\') + 1) + name;
}

std::string inSystemFolder(const char* name) {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder, length) + "\\" + name;
}

bool sameFile(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

struct Loaded {
    bool loaded = false;
    std::string file;         // the loaded module's file
    bool plantedRan = false;  // the copy beside the program was loaded
};

// Loads `name` with `load`, sees what came, and frees it again.
Loaded loadWith(HMODULE (*load)(const char*), const char* name) {
    const std::string marker = besideThisProgram(name) + ".loaded";
    DeleteFileA(marker.c_str());
    const HMODULE library = load(name);
    Loaded result;
    result.loaded = library != nullptr;
    result.file = library != nullptr ? moduleFile(library) : "";
    result.plantedRan = GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (library != nullptr) {
        FreeLibrary(library);
    }
    DeleteFileA(marker.c_str());
    return result;
}

HMODULE loadByBareName(const char* name) {
    return LoadLibraryA(name);
}

// What loading by bare name does with the process's library search as it stands.
void expectBareNamesTakeThePlantedCopies() {
    for (const char* name : kSystemNames) {
        const Loaded loaded = loadWith(loadByBareName, name);
        EXPECT_TRUE(loaded.plantedRan) << name << " came from " << loaded.file;
    }
    EXPECT_TRUE(loadWith(loadByBareName, kPlantedOnlyName).plantedRan) << kPlantedOnlyName;
}

}  // namespace

// Without this the other tests would prove nothing: a search that looks beside the program
// takes the planted copies.
TEST(SystemLibrary, ABareNameTakesTheCopyBesideTheProgram) {
    expectBareNamesTakeThePlantedCopies();
}

TEST(SystemLibrary, LoadsWindowsOwnCopyOrNothing) {
    const struct {
        const char* what;
        HMODULE (*load)(const char*);
    } loaders[] = {
        {"loadSystemLibrary", loadSystemLibrary},
        {"loadSystemLibraryByPath", loadSystemLibraryByPath},
    };
    for (const auto& loader : loaders) {
        for (const char* name : kSystemNames) {
            const Loaded loaded = loadWith(loader.load, name);
            EXPECT_TRUE(loaded.loaded) << loader.what << " " << name;
            EXPECT_TRUE(sameFile(loaded.file, inSystemFolder(name)))
                << loader.what << " " << name << " came from " << loaded.file;
            EXPECT_FALSE(loaded.plantedRan) << loader.what << " " << name;
        }
        const Loaded plantedOnly = loadWith(loader.load, kPlantedOnlyName);
        EXPECT_FALSE(plantedOnly.loaded) << loader.what << " loaded " << plantedOnly.file;
        EXPECT_FALSE(plantedOnly.plantedRan) << loader.what;
    }
}

// Run in a process of its own: the limit holds for the rest of the process.
TEST(LibrarySearchLimit, AfterItBareNamesFindTheSystemFolderOnly) {
    expectBareNamesTakeThePlantedCopies();
    limitLibrarySearchToSystemFolder();
    for (const char* name : kSystemNames) {
        const Loaded loaded = loadWith(loadByBareName, name);
        EXPECT_TRUE(sameFile(loaded.file, inSystemFolder(name))) << name << " came from " << loaded.file;
        EXPECT_FALSE(loaded.plantedRan) << name;
    }
    const Loaded plantedOnly = loadWith(loadByBareName, kPlantedOnlyName);
    EXPECT_FALSE(plantedOnly.loaded) << "loaded " << plantedOnly.file;
    EXPECT_FALSE(plantedOnly.plantedRan);
}
