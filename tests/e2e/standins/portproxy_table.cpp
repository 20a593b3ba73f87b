#include "portproxy_table.h"

#include <cstdlib>

namespace {

bool isPortNumber(const std::string& text) {
    if (text.empty() || text.size() > 5) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value >= 1 && value <= 65535;
}

bool sameWord(const std::string& a, const char* b) {
    std::string lower;
    for (char c : a) {
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lower == b;
}

PortProxyCommand rejected(PortProxyCommand command, const std::string& why) {
    command.valid = false;
    command.error = why;
    return command;
}

}  // namespace

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

PortProxyCommand parsePortProxyCommand(const std::vector<std::string>& words) {
    PortProxyCommand command;
    if (words.size() < 4 || !sameWord(words[0], "interface") || !sameWord(words[1], "portproxy") ||
        !sameWord(words[3], "v4tov4")) {
        return rejected(command, "not an interface portproxy v4tov4 command");
    }
    if (sameWord(words[2], "add")) {
        command.verb = "add";
    } else if (sameWord(words[2], "del") || sameWord(words[2], "delete")) {
        command.verb = "del";
    } else {
        return rejected(command, "unknown verb " + words[2]);
    }
    bool sawConnectAddress = false;
    bool sawConnectPort = false;
    for (std::size_t i = 4; i < words.size(); ++i) {
        const std::size_t equals = words[i].find('=');
        if (equals == std::string::npos || equals + 1 == words[i].size()) {
            return rejected(command, "parameter without value: " + words[i]);
        }
        const std::string key = words[i].substr(0, equals);
        const std::string value = words[i].substr(equals + 1);
        if (sameWord(key, "listenport") && command.listenPort.empty()) {
            command.listenPort = value;
        } else if (sameWord(key, "connectaddress") && command.verb == "add" && !sawConnectAddress) {
            command.connectAddress = value;
            sawConnectAddress = true;
        } else if (sameWord(key, "connectport") && command.verb == "add" && !sawConnectPort) {
            command.connectPort = value;
            sawConnectPort = true;
        } else {
            return rejected(command, "unexpected parameter " + words[i]);
        }
    }
    if (!isPortNumber(command.listenPort)) {
        return rejected(command, "listenport missing or not a port");
    }
    if (command.verb == "add") {
        if (!sawConnectAddress) {
            return rejected(command, "connectaddress missing");
        }
        if (!sawConnectPort) {
            command.connectPort = command.listenPort;
        } else if (!isPortNumber(command.connectPort)) {
            return rejected(command, "connectport not a port");
        }
    }
    command.valid = true;
    return command;
}

std::string portProxyRuleNameOf(const PortProxyCommand& command) {
    return portProxyRuleName(kAnyListenAddress, command.listenPort);
}

int applyPortProxyCommand(const PortProxyCommand& command, PortProxyTable& table) {
    const std::string name = portProxyRuleNameOf(command);
    if (command.verb == "add") {
        table[name] = PortProxyRule{command.connectAddress, command.connectPort};
        return 0;
    }
    return table.erase(name) == 1 ? 0 : 1;
}

const char* const kAnyListenAddress = "*";

std::string portProxyRuleName(const std::string& listenAddress, const std::string& listenPort) {
    return listenAddress + "/" + listenPort;
}

std::string portProxyRuleData(const PortProxyRule& rule) {
    return rule.connectAddress + "/" + rule.connectPort;
}

PortProxyTable portProxyTableOf(const std::vector<PortProxyRegistryValue>& values) {
    PortProxyTable table;
    for (const PortProxyRegistryValue& value : values) {
        const std::size_t slash = value.data.rfind('/');
        if (slash != std::string::npos) {
            table[value.name] = PortProxyRule{value.data.substr(0, slash), value.data.substr(slash + 1)};
        }
    }
    return table;
}

std::vector<PortProxyRegistryValue> portProxyValuesOf(const PortProxyTable& table) {
    std::vector<PortProxyRegistryValue> values;
    for (const auto& [name, rule] : table) {
        values.push_back({name, portProxyRuleData(rule)});
    }
    return values;
}

std::string rulePort(int index) {
    return std::to_string(31400 + index);
}

PortProxyTable tenRules(const std::string& address) {
    PortProxyTable table;
    for (int i = 0; i < 10; ++i) {
        table[portProxyRuleName(kAnyListenAddress, rulePort(i))] = PortProxyRule{address, rulePort(i)};
    }
    return table;
}
