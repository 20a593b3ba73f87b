// The ANSI code page the process runs with, as the byte walkers of the program see it.
#pragma once

// Whether a byte opens a double-byte character in the system's ANSI code page; the
// LeadBytePredicate of the real program.
bool isAnsiLeadByte(unsigned char byte);
