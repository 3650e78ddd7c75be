// Text helpers shared by the core: UTF-8 <-> wide conversion and ASCII case rules. No platform headers;
// wchar_t is UTF-16 on Windows and UTF-32 on Linux, and both are handled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

wchar_t AsciiLower(wchar_t c);
char AsciiLower(char c);
std::string AsciiLower(std::string_view text);
std::wstring AsciiLower(std::wstring_view text);
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);
bool EqualsIgnoreAsciiCase(std::wstring_view a, std::wstring_view b);

// A system message as the system stores it, made fit to show: each insert (%1 to %99, maybe followed by a
// format between exclamation marks) becomes the text given for it, or nothing when none is given, so that no
// placeholder ever reaches the user. "%%", "%.", "%!" and "% " stand for the character after the percent sign,
// "%n" for a line break, "%r" and "%t" for a carriage return and a tab, and "%0" ends the text.
std::wstring FillMessageInserts(std::wstring_view text, const std::vector<std::wstring>& inserts);

} // namespace core
