// Keeps node addresses that the command interpreter would act on out of command lines.
#pragma once

#include <string>

#include "engine/lead_bytes.h"

// True when no character of the address is one of & | < > ^ " % ! or a control
// character (below 0x20, or 0x7F). The address is walked character by character, so
// the second byte of a double-byte character (亅 is 81 7C) is never taken for '|'.
bool isSafeNodeAddress(const std::string& address, LeadBytePredicate isLeadByte);
