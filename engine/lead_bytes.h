// Lead bytes of the double-byte ANSI code pages, for code that walks GBK text or paths
// byte by byte.
#pragma once

// Whether a byte opens a double-byte character in the ANSI code page in use.
using LeadBytePredicate = bool (*)(unsigned char byte);

// The lead bytes of code page 936 (GBK): 0x81..0xFE.
bool isGbkLeadByte(unsigned char byte);
