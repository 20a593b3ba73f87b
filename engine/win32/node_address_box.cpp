#include "engine/win32/node_address_box.h"

namespace {
HWND nodeAddressBox = nullptr;
}

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide text is UTF-16");

void setNodeAddressBox(HWND box) {
    nodeAddressBox = box;
}

bool readNodeAddress(std::u16string& address) {
    const HWND box = nodeAddressBox;
    if (box == nullptr || !IsWindow(box)) {
        return false;
    }
    // The text may change between the two calls; the copy tells the real length. Read
    // straight into the UTF-16 string: a std::wstring would bring its whole library code
    // into the program.
    const int length = GetWindowTextLengthW(box);
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const int copied = GetWindowTextW(box, reinterpret_cast<wchar_t*>(&text[0]), length + 1);
    if (copied == 0 && !IsWindow(box)) {
        return false;
    }
    text.resize(static_cast<std::size_t>(copied < 0 ? 0 : copied));
    address = text;
    return true;
}
