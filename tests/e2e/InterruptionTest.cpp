// End-to-end tests of what a user meets when something interrupts them: a press held while a key opens the
// dialog, boxes and dialogs closed by each of their ways, minimising and restoring. After each, the keyboard
// must reach the window the user was in, with the focus where it was and the frame in its active look.
// Nothing here brings a window to the foreground or sets the focus before checking.
#include "BackdropWindow.h"
#include "LauncherTest.h"
#include "SkinReference.h"

#include <oleacc.h>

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
        // The start-up activation must be over before a test's first press, or it lands in the middle of the
        // press on a slow machine. Checked only, never forced.
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == MainWindow(); })) << "never the foreground";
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

// The main window's own minimise, by whatever way another program asks for it (rather than through the
// application window), is the application's: the main window leaves the screen without an iconic strip of its
// own, the keys typed meanwhile act on nothing, and the application's restore brings it back as it was, the
// keyboard on it.
enum class MainMinimise { SystemCommand, ShowMinimized, ShowMinimizedNoActivate };

struct MainMinimiseCase {
    const char* name;
    MainMinimise way;
};

void PrintTo(const MainMinimiseCase& testCase, std::ostream* out) { *out << testCase.name; }

class MainMinimiseTest : public InterruptionTest, public testing::WithParamInterface<MainMinimiseCase> {};

TEST_P(MainMinimiseTest, MinimisesTheWholeApplication) {
    ASSERT_NO_FATAL_FAILURE(StartReady());
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitForFocus(kZovudeveButton));
    const RECT before = WindowRect(MainWindow());
    switch (GetParam().way) {
    case MainMinimise::SystemCommand: PostMessageW(MainWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0); break;
    case MainMinimise::ShowMinimized: ShowWindow(MainWindow(), SW_MINIMIZE); break;
    case MainMinimise::ShowMinimizedNoActivate: ShowWindow(MainWindow(), SW_SHOWMINNOACTIVE); break;
    }
    ASSERT_TRUE(WaitUntil([&] { return !IsShown(MainWindow()) && IsMinimized(ApplicationWindow()); }))
        << "the application did not minimise";
    EXPECT_TRUE(StaysFalse([&] { return IsShown(MainWindow()); })) << "an iconic strip of the main window";
    PressKey(VK_RETURN);
    KeyDown(VK_SPACE);
    KeyUp(VK_SPACE);
    EXPECT_TRUE(StaysFalse([&] { return Dialog() != nullptr; })) << "a key reached the hidden button";
    PostMessageW(ApplicationWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsShown(MainWindow()); })) << "the restore did not bring it back";
    EXPECT_TRUE(WaitUntil([&] { return !IsMinimized(MainWindow()); })) << "it came back as an iconic strip";
    const RECT after = WindowRect(MainWindow());
    EXPECT_TRUE(EqualRect(&before, &after)) << "the window came back at another place or size";
    RECT client{};
    GetClientRect(MainWindow(), &client);
    EXPECT_EQ(client.bottom, 421) << "client height";
    ExpectKeyboardOnMain(kZovudeveButton);
    Click(ButtonCenter(kExitButton));
    ASSERT_TRUE(Launcher().WaitForExit());
    EXPECT_EQ(Launcher().ExitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MainMinimiseTest,
    testing::Values(MainMinimiseCase{"SystemCommand", MainMinimise::SystemCommand},
                    MainMinimiseCase{"ShowMinimized", MainMinimise::ShowMinimized},
                    MainMinimiseCase{"ShowMinimizedNoActivate", MainMinimise::ShowMinimizedNoActivate}),
    [](const auto& info) { return std::string(info.param.name); });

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

// ---- One press rule: a press held while its window loses the user acts on no release -------------------

// Defined here: the import library's IID_IAccessible is the address of a thunk under MinGW.
constexpr IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// The state a tool reads of an object's child (CHILDID_SELF for the object), -1 when it cannot be read.
long AccessibleState(HWND window, LONG objectId, long child) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(objectId), kIidAccessible,
                                          reinterpret_cast<void**>(&object))) || !object)
        return -1;
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = child;
    VARIANT state;
    VariantInit(&state);
    const long result = SUCCEEDED(object->get_accState(id, &state)) && state.vt == VT_I4 ? state.lVal : -1;
    object->Release();
    return result;
}

// The title bar's child of that name, or -1.
long TitleBarChild(HWND window, std::wstring_view name) {
    IAccessible* bar = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_TITLEBAR), kIidAccessible,
                                          reinterpret_cast<void**>(&bar))) || !bar)
        return -1;
    long count = 0;
    bar->get_accChildCount(&count);
    long found = -1;
    for (long i = 1; i <= count && found < 0; ++i) {
        VARIANT id;
        VariantInit(&id);
        id.vt = VT_I4;
        id.lVal = i;
        BSTR text = nullptr;
        if (SUCCEEDED(bar->get_accName(id, &text)) && text && std::wstring_view(text, SysStringLen(text)) == name)
            found = i;
        SysFreeString(text);
    }
    bar->Release();
    return found;
}

