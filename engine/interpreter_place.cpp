#include "engine/interpreter_place.h"

bool interpreterPlace(const char* buffer, unsigned returned, unsigned capacity, InterpreterPlace& place) {
    if (returned == 0 || returned >= capacity) {
        return false;
    }
    const std::string folder(buffer, returned);
    // A folder at the root of a drive ("C:\") already ends with its separator.
    const std::string application = folder + (folder.back() == '\\' ? "" : "\\") + "cmd.exe";
    if (application.size() >= capacity) {
        return false;
    }
    place.folder = folder;
    place.application = application;
    return true;
}
