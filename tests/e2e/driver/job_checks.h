// What the job cases check again and again: a job's box, the table it left, the commands
// it ran, the firewall rules.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "portproxy_table.h"
#include "session.h"

enum class Icon { None, Error, Warning };

// Checks one box against what a job should show (title, text, the system icon as the
// screen shows it, one OK, no owner), then presses its OK.
void expectBox(HWND box, const char* title, const std::string& text, Icon icon);

// The prefix's table in the registry, where the netsh stand-in keeps it.
void checkTable(const PortProxyTable& expected, const char* when);

// The commands started since the first `from` of the log.
std::vector<std::string> commandsFrom(const Session& session, std::size_t from);

// Runs one map job with `address` in the box and checks its commands and its box; no
// commands expected: a refusal, whose box checkRefusalBox checks too.
void mapJobWith(Session& session, const std::string& address,
                const std::vector<std::string>& expectedCommands, const std::string& boxText, Icon icon);

// A refused address's box: shown from a thread of its own, not the window's, and with the
// main window still enabled under it.
void checkRefusalBox(const Session& session, HWND box);

// The firewall rules of the name that the jobs use.
int jobFirewallRules(const Session& session);