// The window holding the mouse capture in the launcher's user-interface thread, if any.
HWND CaptureOf(HWND anyWindowOfThread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    const DWORD thread = GetWindowThreadProcessId(anyWindowOfThread, nullptr);
    return thread && GetGUIThreadInfo(thread, &info) ? info.hwndCapture : nullptr;
}

std::string Describe(const RECT& rect) {
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ") - (" + std::to_string(rect.right) +
           ", " + std::to_string(rect.bottom) + ")";
}

enum class Held { SkinnedButton, Close, Minimize, Maximize };
enum class Interruption { OtherProgram, ApplicationMinimized, DialogByEnter, TabMovesFocus, ErrorBox };

struct HeldPressCase {
    const char* name;
    Held held;
    Interruption interruption;
};

void PrintTo(const HeldPressCase& testCase, std::ostream* out) { *out << testCase.name; }

constexpr std::wstring_view kCaptionButtonNames[] = {L"", L"Close", L"Minimize", L"Maximize"};
constexpr int kCaptionButtonFromRight[] = {0, 15, 61, 38};  // centres, from the window's right edge

class HeldPressTest : public InterruptionTest, public testing::WithParamInterface<HeldPressCase> {
protected:
    void SetUp() override {
        InterruptionTest::SetUp();
        m_com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    }
    void TearDown() override {
        InterruptionTest::TearDown();
        if (m_com) CoUninitialize();
    }

    bool IsCaption() const { return GetParam().held != Held::SkinnedButton; }
    // The skinned button held: one whose Enter opens the dialog where Enter is the interruption, else the
    // installer's (which the error box case has taken away, so that Enter on it brings the box).
    int HeldButton() const {
        return GetParam().interruption == Interruption::DialogByEnter ? kZovudeveButton : kInstallButton;
    }
    POINT PressPoint() const {
        if (!IsCaption()) return ButtonCenter(HeldButton());
        const RECT outer = WindowRect(MainWindow());
        return {outer.right - kCaptionButtonFromRight[static_cast<int>(GetParam().held)], outer.top + 14};
    }
    // Whether the held thing shows pressed to a tool, as it is drawn.
    bool ShowsPressed() {
        const long state = IsCaption() ? AccessibleState(MainWindow(), OBJID_TITLEBAR, m_captionChild)
                                       : AccessibleState(Button(HeldButton()), OBJID_CLIENT, CHILDID_SELF);
        return state < 0 || (state & STATE_SYSTEM_PRESSED) != 0;
    }
    // What the held press would have done had it acted.
    bool Acted() {
        switch (GetParam().held) {
        case Held::SkinnedButton:
            return HeldButton() == kZovudeveButton ? DialogCount() > (m_dialogByInterruption ? 1 : 0)
                                                   : InstallerStarts() > 0 || (MessageBoxNow() && m_boxClosed);
        case Held::Close: return !Launcher().IsRunning();
        case Held::Minimize: return m_restored && IsMinimized(ApplicationWindow());
        case Held::Maximize: return Width(WindowRect(MainWindow())) != Width(m_normalBounds);
        }
        return false;
    }

    bool m_com = false;
    long m_captionChild = -1;
    bool m_dialogByInterruption = false;
    bool m_boxClosed = false;
    bool m_restored = true;
    RECT m_normalBounds{};
};

