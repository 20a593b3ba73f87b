// The administrator check on real tokens: the process's own, and a filtered copy in which
// the Administrators group is deny-only, as UAC gives an administrator who did not elevate.
#include "engine/win32/admin_rights.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// An impersonation copy of the process token with Administrators made deny-only.
HANDLE filteredImpersonationToken() {
    HANDLE processToken = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, &processToken)) {
        return nullptr;
    }
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0,
                             0, 0, 0, &administrators);
    SID_AND_ATTRIBUTES denyOnly = {administrators, 0};
    HANDLE restricted = nullptr;
    const BOOL made =
        CreateRestrictedToken(processToken, 0, 1, &denyOnly, 0, nullptr, 0, nullptr, &restricted);
    FreeSid(administrators);
    CloseHandle(processToken);
    if (!made) {
        return nullptr;
    }
    HANDLE impersonation = nullptr;
    DuplicateTokenEx(restricted, TOKEN_IMPERSONATE | TOKEN_QUERY, nullptr, SecurityImpersonation,
                     TokenImpersonation, &impersonation);
    CloseHandle(restricted);
    return impersonation;
}

}  // namespace

TEST(AdminRights, TheProcessTokenHoldsThem) {
    // Wine's user is an administrator with an unfiltered token.
    EXPECT_TRUE(holdsAdministratorRights());
}

TEST(AdminRights, AFilteredTokenDoesNotHoldThemAndTheProcessTokenStillDoes) {
    const HANDLE filtered = filteredImpersonationToken();
    if (filtered == nullptr) {
        GTEST_SKIP() << "no filtered token could be made here (error " << GetLastError() << ")";
    }
    ASSERT_TRUE(SetThreadToken(nullptr, filtered));
    const bool withFiltered = holdsAdministratorRights();
    RevertToSelf();
    CloseHandle(filtered);
    EXPECT_FALSE(withFiltered);
    EXPECT_TRUE(holdsAdministratorRights());
}
