// Whether this process (or the thread's impersonation token) holds administrator rights.
#pragma once

// True when the token is a member of the Administrators group with that membership
// enabled: an elevated token, or an administrator with UAC off. A filtered UAC token,
// where the group is deny-only, does not hold them. When the check itself fails the
// answer is true, so nobody is told rights are missing that could not be checked.
bool holdsAdministratorRights();
