/*
 * Checks the core text helpers. It covers conversion between wide strings and UTF-8 in both
 * directions, and the replacement of malformed UTF-8 bytes. It also covers ASCII-only case folding
 * and comparison, and the filling of numbered inserts into system message texts. Each table test
 * runs every case even after one fails, and names the failing case in the message.
 */
#include "core/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, Utf8RoundTripKeepsChineseAndAstralCharacters)
{
    // The astral character takes four UTF-8 bytes, so the round trip checks that it comes back
    // whole next to the non-ASCII text and the plain ASCII file name.
    const std::wstring wide = L"软件安装 \U0001F4E6 wall.jpg";
    EXPECT_EQ(core::WideToUtf8(wide), "软件安装 \xF0\x9F\x93\xA6 wall.jpg");
    EXPECT_EQ(core::Utf8ToWide(core::WideToUtf8(wide)), wide);
}

TEST(Text, MalformedUtf8BecomesReplacementCharacters)
{
    struct Case {
        const char* name;
        std::string input;
        std::wstring expected;
    };
    // Each byte that cannot start or continue a valid sequence becomes its own U+FFFD. The
    // truncated lead gives two, the overlong pair gives two and the encoded surrogate gives three,
    // while the valid letters around a lone continuation byte are kept.
    const Case cases[] = {
        {"lone continuation", "a\x80z", L"a\uFFFDz"},
        {"truncated lead at end", "ab\xE8\xBD", L"ab\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"invalid lead", "\xFF", L"\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::Utf8ToWide(c.input), c.expected) << c.name;
    }
}

TEST(Text, CaseFoldingIsAsciiOnly)
{
    EXPECT_TRUE(core::EqualsIgnoreAsciiCase(L"FORM1", L"form1"));
    // The same name is called with narrow and with wide strings, so both forms must exist.
    EXPECT_TRUE(core::EqualsIgnoreAsciiCase(std::string("unenabledfontColor"), std::string("UNENABLEDFONTCOLOR")));
    EXPECT_FALSE(core::EqualsIgnoreAsciiCase(L"Form1", L"Form2"));
    // Only ASCII letters are lowered: the non-ASCII character after JPG passes through unchanged.
    EXPECT_EQ(core::AsciiLower(std::wstring(L"JPG软")), L"jpg软");
}

// The system's texts for the ways starting or reading a file fails, as Windows and Wine word them: whatever the
// text holds, the user never sees a placeholder, and the file takes the place the system meant for it.
struct SystemTextCase {
    const char* name;
    std::wstring_view text;
    std::vector<std::wstring> inserts;
    std::wstring_view shown;
};

TEST(Text, SystemMessagesShowNoPlaceholder)
{
    const std::wstring file = L"C:\\安装\\data\\InstDB.exe";
    // Inserts are numbered from 1, and a number with no matching entry becomes empty text. %12
    // reads both digits, so it picks the twelfth insert, l. %%, %. and %! give the character after
    // the percent, and %n gives a line feed. %0 ends the text. A !s! format after the number is
    // dropped only when it is closed; an unclosed one stays as text.
    const SystemTextCase cases[] = {
        {"NotFound", L"File not found.", {file}, L"File not found."},
        {"BadFormatWine", L"Bad EXE format for %1.", {file}, L"Bad EXE format for C:\\安装\\data\\InstDB.exe."},
        {"BadFormatWindows", L"%1 is not a valid Win32 application.", {file},
         L"C:\\安装\\data\\InstDB.exe is not a valid Win32 application."},
        {"InsertWithFormat", L"The image file %1!s! is valid, but is for a machine type other than %2!s!.",
         {file, L"x64"}, L"The image file C:\\安装\\data\\InstDB.exe is valid, but is for a machine type other than x64."},
        {"InsertNotGiven", L"Cannot run %1 on %2.", {file}, L"Cannot run C:\\安装\\data\\InstDB.exe on ."},
        {"NoInsertsAtAll", L"The operating system cannot run %1.", {}, L"The operating system cannot run ."},
        {"TwoDigitInsert", L"%12 and %1", {L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i", L"j", L"k", L"l"},
         L"l and a"},
        {"Escapes", L"100%% done%.%!% %nnext", {}, L"100% done.! \nnext"},
        {"EndMarker", L"Access is denied.%0 never shown", {file}, L"Access is denied."},
        {"LonePercentAtEnd", L"50%", {}, L"50%"},
        {"FormatWithoutEnd", L"%1!s", {file}, L"C:\\安装\\data\\InstDB.exe!s"},
    };
    for (const SystemTextCase& c : cases) {
        EXPECT_EQ(core::FillMessageInserts(c.text, c.inserts), c.shown) << c.name;
    }
}

} // namespace
