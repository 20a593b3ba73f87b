// Where the command runner finds netsh: the system folder's netsh.exe, by its full path,
// never by a search that could take a copy in the current folder or on the path.
#pragma once

// The full path of netsh.exe for the system folder as GetSystemDirectoryW reported it:
// `folder` of `capacity` characters, `returned` its result (0 on failure; the size needed,
// terminator included, when the buffer was too small). Writes the path, terminated, into
// `application`, which holds `capacity` characters too. False, `application` untouched,
// when the call failed, when the folder did not fit, or when the full path would not fit.
// (No string is made: a wide string would bring its whole library code into the program.)
bool netshPlace(const wchar_t* folder, unsigned returned, unsigned capacity, wchar_t* application);
