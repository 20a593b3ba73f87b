// Loading libraries of Windows while copies of them sit beside this test program, set to load
// native-first (the test command sets WINEDLLOVERRIDES) so that a search that looks there
// takes them. Each copy is the library stand-in, which writes "<its file>.loaded" when loaded.
// This test program limits nothing at start-up, so the start-up code of its own stack
// protector takes the bcrypt and crypt32 copies; the program's start-up, which sets the limit
// first, is checked end to end (the planted_libraries case).
#include "ui/win32/system_library.h"

#include "app/library_search.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// The rich edit libraries, which the program loads itself, and the crypto libraries, which
// the stack protector's start-up code loads.
const char* const kSystemNames[] = {"riched20.dll", "riched32.dll", "rsaenh.dll",
                                    "cryptsp.dll",  "bcrypt.dll",   "crypt32.dll"};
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

// Every copy planted beside this program: riched32 imports riched20 (and Wine's rsaenh imports
// bcrypt and crypt32), so a load that searches the program's folder for the imports runs
// those copies.
std::vector<const char*> plantedNames() {
    std::vector<const char*> names(std::begin(kSystemNames), std::end(kSystemNames));
    names.push_back(kPlantedOnlyName);
    return names;
}

void deleteMarkers() {
    for (const char* name : plantedNames()) {
        DeleteFileA((besideThisProgram(name) + ".loaded").c_str());
    }
}

struct Loaded {
    bool loaded = false;
    std::string file;        // the loaded module's file
    std::string plantedRan;  // the copies beside the program that were loaded, if any
};

// Loads `name` with `load`, sees what came, and frees it again.
Loaded loadWith(HMODULE (*load)(const char*), const char* name) {
    deleteMarkers();
    const HMODULE library = load(name);
    Loaded result;
    result.loaded = library != nullptr;
    result.file = library != nullptr ? moduleFile(library) : "";
    for (const char* planted : plantedNames()) {
        if (GetFileAttributesA((besideThisProgram(planted) + ".loaded").c_str()) != INVALID_FILE_ATTRIBUTES) {
            result.plantedRan += std::string(result.plantedRan.empty() ? "" : " ") + planted;
        }
    }
    if (library != nullptr) {
        FreeLibrary(library);
    }
    deleteMarkers();
    return result;
}

HMODULE loadByBareName(const char* name) {
    return LoadLibraryA(name);
}

// What loading by bare name does with the process's library search as it stands.
void expectBareNamesTakeThePlantedCopies() {
    for (const char* name : kSystemNames) {
        const Loaded loaded = loadWith(loadByBareName, name);
        EXPECT_NE(loaded.plantedRan.find(name), std::string::npos) << name << " came from " << loaded.file;
    }
    EXPECT_EQ(loadWith(loadByBareName, kPlantedOnlyName).plantedRan, kPlantedOnlyName);
}

}  // namespace

// Without this the other tests would prove nothing: a search that looks beside the program
// takes the planted copies.
TEST(SystemLibrary, ABareNameTakesTheCopyBesideTheProgram) {
    expectBareNamesTakeThePlantedCopies();
}

TEST(SystemLibrary, LoadsWindowsOwnCopyOrNothing) {
    for (const char* name : kSystemNames) {
        const Loaded loaded = loadWith(loadSystemLibrary, name);
        EXPECT_TRUE(loaded.loaded) << name;
        EXPECT_TRUE(sameFile(loaded.file, inSystemFolder(name))) << name << " came from " << loaded.file;
        EXPECT_EQ(loaded.plantedRan, "") << "loading " << name;
    }
    const Loaded plantedOnly = loadWith(loadSystemLibrary, kPlantedOnlyName);
    EXPECT_FALSE(plantedOnly.loaded) << "loaded " << plantedOnly.file;
    EXPECT_EQ(plantedOnly.plantedRan, "");
}

// Run in a process of its own: the limit holds for the rest of the process.
TEST(LibrarySearchLimit, AfterItBareNamesFindTheSystemFolderOnly) {
    expectBareNamesTakeThePlantedCopies();
    limitLibrarySearchToSystemFolder();
    for (const char* name : kSystemNames) {
        const Loaded loaded = loadWith(loadByBareName, name);
        EXPECT_TRUE(sameFile(loaded.file, inSystemFolder(name))) << name << " came from " << loaded.file;
        EXPECT_EQ(loaded.plantedRan, "") << "loading " << name;
    }
    const Loaded plantedOnly = loadWith(loadByBareName, kPlantedOnlyName);
    EXPECT_FALSE(plantedOnly.loaded) << "loaded " << plantedOnly.file;
    EXPECT_EQ(plantedOnly.plantedRan, "");
}

