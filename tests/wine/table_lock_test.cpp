// The table's named mutex across processes: its DACL, a second copy that waits, and the
// mutex that a killed copy leaves behind.
#include "engine/win32/table_lock.h"

#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/wine/wine_test_support.h"

namespace {

const char kHeldEventVariable[] = "VESK_TABLE_HELD_EVENT";

// The SID of an SDDL alias ("SY", "BA", "AU").
bool sidEquals(PSID sid, const wchar_t* alias) {
    PSID expected = nullptr;
    if (!ConvertStringSidToSidW(alias, &expected)) {
        return false;
    }
    const bool equal = EqualSid(sid, expected) != FALSE;
    LocalFree(expected);
    return equal;
}

// Takes the table on a thread of its own, so that a wait that never ends fails the test
// instead of hanging it; releases it when `release` is set, and lives on until `finish` is:
// a mutex that a live thread still owns is not let go by its end.
struct Taker {
    HANDLE taken;
    HANDLE release;
    HANDLE released;
    HANDLE finish;
};

DWORD WINAPI takeOnThread(LPVOID parameter) {
    auto* taker = static_cast<Taker*>(parameter);
    takeTable();
    SetEvent(taker->taken);
    WaitForSingleObject(taker->release, INFINITE);
    releaseTable();
    SetEvent(taker->released);
    WaitForSingleObject(taker->finish, INFINITE);
    return 0;
}

HANDLE newEvent() {
    return CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

}  // namespace

TEST(TableLock, TheMutexGivesFullAccessToSystemAndAdministratorsAndWaitingToAuthenticatedUsers) {
    const HANDLE mutex = openTableMutex();
    ASSERT_NE(mutex, nullptr);
    // Every session on the machine shares it.
    const HANDLE byName = OpenMutexW(SYNCHRONIZE, FALSE, L"Global\\VeskPortMapper.PortProxyTable");
    EXPECT_NE(byName, nullptr);
    if (byName != nullptr) {
        CloseHandle(byName);
    }
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetSecurityInfo(mutex, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                              nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(mutex);
    ASSERT_NE(dacl, nullptr);
    struct Entry {
        const wchar_t* who;
        ACCESS_MASK generic;  // as written
        ACCESS_MASK mapped;   // as Windows stores it for a mutex
    };
    const Entry expected[] = {
        {L"SY", GENERIC_ALL, MUTEX_ALL_ACCESS},
        {L"BA", GENERIC_ALL, MUTEX_ALL_ACCESS},
        {L"AU", SYNCHRONIZE | MUTEX_MODIFY_STATE, SYNCHRONIZE | MUTEX_MODIFY_STATE},
    };
    ASSERT_EQ(dacl->AceCount, 3u);
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        SCOPED_TRACE(i);
        void* ace = nullptr;
        ASSERT_TRUE(GetAce(dacl, i, &ace));
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        EXPECT_TRUE(sidEquals(const_cast<DWORD*>(&allowed->SidStart), expected[i].who));
        EXPECT_TRUE(allowed->Mask == expected[i].generic || allowed->Mask == expected[i].mapped)
            << std::hex << allowed->Mask;
    }
    LocalFree(descriptor);
}

// The other copy's side: takes the table and lets it go, or takes it and signals the event
// that the environment names, then waits to be killed.
TEST(TableLockChild, DISABLED_TakesTheTable) {
    char eventName[128] = {};
    takeTable();
    if (GetEnvironmentVariableA(kHeldEventVariable, eventName, sizeof eventName) != 0) {
        const HANDLE held = OpenEventA(EVENT_MODIFY_STATE, FALSE, eventName);
        SetEvent(held);
        Sleep(INFINITE);
    }
    releaseTable();
}

TEST(TableLock, AnotherCopyWaitsUntilTheTableIsLetGo) {
    SetEnvironmentVariableA(kHeldEventVariable, nullptr);
    takeTable();
    const HANDLE child = startThisProgram("TableLockChild.DISABLED_TakesTheTable");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(WaitForSingleObject(child, 1000), static_cast<DWORD>(WAIT_TIMEOUT));
    releaseTable();
    EXPECT_EQ(WaitForSingleObject(child, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD exitCode = 1;
    GetExitCodeProcess(child, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(child);
}

TEST(TableLock, TheTableOfAKilledCopyIsTaken) {
    const std::string eventName = "VeskTableLockTest." + std::to_string(GetCurrentProcessId());
    const HANDLE held = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    SetEnvironmentVariableA(kHeldEventVariable, eventName.c_str());
    const HANDLE child = startThisProgram("TableLockChild.DISABLED_TakesTheTable");
    SetEnvironmentVariableA(kHeldEventVariable, nullptr);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(WaitForSingleObject(held, 10000), static_cast<DWORD>(WAIT_OBJECT_0));

    Taker taker = {newEvent(), newEvent(), newEvent(), newEvent()};
    DWORD threadId = 0;
    const HANDLE thread = CreateThread(nullptr, 0, takeOnThread, &taker, 0, &threadId);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(taker.taken, 500), static_cast<DWORD>(WAIT_TIMEOUT));  // the child holds it
    // A third copy's handle, which keeps the mutex alive whatever the others close.
    const HANDLE next = openTableMutex();
    TerminateProcess(child, 9);
    EXPECT_EQ(WaitForSingleObject(taker.taken, 5000), static_cast<DWORD>(WAIT_OBJECT_0));

    // Taken, and let go again by releaseTable: the next job gets it at once, and whole.
    SetEvent(taker.release);
    EXPECT_EQ(WaitForSingleObject(taker.released, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(next, 1000), static_cast<DWORD>(WAIT_OBJECT_0));
    ReleaseMutex(next);
    CloseHandle(next);
    SetEvent(taker.finish);
    WaitForSingleObject(thread, 5000);
    for (const HANDLE handle :
         {thread, taker.taken, taker.release, taker.released, taker.finish, child, held}) {
        CloseHandle(handle);
    }
}
