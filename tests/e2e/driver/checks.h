// How a case reports: every failed check prints at once and marks the run failed; the
// case decides whether it can go on.
#pragma once

#include <string>

// Prints "FAIL: <message>" when the condition is false; returns the condition.
bool check(bool condition, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Progress lines, so a failure's output tells how far the case got.
void note(const char* format, ...) __attribute__((format(printf, 1, 2)));

bool anyCheckFailed();

// GBK text made printable for a UTF-8 log, control characters shown as \xNN.
std::string printable(const std::string& gbk);
// The same for a text read through the wide calls; a character that GBK lacks is shown as
// \uXXXX.
std::string printable(const std::wstring& text);

// An expected text (GBK, as the driver's literals are) in UTF-16. Bytes that are no GBK
// give U+FFFF, which no window text holds, so a broken expectation cannot match.
std::wstring unicodeOf(const std::string& gbk);

// Compares a text read through the wide calls with the expected one, as Unicode; `what`
// names the text in the failure message.
bool checkText(const std::wstring& actual, const std::string& expected, const char* what);
