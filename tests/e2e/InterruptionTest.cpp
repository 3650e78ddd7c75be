// End-to-end tests of what a user meets when something interrupts them: a press held while a key opens the
// dialog, boxes and dialogs closed by each of their ways, minimising and restoring. After each, the keyboard
// must reach the window the user was in, with the focus where it was and the frame in its active look.
// Nothing here brings a window to the foreground or sets the focus before checking.
#include "LauncherTest.h"
#include "SkinReference.h"

namespace e2e {
namespace {

constexpr int kWebsiteButton = 3;
constexpr int kComponentsButton = 1;  // "安装数据库组件(windows98/95)": opens the dialog
constexpr int kZovudeveButton = 2;    // "安装zovudeve": opens the dialog
constexpr POINT kMinimizeButtonFromRight{71 - 10, 14};  // centre of the frame's minimize button

class InterruptionTest : public LauncherTest96 {
protected:
    void StartReady() {
        ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());
        ASSERT_TRUE(WaitForFocus(kInstallButton)) << "focused button at start: " << FocusedButton();
    }

    HWND Dialog() { return FindTopLevel(Launcher().Id(), L"TForm2"); }
    int DialogCount() {
        int count = 0;
        for (HWND window : TopLevelWindows(Launcher().Id())) count += ClassName(window) == L"TForm2" ? 1 : 0;
        return count;
    }
    HWND DialogButton(std::wstring_view caption) {
        HWND dialog = Dialog();
        if (!dialog) return nullptr;
        for (HWND child : ChildWindows(dialog))
            if (ClassName(child) == L"TbsSkinButton" && WindowText(child) == caption) return child;
        return nullptr;
    }
    HWND DialogFocus() {
        HWND dialog = Dialog();
        return dialog ? FocusedWindow(dialog) : nullptr;
    }
    bool WaitForDialog() {
        return WaitUntil([&] { return IsShown(Dialog()) && GetForegroundWindow() == Dialog(); });
    }
    bool WaitForMainBack() {
        return WaitUntil([&] { return Dialog() == nullptr && IsShown(MainWindow()); });
    }

    // The keyboard reaches the main window by itself, with the focus on that button, and Tab moves it on.
    void ExpectKeyboardOnMain(int focused) {
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == MainWindow(); }))
            << "the foreground window is " << ToUtf8(ClassName(GetForegroundWindow()));
        EXPECT_TRUE(WaitForFocus(focused)) << "focus on " << FocusedButton() << ", not " << focused;
        ExpectActiveFrame();
        PressKey(VK_TAB);
        EXPECT_TRUE(WaitForFocus((focused + 1) % 6)) << "Tab did not move the focus: on " << FocusedButton();
    }

    // The frame's top-left corner as the active frame picture draws it.
    void ExpectActiveFrame() {
        std::string error;
        const SkinPicture* frame = LoadSkinPicture(L"main.bmp", &error);
        const SkinPicture* mask = LoadSkinPicture(L"mask.bmp", &error);
        ASSERT_TRUE(frame && mask) << error;
        const std::vector<PicturePiece> corner{{"top-left of the active frame", {0, 0, 27, 29}, {0, 0}}};
        auto shows = [&] { return ShowsPieces(ScreenShot::Capture(WindowRect(MainWindow())), *frame, corner, mask); };
        WaitUntil([&] { return static_cast<bool>(shows()); }, Milliseconds(3000));
        EXPECT_TRUE(shows()) << "the frame is not in its active look";
    }

    POINT MinimizeButton() const {
        const RECT outer = WindowRect(MainWindow());
        return {outer.right - kMinimizeButtonFromRight.x, outer.top + kMinimizeButtonFromRight.y};
    }
};

