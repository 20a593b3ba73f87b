// The texts and titles of the boxes that end a mapping job (GBK in the program).
#pragma once

#include <string>

extern const char* const kMapJobTitle;
extern const char* const kMapJobDoneText;
extern const char* const kDeleteJobTitle;
extern const char* const kDeleteJobDoneText;
extern const char* const kUnsafeAddressText;
// The map job's box for an address that is neither an IPv4 address nor a host name.
extern const char* const kMalformedAddressText;
// The delete job's box when all ten deletes failed and the process lacks the rights.
extern const char* const kDeleteWithoutRightsText;
// The map job's box when every add went through but the IP Helper service does not run.
extern const char* const kIpHelperStoppedText;

// The map job's box when some of its ten add commands failed.
std::string addFailureText(int failedCount);
