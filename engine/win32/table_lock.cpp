#include "engine/win32/table_lock.h"

#include <sddl.h>

namespace {

const wchar_t* const kGlobalName = L"Global\\VeskPortMapper.PortProxyTable";
const wchar_t* const kLocalName = L"Local\\VeskPortMapper.PortProxyTable";

// Full access for SYSTEM and the Administrators; Authenticated Users may wait for the
// mutex and release it, which is all a job does: no copy can change its security.
const wchar_t* const kTableMutexDacl = L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x100001;;;AU)";

// Only the worker thread takes the table, one job at a time.
HANDLE heldTable = nullptr;

HANDLE createGlobalMutex() {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kTableMutexDacl, SDDL_REVISION_1, &descriptor,
                                                              nullptr)) {
        return nullptr;
    }
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, descriptor, FALSE};
    const HANDLE mutex = CreateMutexW(&attributes, FALSE, kGlobalName);
    LocalFree(descriptor);
    return mutex;
}

}  // namespace

HANDLE openTableMutex() {
    HANDLE mutex = createGlobalMutex();
    if (mutex == nullptr) {
        mutex = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, kGlobalName);
    }
    if (mutex == nullptr) {
        mutex = CreateMutexW(nullptr, FALSE, kLocalName);
    }
    return mutex;
}

void takeTable() {
    heldTable = openTableMutex();
    if (heldTable == nullptr) {
        return;
    }
    const DWORD waited = WaitForSingleObject(heldTable, INFINITE);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(heldTable);
        heldTable = nullptr;
    }
}

void releaseTable() {
    if (heldTable == nullptr) {
        return;
    }
    ReleaseMutex(heldTable);
    CloseHandle(heldTable);
    heldTable = nullptr;
}