// Held on an install button, Enter opens the dialog; releasing the mouse over where the button was must
// not open a second one inside the first, and closing the dialog must not pull it from under the flow.
TEST_F(InterruptionTest, APressHeldWhileEnterOpensTheDialogOpensOnlyOne) {
    ASSERT_NO_FATAL_FAILURE(StartReady());
    MouseMove(ButtonCenter(kZovudeveButton));
    MouseDown(MouseButton::Left);
    ASSERT_TRUE(WaitForFocus(kZovudeveButton));
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitForDialog()) << "Enter on the held button did not open the dialog";
    MouseUp(MouseButton::Left);
    EXPECT_TRUE(StaysFalse([&] { return DialogCount() != 1 || !IsShown(Dialog()); }))
        << "the release opened a second dialog or closed the first";
    Click(CenterOf(WindowRect(DialogButton(L"取消"))));
    ASSERT_TRUE(WaitForMainBack()) << "取消 did not bring the main window back";
    EXPECT_TRUE(StaysFalse([&] { return Dialog() != nullptr; })) << "a second dialog came up";
    ASSERT_TRUE(Launcher().IsRunning()) << "the program died";
    ExpectKeyboardOnMain(kZovudeveButton);

    Click(ButtonCenter(kExitButton));
    ASSERT_TRUE(Launcher().WaitForExit());
    EXPECT_EQ(Launcher().ExitCode(), 0u);
}

// Space held on a button while Enter on it opens the dialog and hides the window: the release clicks
// nothing, and no second dialog comes.
TEST_F(InterruptionTest, SpaceHeldWhileTheWindowIsHiddenClicksNothingOnRelease) {
    ASSERT_NO_FATAL_FAILURE(StartReady());
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitForFocus(kZovudeveButton));
    KeyDown(VK_SPACE);
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitForDialog());
    KeyUp(VK_SPACE);
    EXPECT_TRUE(StaysFalse([&] { return DialogCount() != 1 || !IsShown(Dialog()); }))
        << "the Space release opened a second dialog or closed the first";
    Click(CenterOf(WindowRect(DialogButton(L"取消"))));
    ASSERT_TRUE(WaitForMainBack());
    ExpectKeyboardOnMain(kZovudeveButton);
}

// The ways the dialog can close; after each the keyboard is back on the button that opened it.
enum class DialogEnd { CancelClick, CancelSpace, CancelEnter, CloseRequest };

struct DialogEndCase {
    const char* name;
    DialogEnd end;
};

void PrintTo(const DialogEndCase& testCase, std::ostream* out) { *out << testCase.name; }

class DialogEndTest : public InterruptionTest, public testing::WithParamInterface<DialogEndCase> {};

TEST_P(DialogEndTest, GivesTheKeyboardBackToTheButtonThatOpenedIt) {
    ASSERT_NO_FATAL_FAILURE(StartReady());
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitForFocus(kComponentsButton));
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitForDialog());
    HWND cancel = DialogButton(L"取消");
    ASSERT_NE(cancel, nullptr);
    switch (GetParam().end) {
    case DialogEnd::CancelClick: Click(CenterOf(WindowRect(cancel))); break;
    case DialogEnd::CancelSpace:
    case DialogEnd::CancelEnter:
        PressKey(VK_TAB);
        PressKey(VK_TAB);
        ASSERT_TRUE(WaitUntil([&] { return DialogFocus() == cancel; })) << "Tab did not reach 取消";
        PressKey(GetParam().end == DialogEnd::CancelSpace ? VK_SPACE : VK_RETURN);
        break;
    case DialogEnd::CloseRequest: PostMessageW(Dialog(), WM_CLOSE, 0, 0); break;
    }
    ASSERT_TRUE(WaitForMainBack());
    ExpectKeyboardOnMain(kComponentsButton);
}

INSTANTIATE_TEST_SUITE_P(Ways, DialogEndTest,
                         testing::Values(DialogEndCase{"CancelClicked", DialogEnd::CancelClick},
                                         DialogEndCase{"CancelBySpace", DialogEnd::CancelSpace},
                                         DialogEndCase{"CancelByEnter", DialogEnd::CancelEnter},
                                         DialogEndCase{"CloseRequest", DialogEnd::CloseRequest}),
                         [](const auto& info) { return std::string(info.param.name); });

// Minimised from the frame and restored from the taskbar entry: the window comes back active, the focus
// where it was.
TEST_F(InterruptionTest, MinimiseAndRestoreKeepTheKeyboardWhereItWas) {
    ASSERT_NO_FATAL_FAILURE(StartReady());
    for (int i = 0; i < kWebsiteButton; ++i) PressKey(VK_DOWN);
    ASSERT_TRUE(WaitForFocus(kWebsiteButton));
    Click(MinimizeButton());
    ASSERT_TRUE(WaitUntil([&] { return !IsShown(MainWindow()) && IsMinimized(ApplicationWindow()); }));
    PostMessageW(ApplicationWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsShown(MainWindow()); }));
    ExpectKeyboardOnMain(kWebsiteButton);
}

