#include "registry_values.h"

#include "checks.h"
#include "portproxy_registry.h"

bool writeRegistryPortProxyTable(const std::vector<PortProxyRegistryValue>& values) {
    return check(writePortProxyRegistry(values),
                 "cannot write the port-proxy table (%u values) into the registry",
                 static_cast<unsigned>(values.size()));
}

PortProxyTable readRegistryPortProxyTable() {
    return portProxyTableOf(readPortProxyRegistry());
}

bool registerBrowserStandin(const std::string& standinPath, std::vector<SavedRegistryValue>& saved) {
    const std::string command = "\"" + standinPath + "\" \"%1\"";
    bool ok = true;
    for (const char* scheme : {"http", "https"}) {
        const std::string path = std::string(scheme) + "\\shell\\open\\command";
        ok = check(setRegistryString(HKEY_CLASSES_ROOT, path, "", command, saved), "cannot set HKCR\\%s",
                   path.c_str()) &&
             ok;
        ok = check(setRegistryString(HKEY_CURRENT_USER, "Software\\Classes\\" + path, "", command, saved),
                   "cannot set HKCU\\Software\\Classes\\%s", path.c_str()) &&
             ok;
    }
    return ok;
}

bool unmanageProgramWindows(const std::string& exeName, std::vector<SavedRegistryValue>& saved) {
    return check(
        setRegistryString(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\" + exeName + "\\X11 Driver",
                          "Managed", "N", saved),
        "cannot leave %s's windows unmanaged", exeName.c_str());
}
