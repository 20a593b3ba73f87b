// The ANSI code page a case runs under, and which path the program must take there: its
// ANSI calls where the code page is 936, the wide calls where it is another.
#pragma once

// Takes the code page that the test command names for the case and checks that this
// process runs under it (the program, started from here, inherits the same locale), so a
// prefix that silently stayed at 936 cannot pass a case meant for another code page.
bool expectCodePage(unsigned codePage);

// The code page the case runs under: the one named, else this process's own.
unsigned caseCodePage();

// Whether the program must take its wide path here.
bool widePathExpected();
