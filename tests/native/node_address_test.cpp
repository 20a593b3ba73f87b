#include "engine/node_address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr AddressVerdict ok = AddressVerdict::Accepted;
constexpr AddressVerdict unsafe = AddressVerdict::Unsafe;
constexpr AddressVerdict malformed = AddressVerdict::Malformed;

struct AddressCase {
    const char* what;
    std::u16string typed;
    AddressVerdict verdict;
    // The text the commands get, when accepted.
    std::string address;
};

std::u16string repeated(char16_t c, std::size_t count) {
    return std::u16string(count, c);
}

// A name of exactly `length` characters: labels of 63 'a' and a shorter last one.
std::u16string nameOfLength(std::size_t length) {
    std::u16string name;
    while (length - name.size() > 64) {
        name += repeated(u'a', 63) + u".";
    }
    return name + repeated(u'b', length - name.size());
}

std::string ascii(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

const AddressCase kCases[] = {
    {"preset", u"192.168.30.10", ok, "192.168.30.10"},
    // Blanks, as a copy from a chat window brings them.
    {"blanks at both ends", u"  192.168.30.10 ", ok, "192.168.30.10"},
    {"blank inside", u"192.168 .30.10", malformed, ""},
    {"only blanks", u"   ", malformed, ""},
    {"empty", u"", malformed, ""},
    // What else a paste brings at the ends: tabs, no-break and other Unicode spaces, a byte
    // order mark. Inside the text a tab is still a control character.
    {"tab at the end", u"192.168.30.10\t", ok, "192.168.30.10"},
    {"tabs and blanks at both ends", u"\t 192.168.30.10 \t", ok, "192.168.30.10"},
    {"tab inside", u"192.168\t.30.10", unsafe, ""},
    {"tab inside, blanks around", u" 192.168.30.10\tx ", unsafe, ""},
    {"no-break spaces", u"\u00A0192.168.30.10\u00A0", ok, "192.168.30.10"},
    {"en quad and zero-width space", u"\u2000node.example.net\u200B", ok, "node.example.net"},
    {"narrow no-break and medium mathematical spaces", u"\u202F10.0.0.1\u205F", ok, "10.0.0.1"},
    {"byte order mark first", u"\uFEFF10.0.0.1", ok, "10.0.0.1"},
    {"every pasted blank at once", u"\t\u00A0\u2005\u202F\u205F\u3000\uFEFF10.0.0.1\u200A\u2001", ok,
     "10.0.0.1"},
    {"no-break space inside", u"10.0.\u00A00.1", malformed, ""},
    {"just past the Unicode spaces (U+200C)", u"10.0.0.1\u200C", malformed, ""},
    // What a Chinese input method types.
    {"full-width digits and dots", u"１９２．１６８．３０．１０", ok, "192.168.30.10"},
    {"ideographic full stops", u"192。168。30。10", ok, "192.168.30.10"},
    {"halfwidth ideographic full stops", u"10｡1｡2｡3", ok, "10.1.2.3"},
    {"ideographic spaces at both ends", u"\u3000１０.0.0.1\u3000 ", ok, "10.0.0.1"},
    {"full-width host name", u"ｎｏｄｅ－１．ｅｘａｍｐｌｅ．ｎｅｔ", ok, "node-1.example.net"},
    // IPv4: the first part's networks that the rules must not point to.
    {"this network", u"0.0.0.0", malformed, ""},
    {"loopback", u"127.0.0.1", malformed, ""},
    {"loopback, anywhere in 127", u"127.255.1.2", malformed, ""},
    {"multicast", u"224.0.0.1", malformed, ""},
    {"broadcast", u"255.255.255.255", malformed, ""},
    {"last unicast", u"223.255.255.254", ok, "223.255.255.254"},
    {"zeros after the first part", u"10.0.0.0", ok, "10.0.0.0"},
    {"126 and 128", u"126.1.1.1", ok, "126.1.1.1"},
    {"part over 255", u"192.168.30.256", malformed, ""},
    {"single number", u"256", malformed, ""},
    {"single number below 256", u"10", malformed, ""},
    {"leading zero (octal to Windows)", u"010.001.002.003", malformed, ""},
    {"leading zero in the last part", u"10.1.2.03", malformed, ""},
    {"part of four digits", u"10.1.2.0003", malformed, ""},
    {"three parts", u"1.2.3", malformed, ""},
    {"five parts", u"1.2.3.4.5", malformed, ""},
    {"empty part", u"1.2..4", malformed, ""},
    {"trailing dot", u"1.2.3.4.", ok, "1.2.3.4"},
    {"two trailing dots", u"1.2.3.4..", malformed, ""},
    {"trailing full-width full stop", u"10.0.0.1。", ok, "10.0.0.1"},
    {"only a dot", u".", malformed, ""},
    {"with a port", u"192.168.30.10:31400", malformed, ""},
    {"with http://", u"http://192.168.30.10", malformed, ""},
    {"IPv6 loopback", u"::1", malformed, ""},
    {"IPv6", u"fe80::1", malformed, ""},
    // Host names.
    {"host name", u"node-1.example.net", ok, "node-1.example.net"},
    {"DDNS name in capitals", u"MyNode.DDNS.NET", ok, "MyNode.DDNS.NET"},
    {"single label (a LAN computer name)", u"NODE-PC", ok, "NODE-PC"},
    {"label of 63", repeated(u'a', 63) + u".net", ok, ascii(repeated(u'a', 63)) + ".net"},
    {"label of 64", repeated(u'a', 64) + u".net", malformed, ""},
    {"name of 253", nameOfLength(253), ok, ascii(nameOfLength(253))},
    {"name of 254", nameOfLength(254), malformed, ""},
    {"leading hyphen", u"-node.example.net", malformed, ""},
    {"trailing hyphen in a label", u"node-.example.net", malformed, ""},
    {"empty label", u"node..example.net", malformed, ""},
    {"trailing dot (fully qualified)", u"node.example.net.", ok, "node.example.net"},
    {"trailing dot, then blanks", u" node.example.net. ", ok, "node.example.net"},
    {"two trailing dots", u"node.example.net..", malformed, ""},
    {"underscore", u"my_node.example.net", malformed, ""},
    {"localhost", u"localhost", malformed, ""},
    {"localhost in capitals", u"LocalHost", malformed, ""},
    {"localhost in full-width forms", u"ｌｏｃａｌｈｏｓｔ", malformed, ""},
    {"a name under localhost", u"localhost.example.net", ok, "localhost.example.net"},
    {"hex number", u"0x7f000001", malformed, ""},
    {"hex number in capitals", u"0X7F000001", malformed, ""},
    {"hex last label", u"a.0x7f", malformed, ""},
    {"0x then not hex", u"0x7g", ok, "0x7g"},
    {"all-digit last label", u"node.123", malformed, ""},
    // Three labels of digits first: an IPv4 address mistyped, never a node's name.
    {"digits and a letter last", u"1.2.3.4a", malformed, ""},
    {"letter O for a zero", u"192.168.30.1O", malformed, ""},
    {"letter l for a one", u"192.168.30.l0", malformed, ""},
    {"three labels of digits and a name", u"10.0.0.example.net", malformed, ""},
    {"two labels of digits and a name", u"10.0.example.net", ok, "10.0.example.net"},
    {"a letter among the first three labels", u"1a.2.3.example", ok, "1a.2.3.example"},
    // Other scripts stay what they are, and are neither an address nor a name.
    {"Chinese characters", u"节点", malformed, ""},
    {"Chinese name before an address", u"节点 192.168.30.10", malformed, ""},
    {"Hangul", u"10.0.0.\uB3C4", malformed, ""},
    {"accented letter", u"nöde.example.net", malformed, ""},
    {"full-width digit outside the range (U+FF10 is in, U+FF5F is out)", u"1.2.3.4\uFF5F", malformed, ""},
    // An unsafe character goes before the form: the older box says what is wrong.
    {"unsafe and malformed", u"x & y", unsafe, ""},
    {"DEL", u"1.2.3.4\x7F", unsafe, ""},
    {"line feed", u"1.2.3.4\nnetsh", unsafe, ""},
    {"carriage return", u"1.2.3.4\r", unsafe, ""},
    {"NUL", std::u16string(u"1.2.3.4\0", 8), unsafe, ""},
    {"byte 0x1F", u"1.2.3.4\x1F", unsafe, ""},
};

}  // namespace

