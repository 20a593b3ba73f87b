#include "engine/win32/ip_helper_service.h"

#include <windows.h>

namespace {

// Reads the service's status into `status`; false when it cannot be read.
bool queryIpHelperStatus(SERVICE_STATUS_PROCESS& status) {
    ZeroMemory(&status, sizeof status);
    const SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (manager == nullptr) {
        return false;
    }
    bool read = false;
    const SC_HANDLE service = OpenServiceA(manager, "iphlpsvc", SERVICE_QUERY_STATUS);
    if (service != nullptr) {
        DWORD needed = 0;
        read = QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status),
                                    sizeof status, &needed) != FALSE;
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return read;
}

}  // namespace

ServiceState readIpHelperState() {
    SERVICE_STATUS_PROCESS status;
    if (!queryIpHelperStatus(status)) {
        return ServiceState::Unknown;
    }
    return status.dwCurrentState == SERVICE_RUNNING ? ServiceState::Running : ServiceState::NotRunning;
}

unsigned long findIpHelperProcess() {
    SERVICE_STATUS_PROCESS status;
    if (!queryIpHelperStatus(status) || status.dwCurrentState != SERVICE_RUNNING) {
        return 0;
    }
    return status.dwProcessId;
}
