// The application object's pure rules: title, program folder, error text, centring and the scaling rounding.
// Tables of cases; nothing here needs a host.
#include "core/Text.h"
#include "platform/null/NullHost.h"
#include "ui/Application.h"
#include "ui/Component.h"
#include "ui/Form.h"

#include <gtest/gtest.h>

namespace {

// The title is the file name after the last backslash or colon, cut at its first full stop, with
// every character after the first lowered: "my.setup.v2.exe" gives "my", dots in folder names are
// ignored, and ".exe" leaves nothing.
TEST(ApplicationTitle, IsTheFileNameCutBeforeItsFirstFullStopInLowerCaseAfterTheFirstCharacter)
{
    struct Case {
        const wchar_t* modulePath;
        const wchar_t* title;
    };
    const Case cases[] = {
        {L"C:\\Setup\\SETUP.EXE", L"Setup"},
        {L"C:\\a\\my.setup.v2.exe", L"my"}, // the first character keeps its case
        {L"c:\\setup.exe", L"setup"},
        {L"D:\\安装\\软件安装.exe", L"软件安装"},
        {L"D:\\光盘\\安装ABC.EXE", L"安装abc"},
        {L"C:\\Tools\\SETUP", L"Setup"},
        {L"C:\\x.y\\prog", L"prog"},
        {L"C:\\x.y\\PROG", L"Prog"},
        {L"C:SETUP.EXE", L"Setup"},
        {L"\\\\server\\share.d\\INSTALL.EXE", L"Install"},
        {L"C:\\Setup\\.exe", L""},
        // Every script is lowered, not only ASCII letters.
        {L"C:\\Setup\\SETUP\u00C4.EXE", L"Setup\u00E4"},
        {L"C:\\\u00C9TAPE\\\u00C9TAPE\u00C9.EXE", L"\u00C9tape\u00E9"},
        {L"C:\\\u0395\\\u0395\u0393\u039A\u0391\u03A4.EXE", L"\u0395\u03B3\u03BA\u03B1\u03C4"},
        {L"C:\\x\\\uFF33\uFF25\uFF34\uFF35\uFF30.exe", L"\uFF33\uFF45\uFF54\uFF55\uFF50"},
    };
    nullhost::NullHost host;
    // The lambda holds the host by reference, so the host must outlive every call made through it;
    // here both live until the end of the test.
    const ui::LowerCaseFunction lower = [&host](std::wstring_view text) { return host.LowerCase(text); };
    for (const Case& c : cases) {
        // The path is streamed as UTF-8 so that a failure names the failing case, including the
        // non-ASCII ones.
        EXPECT_EQ(ui::DeriveApplicationTitle(c.modulePath, lower), c.title) << core::WideToUtf8(c.modulePath);
    }
}

// The folder keeps its final separator, so a file name can be appended to it directly; with no
// backslash or colon the folder is empty.
TEST(ProgramFolder, EndsAtTheLastBackslashOrColon)
{
    struct Case {
        const wchar_t* modulePath;
        const wchar_t* folder;
    };
    const Case cases[] = {
        {L"C:\\Setup\\SETUP.EXE", L"C:\\Setup\\"},
        {L"C:\\x.y\\prog", L"C:\\x.y\\"},
        {L"C:Setup.exe", L"C:"},
        {L"Setup.exe", L""},
        {L"\\\\server\\share\\Setup.exe", L"\\\\server\\share\\"},
        {L"D:\\软件\\表\\安装.exe", L"D:\\软件\\表\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::ProgramFolderOf(c.modulePath), c.folder) << core::WideToUtf8(c.modulePath);
    }
}

// A full stop is added only when the last character's code is greater than U+002E. Space, '!', ')'
// and ',' are lower, so they stay as they are. '/' is U+002F, and digits, letters and CJK
// characters are all higher, so each of them gains one. A trailing '.' is not greater than itself,
// so it is never doubled.
TEST(ErrorMessage, GainsAFullStopOnlyWhenItsLastCharacterSortsAfterIt)
{
    struct Case {
        const char* name;
        const wchar_t* message;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {"empty stays empty", L"", L""},
        {"file name", L"Cannot open file C:\\Setup\\wall.jpg", L"Cannot open file C:\\Setup\\wall.jpg."},
        {"digit", L"JPEG error #52", L"JPEG error #52."},
        {"full stop stays single", L"Done.", L"Done."},
        {"closing parenthesis sorts before", L"Unknown picture file extension (.gif)",
         L"Unknown picture file extension (.gif)"},
        {"exclamation mark sorts before", L"Failed!", L"Failed!"},
        {"space sorts before", L"Failed ", L"Failed "},
        {"comma sorts before", L"a,", L"a,"},
        {"slash sorts after", L"C:/", L"C:/."},
        {"Chinese character", L"无法打开文件", L"无法打开文件."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::FormatErrorMessage(c.message), c.shown) << c.name;
    }
}

// Each axis gives (screen − window) / 2, and a negative result becomes 0. For example, (1024 −
// 567) / 2 = 228 and (768 − 455) / 2 = 156. For 641 wide, (640 − 641) / 2 truncates to 0, while
// (800 − 1000) / 2 = −100 is raised to 0.
TEST(DesktopCentre, HalvesTruncateTowardZeroAndNeverGoNegative)
{
    struct Case {
        const char* name;
        gfx::Size screen;
        gfx::Size window;
        gfx::Point at;
    };
    const Case cases[] = {
        {"main window", {1024, 768}, {567, 455}, {228, 156}},
        {"dialog", {1024, 768}, {336, 78}, {344, 345}},
        {"odd differences", {801, 601}, {100, 100}, {350, 250}},
        {"same size", {640, 480}, {640, 480}, {0, 0}},
        {"one pixel too wide", {640, 480}, {641, 100}, {0, 190}},
        {"larger than the screen", {800, 600}, {1000, 700}, {0, 0}},
        {"two monitors side by side", {2048, 768}, {567, 455}, {740, 156}},
    };
    for (const Case& c : cases) {
        // Only the window's size is given, never a screen origin, so the results are offsets from
        // the screen's left and top edges.
        const gfx::Point at = ui::CenterOnDesktop(c.screen, c.window);
        EXPECT_EQ(at.x, c.at.x) << c.name;
        EXPECT_EQ(at.y, c.at.y) << c.name;
    }
}

// The expected results are value × numerator ÷ denominator, rounded. For example, 185 × 18 / 12 =
// 277.5 → 278, and 557 × 18 / 12 = 835.5 → 836. On the negative side, −1 × 3 / 2 = −1.5 → −2.
// Fractions below a half round down: 65 / 12 ≈ 5.42 → 5 and 100 / 3 ≈ 33.3 → 33, while 2 / 3 ≈
// 0.67 → 1.
TEST(ScaleValue, RoundsToTheNearestWithHalvesAwayFromZero)
{
    struct Case {
        int value;
        int numerator;
        int denominator;
        int scaled;
    };
    const Case cases[] = {
        {12, 18, 12, 18},   {26, 18, 12, 39},  {185, 18, 12, 278}, {557, 18, 12, 836}, {421, 18, 12, 632},
        {-12, 144, 96, -18}, {-12, 120, 96, -15}, {1, 3, 2, 2},  {-1, 3, 2, -2},     {5, 13, 12, 5},
        {0, 18, 12, 0},     {100, 1, 3, 33},   {2, 1, 3, 1},       {24, 96, 96, 24},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::ScaleValue(c.value, c.numerator, c.denominator), c.scaled)
            << c.value << " * " << c.numerator << " / " << c.denominator;
    }
}

} // namespace
