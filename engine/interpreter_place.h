// Where the command runner finds the command interpreter: in the system folder, by its
// full path, never by a search that could take a copy beside the program.
#pragma once

#include <string>

struct InterpreterPlace {
    std::string folder;       // the system folder, the interpreter's current folder
    std::string application;  // the system folder's cmd.exe
};

// The place for the system folder as GetSystemDirectoryA reported it: `buffer` of
// `capacity` bytes, `returned` its result (0 on failure; the size needed, terminator
// included, when the buffer was too small). False when the call failed, when the folder
// did not fit, or when the interpreter's full path would not fit in `capacity` either,
// the most that the ANSI process calls take.
bool interpreterPlace(const char* buffer, unsigned returned, unsigned capacity, InterpreterPlace& place);
