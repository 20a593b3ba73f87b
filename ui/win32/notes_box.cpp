#include "ui/win32/notes_box.h"

#include <richedit.h>

#include <cstring>

#include "engine/win32/screen_text.h"
#include "ui/texts.h"
#include "ui/win32/child_control.h"
#include "ui/win32/system_library.h"

namespace {

struct RichEditKind {
    const char* library;
    const char* ansiClass;
    const char* wideClass;  // null: the library has the ANSI form only
};

const RichEditKind kRichEditKinds[] = {
    {"RICHED20.DLL", "RichEdit20A", "RichEdit20W"},
    {"RICHED32.DLL", "RICHEDIT", nullptr},
};

bool classExists(HMODULE library, const char* windowClass) {
    WNDCLASSEXA info;
    info.cbSize = sizeof info;
    return GetClassInfoExA(library, windowClass, &info) || GetClassInfoExA(nullptr, windowClass, &info);
}

// The class of the first rich edit library that loads from the system folder and registers
// it. The library stays loaded for the life of the process.
const char* loadRichEditClass() {
    static const char* loaded = nullptr;
    if (loaded != nullptr) {
        return loaded;
    }
    for (const RichEditKind& kind : kRichEditKinds) {
        const HMODULE library = loadSystemLibrary(kind.library);
        if (library == nullptr) {
            continue;
        }
        const char* windowClass = windowClassForPath(kind.ansiClass, kind.wideClass);
        if (classExists(library, windowClass)) {
            loaded = windowClass;
            return loaded;
        }
        FreeLibrary(library);
    }
    return nullptr;
}

// 宋体 9 pt in the character set of the system, plain, in the automatic colour.
void setDefaultCharFormat(HWND box) {
    CHARFORMATA format;
    ZeroMemory(&format, sizeof format);
    format.cbSize = sizeof format;
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE |
                    CFM_STRIKEOUT | CFM_PROTECTED | CFM_COLOR;
    format.dwEffects = CFE_AUTOCOLOR;
    format.yHeight = 180;  // twips
    format.bCharSet = DEFAULT_CHARSET;
    std::strncpy(format.szFaceName, kNotesFaceName, LF_FACESIZE - 1);
    setRichEditCharFormat(box, format);
}

}  // namespace

HWND createNotesBox(HWND parent) {
    const char* windowClass = loadRichEditClass();
    if (windowClass == nullptr) {
        return nullptr;
    }
    const HWND box = createChildControl(windowClass, "",
                                        WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE |
                                            ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL,
                                        parent, kNotesBoxId, kNotesBoxRect);
    if (box == nullptr) {
        return nullptr;
    }
    addClientEdge(box);
    SendMessageA(box, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
    setDefaultCharFormat(box);
    SendMessageA(box, EM_SETBKGNDCOLOR, TRUE, 0);  // the system's window colour
    SendMessageA(box, EM_SETOPTIONS, ECOOP_OR, ECO_AUTOWORDSELECTION);
    // Streamed in as plain text, never as rich text format.
    setRichEditText(box, notesText());
    CHARRANGE caret = {0, 0};
    SendMessageA(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    return box;
}
