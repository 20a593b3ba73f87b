#include "code_page.h"

#include <windows.h>

#include "checks.h"

namespace {

unsigned expected = 0;

}  // namespace

bool expectCodePage(unsigned codePage) {
    expected = codePage;
    const unsigned actual = GetACP();
    note("ANSI code page %u, code page 936 %s", actual, IsValidCodePage(936) ? "installed" : "missing");
    return check(actual == codePage, "the ANSI code page here is %u, but the case is meant for %u", actual,
                 codePage);
}

unsigned caseCodePage() {
    return expected != 0 ? expected : GetACP();
}

bool widePathExpected() {
    return caseCodePage() != 936 && IsValidCodePage(936);
}
