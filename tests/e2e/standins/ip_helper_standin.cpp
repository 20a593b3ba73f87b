#include "ip_helper_standin.h"

#include <windows.h>

namespace {

const char kServiceName[] = "iphlpsvc";

}  // namespace

bool createStoppedIpHelperStandIn() {
    const SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (manager == nullptr) {
        return false;
    }
    // Demand start and a program that does not exist: it can never run.
    SC_HANDLE service = CreateServiceA(manager, kServiceName, "IP Helper (stand-in)", SERVICE_ALL_ACCESS,
                                       SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE,
                                       "C:\\windows\\system32\\vesk-no-such-service.exe", nullptr, nullptr,
                                       nullptr, nullptr, nullptr);
    if (service == nullptr && GetLastError() == ERROR_SERVICE_EXISTS) {
        service = OpenServiceA(manager, kServiceName, SERVICE_QUERY_STATUS);
    }
    const bool made = service != nullptr;
    if (service != nullptr) {
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return made;
}

bool deleteIpHelperStandIn() {
    const SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (manager == nullptr) {
        return false;
    }
    const SC_HANDLE service = OpenServiceA(manager, kServiceName, DELETE);
    bool gone = service == nullptr && GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST;
    if (service != nullptr) {
        gone = DeleteService(service) != FALSE;
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return gone;
}
