// Which node the ten rules point to now, from the port-proxy table as Windows keeps it:
// one value per rule, named "<listen address>/<listen port>", holding
// "<connect address>/<connect port>".
#pragma once

#include <string>
#include <vector>

struct PortProxyValue {
    std::u16string name;
    // Only text values (REG_SZ) are rules.
    bool isText = false;
    // The value's text without its terminating NUL; empty when it is no text.
    std::u16string data;
};

// The connect address when each of the tool's ten rules ("*/31400".."*/31409") is there as
// text, each connects to its own port, all ten name the same address, and that address is
// accepted as it stands (not normalised); otherwise `preset`. Rules of other listen
// addresses belong to someone else and count for nothing.
std::string addressInForce(const std::vector<PortProxyValue>& values, const std::string& preset);
