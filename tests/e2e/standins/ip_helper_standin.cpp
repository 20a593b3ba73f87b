#include "ip_helper_standin.h"

#include <windows.h>

#include <string>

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

unsigned long startRunningIpHelperStandIn(const char* programPath) {
    const SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (manager == nullptr) {
        return 0;
    }
    const std::string binary = std::string("\"") + programPath + "\"";
    const SC_HANDLE service =
        CreateServiceA(manager, kServiceName, "IP Helper (running stand-in)", SERVICE_ALL_ACCESS,
                       SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE, binary.c_str(),
                       nullptr, nullptr, nullptr, nullptr, nullptr);
    unsigned long processId = 0;
    if (service != nullptr) {
        StartServiceA(service, 0, nullptr);
        for (int i = 0; i < 100 && processId == 0; ++i) {
            SERVICE_STATUS_PROCESS status = {};
            DWORD needed = 0;
            if (QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status),
                                     sizeof status, &needed) &&
                status.dwCurrentState == SERVICE_RUNNING) {
                processId = status.dwProcessId;
            } else {
                Sleep(100);
            }
        }
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return processId;
}

bool deleteIpHelperStandIn() {
    const SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (manager == nullptr) {
        return false;
    }
    const SC_HANDLE service =
        OpenServiceA(manager, kServiceName, DELETE | SERVICE_STOP | SERVICE_QUERY_STATUS);
    bool gone = service == nullptr && GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST;
    if (service != nullptr) {
        // A running stand-in is stopped first, so that its process ends with it.
        SERVICE_STATUS status = {};
        if (ControlService(service, SERVICE_CONTROL_STOP, &status)) {
            for (int i = 0;
                 i < 50 && QueryServiceStatus(service, &status) && status.dwCurrentState != SERVICE_STOPPED;
                 ++i) {
                Sleep(100);
            }
        }
        gone = DeleteService(service) != FALSE;
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return gone;
}