namespace {

// What the limit was made with, recorded.
struct SearchCallsMade {
    std::vector<DWORD> setDefault;        // the flags of each SetDefaultDllDirectories
    std::vector<std::wstring> dllFolder;  // the folder of each SetDllDirectory; "(null)" for null
    BOOL setDefaultAnswers = TRUE;
};
SearchCallsMade made;

BOOL WINAPI recordSetDefault(DWORD flags) {
    made.setDefault.push_back(flags);
    return made.setDefaultAnswers;
}

BOOL WINAPI recordSetDllDirectory(LPCWSTR folder) {
    made.dllFolder.push_back(folder != nullptr ? folder : L"(null)");
    return TRUE;
}

// Windows' own SetDllDirectoryW, the folder it was given recorded.
BOOL WINAPI recordAndSetDllDirectory(LPCWSTR folder) {
    recordSetDllDirectory(folder);
    return SetDllDirectoryW(folder);
}

}  // namespace

TEST(LibrarySearchWithoutUpdate, TheCurrentFolderLeavesTheSearchWhereTheLimitIsMissingOrFails) {
    const struct {
        const char* what;
        bool haveSetDefault;
        BOOL setDefaultAnswers;
        std::size_t setDefaultCalls;
        std::vector<std::wstring> dllFolders;
    } cases[] = {
        {"Windows 8 on, or with the update", true, TRUE, 1, {}},
        {"Vista to 2008 R2 without the update", false, TRUE, 0, {L""}},
        {"the limit refused", true, FALSE, 1, {L""}},
    };
    for (const auto& c : cases) {
        made = SearchCallsMade();
        made.setDefaultAnswers = c.setDefaultAnswers;
        limitLibrarySearch({c.haveSetDefault ? recordSetDefault : nullptr, recordSetDllDirectory});
        ASSERT_EQ(made.setDefault.size(), c.setDefaultCalls) << c.what;
        for (DWORD flags : made.setDefault) {
            EXPECT_EQ(flags, static_cast<DWORD>(LOAD_LIBRARY_SEARCH_SYSTEM32)) << c.what;
        }
        EXPECT_EQ(made.dllFolder, c.dllFolders) << c.what;
    }
}

// Run in a process of its own: the fallback with Windows' own SetDllDirectoryW, as a system
// without SetDefaultDllDirectories runs it. Wine's loader takes an empty DLL folder for none
// and still searches the current folder, and it keeps no difference between an empty folder
// and null, which on Windows puts the current folder back: so the folder given is recorded
// on its way to Windows' call, and what is seen there is the folder the call left (an empty
// one, replacing any other) and that the program's loads still work; that the current
// folder then leaves the search is Windows' documented behaviour.
TEST(LibrarySearchWithoutUpdateForReal, LeavesAnEmptyDllFolderAndTheSystemLibrariesLoad) {
    ASSERT_TRUE(SetDllDirectoryW(L"C:\\"));
    made = SearchCallsMade();
    limitLibrarySearch({nullptr, recordAndSetDllDirectory});
    EXPECT_EQ(made.dllFolder, std::vector<std::wstring>{L""}) << "an empty folder, not null";
    wchar_t folder[MAX_PATH] = L"unchanged";
    EXPECT_EQ(GetDllDirectoryW(MAX_PATH, folder), 0u);
    EXPECT_STREQ(folder, L"");
    for (const char* name : kSystemNames) {
        const Loaded loaded = loadWith(loadSystemLibrary, name);
        EXPECT_TRUE(sameFile(loaded.file, inSystemFolder(name))) << name << " came from " << loaded.file;
        EXPECT_EQ(loaded.plantedRan, "") << "loading " << name;
    }
    // All those systems allow: the program's own folder stays in the search.
    EXPECT_EQ(loadWith(loadByBareName, kPlantedOnlyName).plantedRan, kPlantedOnlyName);
}