// Held by the mouse on a skinned button or a caption button, the press meets an interruption; the release
// over the button must do nothing, no capture may be left behind, the button must look unpressed, and the
// keyboard must be back where it was.
TEST_P(HeldPressTest, ActsOnNoReleaseOnceItsWindowLostTheUser) {
    const Interruption interruption = GetParam().interruption;
    if (interruption == Interruption::ErrorBox) RemoveInstaller();
    ASSERT_NO_FATAL_FAILURE(StartReady());
    m_normalBounds = WindowRect(MainWindow());
    if (IsCaption()) {
        m_captionChild = TitleBarChild(MainWindow(), kCaptionButtonNames[static_cast<int>(GetParam().held)]);
        ASSERT_GT(m_captionChild, 0) << "the title bar has no such button";
    }
    // Where Enter acts, the focus must be on the button that opens the dialog first.
    if (interruption == Interruption::DialogByEnter && IsCaption()) {
        PressKey(VK_TAB);
        PressKey(VK_TAB);
        ASSERT_TRUE(WaitForFocus(kZovudeveButton));
    }
    std::optional<BackdropWindow> other;
    if (interruption == Interruption::OtherProgram) other.emplace(RECT{0, 0, 120, 90});

    MouseMove(PressPoint());
    MouseDown(MouseButton::Left);
    ASSERT_TRUE(WaitUntil([&] { return ShowsPressed(); })) << "the press did not take";
    ASSERT_NE(CaptureOf(MainWindow()), nullptr) << "the press holds no capture";

    int focusAfter = IsCaption() ? kInstallButton : HeldButton();
    switch (interruption) {
    case Interruption::OtherProgram:
        // The interruption itself: another program takes the foreground in the middle of the press.
        ASSERT_TRUE(BringToForeground(other->Handle()));
        break;
    case Interruption::ApplicationMinimized:
        PostMessageW(ApplicationWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsShown(MainWindow()) && IsMinimized(ApplicationWindow()); }));
        m_restored = false;
        break;
    case Interruption::DialogByEnter:
        PressKey(VK_RETURN);
        ASSERT_TRUE(WaitForDialog()) << "Enter did not open the dialog";
        m_dialogByInterruption = true;
        focusAfter = kZovudeveButton;
        break;
    case Interruption::TabMovesFocus:
        PressKey(VK_TAB);
        focusAfter = (focusAfter + 1) % 6;
        ASSERT_TRUE(WaitForFocus(focusAfter));
        break;
    case Interruption::ErrorBox:
        PressKey(VK_RETURN);
        ASSERT_NE(WaitForMessageBox(), nullptr) << "Enter on 安装数据库 without its installer brought no box";
        break;
    }
    EXPECT_TRUE(WaitUntil([&] { return CaptureOf(MainWindow()) == nullptr; }))
        << "the interrupted press still holds the capture";
    EXPECT_TRUE(WaitUntil([&] { return !ShowsPressed(); })) << "it still shows pressed";

    MouseUp(MouseButton::Left);
    EXPECT_TRUE(StaysFalse([&] { return Acted(); })) << "the release acted";
    EXPECT_EQ(CaptureOf(MainWindow()), nullptr) << "a capture is left";

    // Back to where the user was, each way the interruption is undone.
    switch (interruption) {
    case Interruption::OtherProgram: break;
    case Interruption::ApplicationMinimized:
        PostMessageW(ApplicationWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
        ASSERT_TRUE(WaitUntil([&] { return IsShown(MainWindow()); }));
        m_restored = true;
        EXPECT_TRUE(StaysFalse([&] { return Acted(); })) << "the press acted once the window was back";
        break;
    case Interruption::DialogByEnter:
        ASSERT_TRUE(WaitForDialog());
        EXPECT_EQ(DialogCount(), 1);
        Click(CenterOf(WindowRect(DialogButton(L"取消"))));
        ASSERT_TRUE(WaitForMainBack());
        break;
    case Interruption::TabMovesFocus: break;
    case Interruption::ErrorBox:
        ASSERT_TRUE(PressOk(WaitForMessageBox()));
        m_boxClosed = true;
        EXPECT_TRUE(StaysFalse([&] { return Acted(); })) << "a second box or a start came after OK";
        break;
    }
    ASSERT_TRUE(Launcher().IsRunning());
    EXPECT_FALSE(ShowsPressed()) << "shows pressed afterwards";
    EXPECT_EQ(Describe(WindowRect(MainWindow())), Describe(m_normalBounds)) << "the window moved or changed size";
    if (interruption != Interruption::OtherProgram) ExpectKeyboardOnMain(focusAfter);

    Click(ButtonCenter(kExitButton));
    ASSERT_TRUE(Launcher().WaitForExit());
    EXPECT_EQ(Launcher().ExitCode(), 0u);
}

std::vector<HeldPressCase> HeldPressCases() {
    const std::pair<const char*, Held> held[] = {{"Button", Held::SkinnedButton},
                                                 {"Close", Held::Close},
                                                 {"Minimize", Held::Minimize},
                                                 {"Maximize", Held::Maximize}};
    const std::pair<const char*, Interruption> interruptions[] = {
        {"OtherProgramTakesTheForeground", Interruption::OtherProgram},
        {"ApplicationMinimized", Interruption::ApplicationMinimized},
        {"DialogOpenedByEnter", Interruption::DialogByEnter},
        {"TabMovesTheFocus", Interruption::TabMovesFocus},
        {"ErrorBox", Interruption::ErrorBox}};
    static std::vector<std::string> names;
    std::vector<HeldPressCase> cases;
    names.reserve(std::size(held) * std::size(interruptions));
    for (const auto& [heldName, h] : held)
        for (const auto& [interruptionName, i] : interruptions) {
            names.push_back(std::string(heldName) + "_" + interruptionName);
            cases.push_back({names.back().c_str(), h, i});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Presses, HeldPressTest, testing::ValuesIn(HeldPressCases()),
                         [](const auto& info) { return std::string(info.param.name); });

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
