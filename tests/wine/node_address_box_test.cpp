// Reading the node address box from another thread while the box's thread pumps.
#include "engine/win32/node_address_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wine/wine_test_support.h"

namespace {

struct Read {
    HANDLE thread = nullptr;
    bool ok = false;
    std::u16string text;
};

DWORD WINAPI readOnWorker(LPVOID context) {
    auto* read = static_cast<Read*>(context);
    read->ok = readNodeAddress(read->text);
    return 0;
}

bool threadEnded(void* context) {
    return WaitForSingleObject(static_cast<Read*>(context)->thread, 0) == WAIT_OBJECT_0;
}

// Reads on a worker thread; this thread answers the box's messages meanwhile.
Read readFromWorker() {
    Read read;
    read.thread = CreateThread(nullptr, 0, readOnWorker, &read, 0, nullptr);
    EXPECT_TRUE(pumpUntil(threadEnded, &read, 10000));
    CloseHandle(read.thread);
    return read;
}

std::wstring wide(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

// The box as the program makes it on either text path: an ANSI window where the code page
// is GBK, a Unicode one elsewhere.
HWND createBox(bool unicode) {
    const HWND box = unicode ? CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 144, 48,
                                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)
                             : CreateWindowExA(0, "EDIT", "", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 144, 48,
                                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (box != nullptr) {
        SendMessageA(box, EM_LIMITTEXT, 0, 0);
    }
    return box;
}

class NodeAddressBox : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(GetACP(), 936u) << "these tests are meant for code page 936"; }
    void TearDown() override {
        for (const HWND box : boxes) {
            if (IsWindow(box)) {
                DestroyWindow(box);
            }
        }
        setNodeAddressBox(nullptr);
    }
    HWND makeBox(bool unicode) {
        const HWND box = createBox(unicode);
        boxes.push_back(box);
        setNodeAddressBox(box);
        return box;
    }
    std::vector<HWND> boxes;
};

}  // namespace

TEST_F(NodeAddressBox, ReadsTheWholeTextAsUtf16FromAnotherThreadOnBothKindsOfWindow) {
    const std::u16string texts[] = {
        u"192.168.30.10",
        u"",
        u" 192.168 .30.10 ",
        u"１９２．１６８．３０．１０",  // as a Chinese input method types it in full-width mode
        u"192。168。30。10\u3000",
        u"节点亅",  // GBK 亅 is 81 7C: no '|' comes out of it
        u"1.2.3.4＆calc",
        std::u16string(40000, u'9'),
    };
    for (const bool unicode : {false, true}) {
        const HWND box = makeBox(unicode);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(IsWindowUnicode(box) != FALSE, unicode);
        for (const std::u16string& text : texts) {
            SetWindowTextW(box, wide(text).c_str());
            const Read read = readFromWorker();
            EXPECT_TRUE(read.ok);
            EXPECT_TRUE(read.text == text)
                << (unicode ? "Unicode" : "ANSI") << " window, length " << text.size();
        }
    }
}

TEST_F(NodeAddressBox, ReadsGbkTextOfAnAnsiWindowAsUtf16) {
    // What the ANSI path puts into the box arrives as the characters it stands for.
    const HWND box = makeBox(false);
    ASSERT_NE(box, nullptr);
    SetWindowTextA(box, "\xA3\xB1\xA3\xB0\xA1\xA3\xBD\xDA\x81\x7C");  // １０。节亅 in GBK
    const Read read = readFromWorker();
    EXPECT_TRUE(read.ok);
    EXPECT_TRUE(read.text == u"１０。节亅");
}

TEST_F(NodeAddressBox, ReadsWhatGbkLacksFromAUnicodeWindowExactly) {
    // Hangul, as a Korean input method types it: kept, where an ANSI read gave '?'.
    const HWND box = makeBox(true);
    ASSERT_NE(box, nullptr);
    SetWindowTextW(box, L"10.0.0.\uB3C4");
    const Read read = readFromWorker();
    EXPECT_TRUE(read.ok);
    EXPECT_TRUE(read.text == u"10.0.0.\uB3C4");
}

TEST_F(NodeAddressBox, SaysSoWhenTheBoxIsGone) {
    const HWND box = makeBox(true);
    DestroyWindow(box);
    EXPECT_FALSE(readFromWorker().ok);
    setNodeAddressBox(nullptr);
    EXPECT_FALSE(readFromWorker().ok);
}
