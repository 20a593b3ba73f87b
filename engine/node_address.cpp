#include "engine/node_address.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace {

bool isUnsafeCharacter(char16_t c) {
    return c < 0x20 || c == 0x7F || std::u16string_view(u"&|<>^\"%!").find(c) != std::u16string_view::npos;
}

// What a paste brings around an address: blanks, tabs, no-break and other Unicode spaces,
// a byte order mark. Inside the text a tab stays a control character.
bool isPastedBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == 0x00A0 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(char16_t c) {
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

char16_t lowerCase(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

std::vector<std::u16string> splitAtDots(const std::u16string& text) {
    std::vector<std::u16string> parts(1);
    for (const char16_t c : text) {
        if (c == u'.') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

bool holdsOnlyDigitsAndDots(const std::u16string& text) {
    for (const char16_t c : text) {
        if (!isDigit(c) && c != u'.') {
            return false;
        }
    }
    return true;
}

// Four decimal parts of 1..3 digits, each at most 255 and without a leading zero; the
// first part names no network the rules could forward to.
bool isUsableIpv4(const std::u16string& text) {
    const std::vector<std::u16string> parts = splitAtDots(text);
    if (parts.size() != 4) {
        return false;
    }
    int values[4] = {};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::u16string& part = parts[i];
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == u'0')) {
            return false;
        }
        for (const char16_t c : part) {
            values[i] = values[i] * 10 + (c - u'0');
        }
        if (values[i] > 255) {
            return false;
        }
    }
    // 0: this network; 127: loopback, the server itself; 224 and above: multicast, reserved
    // and broadcast.
    return values[0] != 0 && values[0] != 127 && values[0] < 224;
}

bool isHostLabel(const std::u16string& label) {
    if (label.empty() || label.size() > 63 || label.front() == u'-' || label.back() == u'-') {
        return false;
    }
    for (const char16_t c : label) {
        if (!isLetter(c) && !isDigit(c) && c != u'-') {
            return false;
        }
    }
    return true;
}

bool isAllDigits(const std::u16string& label) {
    for (const char16_t c : label) {
        if (!isDigit(c)) {
            return false;
        }
    }
    return !label.empty();
}

// Windows' address parser takes such a last label for a number ("0x7f000001" is
// 127.0.0.1, "10.1" is 10.0.0.1), so the name would never be looked up.
bool readsAsNumber(const std::u16string& label) {
    if (isAllDigits(label)) {
        return true;
    }
    if (label.size() < 2 || label[0] != u'0' || lowerCase(label[1]) != u'x') {
        return false;
    }
    for (std::size_t i = 2; i < label.size(); ++i) {
        if (!isHexDigit(label[i])) {
            return false;
        }
    }
    return true;
}

bool isLocalhost(const std::u16string& text) {
    const std::u16string localhost = u"localhost";
    if (text.size() != localhost.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lowerCase(text[i]) != localhost[i]) {
            return false;
        }
    }
    return true;
}

// Three labels of digits first ("192.168.30.1O", "1.2.3.4a"): an IPv4 address mistyped,
// not a name anybody gave a node.
bool looksLikeMistypedIpv4(const std::vector<std::u16string>& labels) {
    return labels.size() >= 3 && isAllDigits(labels[0]) && isAllDigits(labels[1]) && isAllDigits(labels[2]);
}

bool isUsableHostName(const std::u16string& text) {
    if (text.size() > 253 || isLocalhost(text)) {
        return false;
    }
    const std::vector<std::u16string> labels = splitAtDots(text);
    if (looksLikeMistypedIpv4(labels)) {
        return false;
    }
    for (const std::u16string& label : labels) {
        if (!isHostLabel(label)) {
            return false;
        }
    }
    return !readsAsNumber(labels.back());
}

}  // namespace

std::u16string normaliseNodeAddress(const std::u16string& typed) {
    std::u16string text;
    text.reserve(typed.size());
    for (const char16_t c : typed) {
        if (c >= 0xFF01 && c <= 0xFF5E) {
            text += static_cast<char16_t>(c - 0xFF01 + 0x21);
        } else if (c == 0x3000) {
            text += u' ';
        } else if (c == 0x3002 || c == 0xFF61) {
            text += u'.';
        } else {
            text += c;
        }
    }
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && isPastedBlank(text[first])) {
        ++first;
    }
    while (end > first && isPastedBlank(text[end - 1])) {
        --end;
    }
    text = text.substr(first, end - first);
    // A name written fully qualified ("node.example.net.") means the same name.
    if (!text.empty() && text.back() == u'.') {
        text.pop_back();
    }
    return text;
}

AddressVerdict judgeNodeAddress(const std::u16string& address) {
    for (const char16_t c : address) {
        if (isUnsafeCharacter(c)) {
            return AddressVerdict::Unsafe;
        }
    }
    // Anything beyond ASCII is refused here as well: it is neither an address nor a name.
    const bool usable = holdsOnlyDigitsAndDots(address) ? isUsableIpv4(address) : isUsableHostName(address);
    return usable ? AddressVerdict::Accepted : AddressVerdict::Malformed;
}

JudgedAddress judgeTypedNodeAddress(const std::u16string& typed) {
    const std::u16string text = normaliseNodeAddress(typed);
    const AddressVerdict verdict = judgeNodeAddress(text);
    if (verdict != AddressVerdict::Accepted) {
        return {verdict, std::string()};
    }
    // Accepted text is ASCII through and through.
    return {verdict, std::string(text.begin(), text.end())};
}
