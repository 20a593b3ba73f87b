#include "firewall_rules.h"

#include <sstream>

#include "portproxy_table.h"

const char* const kNoMatchingFirewallRules = "No rules match the specified criteria.";

namespace {

std::string lowered(const std::string& text) {
    std::string lower;
    for (char c : text) {
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lower;
}

bool oneOf(const std::string& value, std::initializer_list<const char*> allowed) {
    for (const char* word : allowed) {
        if (lowered(value) == word) {
            return true;
        }
    }
    return false;
}

FirewallCommand rejected(FirewallCommand command, const std::string& why) {
    command.valid = false;
    command.error = why;
    return command;
}

// The value of "name=..." among parameters, or empty.
std::string nameIn(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        if (lowered(word).rfind("name=", 0) == 0) {
            return word.substr(5);
        }
    }
    return "";
}

}  // namespace

bool isFirewallCommand(const std::vector<std::string>& words) {
    return !words.empty() && lowered(words[0]) == "advfirewall";
}

FirewallCommand parseFirewallCommand(const std::vector<std::string>& words) {
    FirewallCommand command;
    if (words.size() < 4 || lowered(words[0]) != "advfirewall" || lowered(words[1]) != "firewall" ||
        lowered(words[3]) != "rule") {
        return rejected(command, "not an advfirewall firewall ... rule command");
    }
    command.verb = lowered(words[2]);
    if (command.verb != "add" && command.verb != "delete") {
        return rejected(command, "unknown verb " + words[2]);
    }
    bool sawDir = false;
    bool sawAction = false;
    std::vector<std::string> seen;
    for (std::size_t i = 4; i < words.size(); ++i) {
        const std::size_t equals = words[i].find('=');
        if (equals == std::string::npos || equals == 0 || equals + 1 == words[i].size()) {
            return rejected(command, "parameter without value: " + words[i]);
        }
        const std::string key = lowered(words[i].substr(0, equals));
        const std::string value = words[i].substr(equals + 1);
        for (const std::string& earlier : seen) {
            if (earlier == key) {
                return rejected(command, "parameter given twice: " + key);
            }
        }
        seen.push_back(key);
        const bool addOnly = key == "dir" || key == "action" || key == "protocol" || key == "localport";
        if (key != "name" && (command.verb == "delete" || !addOnly)) {
            return rejected(command, "unexpected parameter " + words[i]);
        }
        if (key == "name") {
            command.name = value;
        } else if (key == "dir") {
            if (!oneOf(value, {"in", "out"})) {
                return rejected(command, "dir must be in or out");
            }
            sawDir = true;
        } else if (key == "action") {
            if (!oneOf(value, {"allow", "block", "bypass"})) {
                return rejected(command, "action must be allow, block or bypass");
            }
            sawAction = true;
        }
        command.parameters += (command.parameters.empty() ? "" : " ") + words[i];
    }
    if (command.name.empty()) {
        return rejected(command, "name missing");
    }
    if (command.verb == "add" && (!sawDir || !sawAction)) {
        return rejected(command, "dir or action missing");
    }
    command.valid = true;
    return command;
}

int applyFirewallCommand(const FirewallCommand& command, std::vector<FirewallRule>& rules) {
    if (command.verb == "add") {
        rules.push_back({command.name, command.parameters});
        return 0;
    }
    std::vector<FirewallRule> kept;
    for (const FirewallRule& rule : rules) {
        if (lowered(rule.name) != lowered(command.name)) {
            kept.push_back(rule);
        }
    }
    const bool removed = kept.size() < rules.size();
    rules = kept;
    return removed ? 0 : 1;
}

std::vector<FirewallRule> firewallRulesOf(const std::string& text) {
    std::vector<FirewallRule> rules;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::string name = nameIn(splitWords(line));
        if (!name.empty()) {
            rules.push_back({name, line});
        }
    }
    return rules;
}

std::string firewallRulesText(const std::vector<FirewallRule>& rules) {
    std::string text;
    for (const FirewallRule& rule : rules) {
        text += rule.parameters + "\n";
    }
    return text;
}

int countFirewallRules(const std::vector<FirewallRule>& rules, const std::string& name) {
    int count = 0;
    for (const FirewallRule& rule : rules) {
        count += lowered(rule.name) == lowered(name) ? 1 : 0;
    }
    return count;
}
