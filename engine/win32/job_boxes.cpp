#include "engine/win32/job_boxes.h"

#include "engine/win32/screen_text.h"

void showJobDone(const std::string& text, const std::string& title) {
    showMessageBox(nullptr, text.c_str(), title.c_str(), MB_OK | MB_TASKMODAL);
}

void showJobError(const std::string& text, const std::string& title) {
    showMessageBox(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void showJobWarning(const std::string& text, const std::string& title) {
    showMessageBox(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}