// The same with the dialog up, minimised and restored from the taskbar entry.
TEST_F(InterruptionTest, MinimiseAndRestoreWithTheDialogUpKeepTheDialogsFocus) {
    ASSERT_NO_FATAL_FAILURE(StartReady());
    Click(ButtonCenter(kZovudeveButton));
    ASSERT_TRUE(WaitForDialog());
    HWND install = DialogButton(L"安装");
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return DialogFocus() == install; }));
    PostMessageW(ApplicationWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsShown(Dialog()) && IsMinimized(ApplicationWindow()); }))
        << "minimising the application left the dialog on the screen";
    PostMessageW(ApplicationWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitForDialog()) << "the dialog did not come back to the foreground";
    EXPECT_TRUE(WaitUntil([&] { return DialogFocus() == install; })) << "the focus left 安装";
    EXPECT_FALSE(IsShown(MainWindow()));
    PressKey(VK_TAB);
    EXPECT_TRUE(WaitUntil([&] { return DialogFocus() == DialogButton(L"取消"); })) << "Tab does nothing";
    PressKey(VK_SPACE);
    ASSERT_TRUE(WaitForMainBack());
    ExpectKeyboardOnMain(kZovudeveButton);
}

// The title is the file name with every character after the first in lower case, whatever its script.
struct TitleCase {
    const char* name;
    const wchar_t* exeName;
    const wchar_t* title;
};

void PrintTo(const TitleCase& testCase, std::ostream* out) { *out << testCase.name; }

class TitleTest : public LauncherTest96, public testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, LowersEveryScript) {
    MakeProgramFolder(L"program", GetParam().exeName);
    ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());
    EXPECT_EQ(ToUtf8(WindowText(ApplicationWindow())), ToUtf8(GetParam().title));
}

INSTANTIATE_TEST_SUITE_P(
    Names, TitleTest,
    testing::Values(TitleCase{"LatinDiacritics", L"SETUP\u00C4\u00D6.EXE", L"Setup\u00E4\u00F6"},
                    TitleCase{"Greek", L"\u0395\u0393\u039A\u0391\u03A4\u0391\u03A3\u03A4\u0391\u03A3\u0397.exe",
                              L"\u0395\u03B3\u03BA\u03B1\u03C4\u03B1\u03C3\u03C4\u03B1\u03C3\u03B7"},
                    TitleCase{"FullWidth", L"\uFF33\uFF25\uFF34\uFF35\uFF30.EXE", L"\uFF33\uFF45\uFF54\uFF55\uFF50"}),
    [](const auto& info) { return std::string(info.param.name); });

// A caption set from outside is what the frame draws.
TEST_F(InterruptionTest, TheFrameDrawsTheCaptionSetFromOutside) {
    ASSERT_NO_FATAL_FAILURE(StartReady());
    const RECT outer = WindowRect(MainWindow());
    const RECT caption{outer.left + 30, outer.top + 6, outer.left + 250, outer.top + 24};
    ASSERT_TRUE(WaitUntilSettled(caption));
    const ScreenShot before = ScreenShot::Capture(caption);
    SendMessageTimeoutW(MainWindow(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"WWWWWWWW"), SMTO_ABORTIFHUNG, 5000,
                        nullptr);
    EXPECT_EQ(WindowText(MainWindow()), L"WWWWWWWW");
    ASSERT_TRUE(WaitUntilSettled(caption));
    EXPECT_FALSE(ScreenShot::Capture(caption) == before) << "the frame still draws the old caption";
    SendMessageTimeoutW(MainWindow(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"软件安装"), SMTO_ABORTIFHUNG, 5000,
                        nullptr);
    ASSERT_TRUE(WaitUntilSettled(caption));
    EXPECT_TRUE(ScreenShot::Capture(caption) == before) << "the frame does not draw the caption set back";
}

}  // namespace
}  // namespace e2e
