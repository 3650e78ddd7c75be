// End-to-end tests of what the buttons do: start the database installer, end the program, or nothing.
// The installer in the test's program folder records each start (its command line and current directory).
#include "LauncherTest.h"

#include <cstddef>
#include <cwctype>
#include <fstream>

namespace e2e {
namespace {

// One recorded start of the installer, as parsed from a line of the record file.
struct InstallerStart {
    std::wstring commandLine;
    std::wstring currentDirectory;
};

// Splits each record line at its last tab: the text before it is the command line and the text
// after it is the current directory, so a tab inside the command line stays in it. A line without
// a tab becomes a start with an empty directory, for example "C:\p\InstDB.exe\tC:\w" gives
// {"C:\p\InstDB.exe", "C:\w"}.
std::vector<InstallerStart> ReadStarts(const fs::path& record) {
    std::vector<InstallerStart> starts;
    for (const std::wstring& line : ReadLines(record.native())) {
        const size_t tab = line.rfind(L'\t');
        if (tab == std::wstring::npos) starts.push_back({line, {}});
        else starts.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return starts;
}

// The command line a start without arguments gives: the path alone, quoted or not, maybe followed by
// the blank a shell leaves where arguments would go.
std::wstring PathOfArgumentlessCommandLine(std::wstring commandLine) {
    while (!commandLine.empty() && commandLine.back() == L' ') commandLine.pop_back();
    // Quotes are stripped only when at least two characters remain and both ends are quotes, so a
    // lone quote is returned as it is. For example "\"C:\a b\x.exe\" " loses its blank and then
    // its quotes, giving C:\a b\x.exe.
    if (commandLine.size() >= 2 && commandLine.front() == L'"' && commandLine.back() == L'"')
        return commandLine.substr(1, commandLine.size() - 2);
    return commandLine;
}

// A folder layout to run the installer test in; name becomes the test name and programFolder is
// passed to MakeProgramFolder.
struct FolderCase {
    const char* name;
    std::wstring_view programFolder;
};

// Lets googletest print the case by its name instead of its bytes.
void PrintTo(const FolderCase& testCase, std::ostream* out) { *out << testCase.name; }

class InstallerTest : public LauncherTest96, public testing::WithParamInterface<FolderCase> {};
class InstallerTest96 : public LauncherTest96 {};

// Two presses, first by Enter on the focused button and then by a click, must each start the
// installer. Every recorded start is then checked, so a start with arguments or in another
// directory fails the test.
TEST_P(InstallerTest, EachPressStartsItWithoutArgumentsInTheLaunchersCurrentDirectory) {
    MakeProgramFolder(std::wstring(GetParam().programFolder));
    ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());
    ASSERT_TRUE(WaitForFocus(kInstallButton));
    PressKey(VK_RETURN);
    // Waiting for the first start before clicking keeps the two presses counted apart.
    ASSERT_TRUE(WaitForInstallerStarts(1)) << "Enter on the focused button started nothing";
    Click(ButtonCenter(kInstallButton));
    ASSERT_TRUE(WaitForInstallerStarts(2)) << "a second press started nothing";

    for (const InstallerStart& start : ReadStarts(RecordPath())) {
        SCOPED_TRACE("recorded command line: " + ToUtf8(start.commandLine));
        EXPECT_TRUE(SameWindowsPath(PathOfArgumentlessCommandLine(start.commandLine), InstallerPath().native()));
        EXPECT_TRUE(SameWindowsPath(start.currentDirectory, WorkingFolder().native()))
            << "current directory " << ToUtf8(start.currentDirectory);
    }
    // Starting the installer leaves the launcher's window shown.
    EXPECT_TRUE(IsShown(MainWindow()));
}

// The second case puts blanks and Chinese characters in the path, which tests both quoting and
// wide-character handling.
INSTANTIATE_TEST_SUITE_P(Folders, InstallerTest,
                         testing::Values(FolderCase{"Plain", L"program"},
                                         FolderCase{"SpacesAndChinese", L"E2E 测试 目录\\程序"}),
                         [](const auto& info) { return std::string(info.param.name); });

// What can be wrong with the installer; each press says so once, and the launcher goes on.
enum class BrokenInstaller { Missing, Empty, NotAProgram, Folder };

struct BrokenCase {
    const char* name;
    BrokenInstaller broken;
};

void PrintTo(const BrokenCase& testCase, std::ostream* out) { *out << testCase.name; }

class BrokenInstallerTest : public LauncherTest96, public testing::WithParamInterface<BrokenCase> {};

// Removing the installer first gives every fault the same starting point; Missing then just leaves
// it absent.
TEST_P(BrokenInstallerTest, EachPressReportsItOnceAndTheLauncherGoesOn) {
    RemoveInstaller();
    switch (GetParam().broken) {
    case BrokenInstaller::Missing: break;
    case BrokenInstaller::Empty: std::ofstream(InstallerPath(), std::ios::binary).close(); break;
    case BrokenInstaller::NotAProgram: {
        std::ofstream text(InstallerPath(), std::ios::binary);
        text << "this is not a program\r\n";
        break;
    }
    case BrokenInstaller::Folder: fs::create_directories(InstallerPath()); break;
    }
    ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());
    ASSERT_TRUE(WaitForFocus(kInstallButton));
    // Each of the two presses must bring exactly one box, and afterwards the keyboard must be back
    // on the install button.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE("press " + std::to_string(press + 1));
        PressKey(VK_RETURN);
        HWND box = WaitForMessageBox();
        ASSERT_NE(box, nullptr) << "the failure was not reported";
        const MessageBoxInfo info = ReadMessageBox(box);
        // The box text must begin with "Cannot start <installer path>: " and continue with the
        // system's reason.
        const std::wstring expected = L"Cannot start " + InstallerPath().native() + L": ";
        EXPECT_EQ(info.text.substr(0, expected.size()), expected) << ToUtf8(info.text);
        // The extra one asks for at least two characters after the prefix, more than the final
        // period alone.
        EXPECT_GT(info.text.size(), expected.size() + 1) << "no reason given";
        // The system's reason comes with its placeholders ("%1") filled, never as stored.
        bool placeholder = false;
        // Looks at each character with the one after it; stopping at size - 1 keeps i + 1 in
        // range, and an empty text skips the loop.
        for (std::size_t i = 0; i + 1 < info.text.size(); ++i) {
            placeholder = placeholder || (info.text[i] == L'%' && iswdigit(info.text[i + 1]));
        }
        EXPECT_FALSE(placeholder) << ToUtf8(info.text);
        EXPECT_EQ(info.text.back(), L'.');
        EXPECT_EQ(info.caption, L"Setup");
        EXPECT_EQ(info.owner, ApplicationWindow());
        ASSERT_TRUE(PressOk(box));
        // Any box seen during the whole waiting period counts as a second report.
        EXPECT_TRUE(StaysFalse([&] { return MessageBoxNow() != nullptr; })) << "reported twice";
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == MainWindow(); })) << "keyboard not back";
        EXPECT_TRUE(WaitForFocus(kInstallButton));
    }
    // A broken installer never counts as started.
    EXPECT_EQ(InstallerStarts(), 0);
    PressKey(VK_TAB);
    // Tab must move the focus from the install button to button 1, which shows the launcher still
    // handles keys.
    EXPECT_TRUE(WaitForFocus(1)) << "the launcher no longer takes keys";
    EXPECT_TRUE(Launcher().IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenInstallerTest,
                         testing::Values(BrokenCase{"Missing", BrokenInstaller::Missing},
                                         BrokenCase{"Empty", BrokenInstaller::Empty},
                                         BrokenCase{"NotAProgram", BrokenInstaller::NotAProgram},
                                         BrokenCase{"Folder", BrokenInstaller::Folder}),
                         [](const auto& info) { return std::string(info.param.name); });