TEST(NodeAddress, NormalisesAndJudgesEachCase) {
    for (const AddressCase& c : kCases) {
        const JudgedAddress judged = judgeTypedNodeAddress(c.typed);
        EXPECT_EQ(judged.verdict, c.verdict) << c.what;
        EXPECT_EQ(judged.address, c.address) << c.what;
    }
}

TEST(NodeAddress, RefusesEveryUnsafeCharacterInAsciiAndFullWidthForm) {
    for (const char16_t c : std::u16string(u"&|<>^\"%!")) {
        const char16_t fullWidth = static_cast<char16_t>(c - 0x21 + 0xFF01);
        for (const std::u16string& typed :
             {u"1.2.3.4" + std::u16string(1, c), std::u16string(1, fullWidth) + u"calc",
              u"node" + std::u16string(1, fullWidth) + u".example.net"}) {
            EXPECT_EQ(judgeTypedNodeAddress(typed).verdict, unsafe) << "character U+" << std::hex << int(c);
        }
    }
}

TEST(NodeAddress, NormalisingMapsTheWholeFullWidthRangeToAscii) {
    std::u16string fullWidth;
    std::u16string ascii;
    for (char16_t c = 0xFF01; c <= 0xFF5E; ++c) {
        fullWidth += c;
        ascii += static_cast<char16_t>(c - 0xFF01 + 0x21);
    }
    EXPECT_EQ(normaliseNodeAddress(fullWidth), ascii);
    EXPECT_EQ(normaliseNodeAddress(u"\u3000\u3002\uFF61\u3000a\u3000"), u".. a");
}

TEST(NodeAddress, JudgingAloneDoesNotNormalise) {
    EXPECT_EQ(judgeNodeAddress(u"192.168.30.10"), ok);
    EXPECT_EQ(judgeNodeAddress(u" 192.168.30.10"), malformed);
    EXPECT_EQ(judgeNodeAddress(u"１９２.168.30.10"), malformed);
    EXPECT_EQ(judgeNodeAddress(u"192。168.30.10"), malformed);
    EXPECT_EQ(judgeNodeAddress(u"1.2.3.4＆"), malformed);
}
