// The node address as the operator typed it: full-width forms that a Chinese input method
// types are made ASCII, and the text is judged before any command is built with it.
#pragma once

#include <string>

enum class AddressVerdict {
    Accepted,
    // Holds a character the command interpreter acts on, or a control character.
    Unsafe,
    // Neither an IPv4 address nor a host name.
    Malformed,
};

struct JudgedAddress {
    AddressVerdict verdict;
    // The normalised text, all ASCII, when accepted; empty otherwise.
    std::string address;
};

// Full-width forms U+FF01..U+FF5E become their ASCII characters, U+3000 a blank, 。 and ｡
// a dot; then the blanks that a paste brings go at both ends (blank, tab, U+00A0,
// U+2000..U+200B, U+202F, U+205F, U+3000, U+FEFF), and one trailing dot.
std::u16string normaliseNodeAddress(const std::u16string& typed);

// Judges a text as it stands, without normalising: unsafe characters first, then whether
// it is a usable IPv4 address (dotted decimal, no leading zeros, no network 0, loopback or
// 224 and above) or host name (labels of letters, digits and '-'; the last label neither
// all digits nor 0x-hex, which Windows would read as an address; not three labels of digits
// first, a mistyped IPv4 address; not localhost).
AddressVerdict judgeNodeAddress(const std::u16string& address);

// What the jobs do with the box's text: normalise, then judge.
JudgedAddress judgeTypedNodeAddress(const std::u16string& typed);