// An installer path past the old 260-character limit: it starts where the system allows it, and otherwise
// the user is told why, once; never silence.
TEST_F(InstallerTest96, APathLongerThanTheOldLimitStartsOrIsReported) {
    // The program folder 248 characters long: the launcher's own path stays inside the old limit, the
    // installer's ("data\\InstDB.exe" is six characters longer than "Setup.exe") goes past it.
    std::wstring folder = L"program";
    // The one counts the separator between the test folder and the program folder. The loop adds
    // 11-character segments while one more still fits below 248, and the last segment of x's fills
    // up to exactly 248. For example, with base 41 the loop stops at a folder of 205 characters,
    // and one x makes 41 + 207 = 248.
    const size_t base = TestFolder().native().size() + 1;
    while (base + folder.size() + 11 < 248) folder += L"\\abcdefghij";
    folder += L"\\" + std::wstring(248 - base - folder.size() - 1, L'x');
    MakeProgramFolder(folder);
    ASSERT_EQ(ProgramFolder().native().size(), 248u);
    ASSERT_GT(InstallerPath().native().size(), 260u);
    ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());
    ASSERT_TRUE(WaitForFocus(kInstallButton));
    PressKey(VK_RETURN);
    HWND box = nullptr;
    // Either outcome passes. box is set inside the lambda, so after the wait it tells which
    // outcome happened.
    ASSERT_TRUE(WaitUntil([&] { return InstallerStarts() > 0 || (box = MessageBoxNow()) != nullptr; }))
        << "neither started nor reported";
    if (box) {
        const std::wstring text = ReadMessageBox(box).text;
        // rfind at position 0 returning 0 is a prefix test.
        EXPECT_EQ(text.rfind(L"Cannot start " + InstallerPath().native(), 0), 0u) << ToUtf8(text);
        ASSERT_TRUE(PressOk(box));
    }
    // In both outcomes the keyboard must return to the main window.
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == MainWindow(); }));
}

class QuietButtonTest : public LauncherTest96 {};

TEST_F(QuietButtonTest, WebsiteButtonDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());
    Click(ButtonCenter(3));
    // Waiting for the focus proves the click landed, so the silence that follows means something.
    ASSERT_TRUE(WaitForFocus(3)) << "the click did not reach the button";
    // Fails if, at any time during the wait, the program exits, shows a box or starts the
    // installer.
    EXPECT_TRUE(StaysFalse([&] { return !Launcher().IsRunning() || MessageBoxNow() || InstallerStarts() > 0; }));
    EXPECT_TRUE(IsShown(MainWindow()));
}

// A button that ends the program, given by its index for ButtonCenter.
struct CloseCase {
    const char* name;
    int button;
};

void PrintTo(const CloseCase& testCase, std::ostream* out) { *out << testCase.name; }

class CloseButtonTest : public LauncherTest96, public testing::WithParamInterface<CloseCase> {};

// The program must exit by itself with code 0 and without starting the installer.
TEST_P(CloseButtonTest, EndsTheProgramWithExitCodeZero) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());
    Click(ButtonCenter(GetParam().button));
    ASSERT_TRUE(Launcher().WaitForExit()) << "the program is still running";
    EXPECT_EQ(Launcher().ExitCode(), 0u);
    EXPECT_EQ(InstallerStarts(), 0);
}

// Besides the Exit button, button 4 (ContactUs) also ends the program.
INSTANTIATE_TEST_SUITE_P(Buttons, CloseButtonTest,
                         testing::Values(CloseCase{"Exit", kExitButton}, CloseCase{"ContactUs", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
