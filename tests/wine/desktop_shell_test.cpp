// Opening a page through the desktop shell and directly, for real under Wine: the browser
// stand-in, registered in HKCR (which Wine's shell reads) for a scheme of the tests' own,
// records the process that started it.
// Through the shell that is the desktop's explorer.exe; directly, this test program.
#include "ui/win32/desktop_shell.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "registry_snapshot.h"
#include "standin_files.h"

namespace {

// The tests' own scheme: the shell's http and https commands stay as they are.
const char* const kScheme = "vesk-page-test";
// Of static storage, as openPageInBackground wants it.
const char kPageAddress[] = "vesk-page-test://page/";
const wchar_t* const kWidePageAddress = L"vesk-page-test://page/";

std::string browserFolder() {
    return ownFolder() + "\\desktop_shell";
}

struct BrowserStart {
    DWORD parentPid = 0;
    std::string parentImage;
    std::string commandLine;
};

// The browser stand-in's starts: "<pid> <tick> <flags> <show> <parent id> <parent image>
// <command line>", tab-separated.
std::vector<BrowserStart> browserStarts() {
    std::string text;
    HANDLE lock = lockFolder(browserFolder());
    readWholeFile(browserFolder() + "\\" + kBrowserLogName, text);
    unlockFolder(lock);
    std::vector<BrowserStart> starts;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; fields.size() < 6 && (tab = line.find('\t', start)) != std::string::npos;
             start = tab + 1) {
            fields.push_back(line.substr(start, tab - start));
        }
        fields.push_back(line.substr(start));
        if (fields.size() == 7) {
            starts.push_back({static_cast<DWORD>(std::stoul(fields[4])), fields[5], fields[6]});
        }
    }
    return starts;
}

// Waits until `count` starts are recorded, then a while longer, so that one more would show.
std::vector<BrowserStart> startsAfter(std::size_t count) {
    for (int i = 0; i < 150 && browserStarts().size() < count; ++i) {
        Sleep(100);
    }
    Sleep(1000);
    return browserStarts();
}

// What the suite set in the registry, put back after it.
std::vector<SavedRegistryValue> registryBefore;

class DesktopShell : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::string command = "\"" + browserFolder() + "\\browser_standin.exe\" \"%1\"";
        ASSERT_TRUE(setRegistryString(HKEY_CLASSES_ROOT, kScheme, "", "URL:Vesk page test", registryBefore));
        ASSERT_TRUE(setRegistryString(HKEY_CLASSES_ROOT, kScheme, "URL Protocol", "", registryBefore));
        ASSERT_TRUE(setRegistryString(HKEY_CLASSES_ROOT, std::string(kScheme) + "\\shell\\open\\command", "",
                                      command, registryBefore));
    }
    static void TearDownTestSuite() {
        restoreRegistryValues(registryBefore);
        RegDeleteTreeA(HKEY_CLASSES_ROOT, kScheme);
    }
    void SetUp() override {
        DeleteFileA((browserFolder() + "\\" + kBrowserLogName).c_str());
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    }
    void TearDown() override { CoUninitialize(); }
};

void expectStartedByTheDesktop(const BrowserStart& start) {
    EXPECT_EQ(lstrcmpiA(start.parentImage.c_str(), "explorer.exe"), 0) << start.parentImage;
    EXPECT_NE(start.parentPid, GetCurrentProcessId());
    EXPECT_NE(start.commandLine.find(kPageAddress), std::string::npos) << start.commandLine;
}

void expectStartedByThisProcess(const BrowserStart& start) {
    EXPECT_EQ(start.parentPid, GetCurrentProcessId()) << start.parentImage;
    EXPECT_NE(start.commandLine.find(kPageAddress), std::string::npos) << start.commandLine;
}

int directCalls = 0;
bool countDirect(const wchar_t*) {
    ++directCalls;
    return true;
}
HRESULT desktopResult = S_OK;
int desktopCalls = 0;
HRESULT answerDesktop(const wchar_t*) {
    ++desktopCalls;
    return desktopResult;
}
HRESULT failDesktop(const wchar_t*) {
    return E_FAIL;
}

}  // namespace

TEST_F(DesktopShell, TheDesktopsExplorerStartsTheBrowser) {
    EXPECT_EQ(openThroughDesktopShell(kWidePageAddress), S_OK);
    const std::vector<BrowserStart> starts = startsAfter(1);
    ASSERT_EQ(starts.size(), 1u);
    expectStartedByTheDesktop(starts[0]);
}

TEST_F(DesktopShell, DirectlyThisProcessStartsTheBrowser) {
    EXPECT_TRUE(openDirectly(kWidePageAddress));
    const std::vector<BrowserStart> starts = startsAfter(1);
    ASSERT_EQ(starts.size(), 1u);
    expectStartedByThisProcess(starts[0]);
}

// Directly only when the desktop's way failed; a result that is not S_OK is a failure
// (S_FALSE: no desktop).
TEST_F(DesktopShell, OpensDirectlyOnlyWhenTheDesktopsWayFailed) {
    const struct {
        HRESULT desktop;
        int direct;
    } cases[] = {{S_OK, 0}, {S_FALSE, 1}, {E_FAIL, 1}, {E_NOINTERFACE, 1}, {CO_E_NOTINITIALIZED, 1}};
    for (const auto& c : cases) {
        desktopResult = c.desktop;
        desktopCalls = 0;
        directCalls = 0;
        openPage(kWidePageAddress, {answerDesktop, countDirect});
        EXPECT_EQ(desktopCalls, 1) << std::hex << c.desktop;
        EXPECT_EQ(directCalls, c.direct) << std::hex << c.desktop;
    }
}

TEST_F(DesktopShell, OnePageThroughTheDesktopNoSecondDirectly) {
    openPage(kWidePageAddress, {openThroughDesktopShell, openDirectly});
    const std::vector<BrowserStart> starts = startsAfter(1);
    ASSERT_EQ(starts.size(), 1u);
    expectStartedByTheDesktop(starts[0]);
}

TEST_F(DesktopShell, WithTheDesktopsWayFailingOnePageDirectly) {
    openPage(kWidePageAddress, {failDesktop, openDirectly});
    const std::vector<BrowserStart> starts = startsAfter(1);
    ASSERT_EQ(starts.size(), 1u);
    expectStartedByThisProcess(starts[0]);
}

// The caller's thread is back at once; the page opens from the thread of its own, through
// the desktop.
TEST_F(DesktopShell, InTheBackgroundReturnsAtOnceAndOpensOnce) {
    const DWORD start = GetTickCount();
    openPageInBackground(kPageAddress);
    EXPECT_LT(GetTickCount() - start, 200u);
    const std::vector<BrowserStart> starts = startsAfter(1);
    ASSERT_EQ(starts.size(), 1u);
    expectStartedByTheDesktop(starts[0]);
}
