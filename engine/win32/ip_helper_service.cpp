#include "engine/win32/ip_helper_service.h"

#include <windows.h>

ServiceState readIpHelperState() {
    const SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (manager == nullptr) {
        return ServiceState::Unknown;
    }
    ServiceState state = ServiceState::Unknown;
    const SC_HANDLE service = OpenServiceA(manager, "iphlpsvc", SERVICE_QUERY_STATUS);
    if (service != nullptr) {
        SERVICE_STATUS status;
        ZeroMemory(&status, sizeof status);
        if (QueryServiceStatus(service, &status)) {
            state =
                status.dwCurrentState == SERVICE_RUNNING ? ServiceState::Running : ServiceState::NotRunning;
        }
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return state;
}
