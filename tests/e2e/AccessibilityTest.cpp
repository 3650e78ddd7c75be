// End-to-end tests of what accessibility tools see and do: from this separate process, through the platform's
// accessibility client calls (AccessibleObjectFromWindow and the IAccessible interface), as a screen reader
// or a switch-access tool would: roles, names, states and values of every control of both windows, the
// focus following Tab, default actions, and the skinned title bar's caption buttons.
#include "BackdropWindow.h"
#include "LauncherTest.h"

#include <oleacc.h>
#include <tlhelp32.h>

#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

namespace e2e {
namespace {

// Defined here: with MinGW, the import library's IID_IAccessible is the address of a thunk, and every call
// made with it fails with E_NOINTERFACE.
constexpr IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

constexpr std::wstring_view kPress = L"Press";
constexpr std::wstring_view kLocationLabel = L"安装位置：";
constexpr int kZovudeveButton = 2;

// An IAccessible reference, released when it goes.
class Accessible {
public:
    Accessible() = default;
    explicit Accessible(IAccessible* object) : m_object(object) {}
    Accessible(Accessible&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    Accessible& operator=(Accessible&& other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~Accessible() {
        if (m_object) m_object->Release();
    }
    explicit operator bool() const { return m_object != nullptr; }
    IAccessible* operator->() const { return m_object; }

private:
    IAccessible* m_object = nullptr;
};

Accessible ObjectOf(HWND window, LONG objectId = OBJID_CLIENT) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(objectId), kIidAccessible,
                                          reinterpret_cast<void**>(&object))))
        return Accessible();
    return Accessible(object);
}

VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::wstring Take(BSTR text) {
    std::wstring taken = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return taken;
}

// What a tool reads of one object or simple element.
struct Facts {
    long role = -1;
    std::wstring name;
    long state = 0;
    std::wstring value;
    std::wstring action;
};

Facts Read(const Accessible& object, long child = CHILDID_SELF) {
    Facts facts;
    VARIANT v;
    VariantInit(&v);
    if (SUCCEEDED(object->get_accRole(Child(child), &v)) && v.vt == VT_I4) facts.role = v.lVal;
    VariantInit(&v);
    if (SUCCEEDED(object->get_accState(Child(child), &v)) && v.vt == VT_I4) facts.state = v.lVal;
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accName(Child(child), &text))) facts.name = Take(text);
    text = nullptr;
    if (SUCCEEDED(object->get_accValue(Child(child), &text))) facts.value = Take(text);
    text = nullptr;
    if (SUCCEEDED(object->get_accDefaultAction(Child(child), &text))) facts.action = Take(text);
    return facts;
}

// The child as an object of its own, or empty when it is a simple element of its parent.
Accessible ChildObject(const Accessible& parent, long child) {
    IDispatch* dispatch = nullptr;
    if (parent->get_accChild(Child(child), &dispatch) != S_OK || !dispatch) return Accessible();
    IAccessible* object = nullptr;
    dispatch->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&object));
    dispatch->Release();
    return Accessible(object);
}

long ChildCount(const Accessible& object) {
    long count = -1;
    object->get_accChildCount(&count);
    return count;
}

// The id of the object's child with that name (the title bar's buttons), or -1.
long ChildNamed(const Accessible& object, std::wstring_view name) {
    for (long id = 1; id <= ChildCount(object); ++id)
        if (Read(object, id).name == name) return id;
    return -1;
}

RECT Location(const Accessible& object, long child = CHILDID_SELF) {
    long left = 0, top = 0, width = 0, height = 0;
    object->accLocation(&left, &top, &width, &height, Child(child));
    return {left, top, left + width, top + height};
}

std::string StateText(long state) {
    static const std::pair<long, const char*> kNames[] = {
        {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_FOCUSED, "focused"},
        {STATE_SYSTEM_PRESSED, "pressed"},         {STATE_SYSTEM_READONLY, "read-only"},
        {STATE_SYSTEM_HOTTRACKED, "hot"},          {STATE_SYSTEM_INVISIBLE, "invisible"},
        {STATE_SYSTEM_FOCUSABLE, "focusable"}};
    std::string text;
    for (const auto& [bit, name] : kNames)
        if (state & bit) text += std::string(text.empty() ? "" : "|") + name;
    return text.empty() ? "none" : text;
}

std::string Describe(const RECT& rect) {
    std::ostringstream text;
    text << '(' << rect.left << ", " << rect.top << ") - (" << rect.right << ", " << rect.bottom << ')';
    return text.str();
}

// The states these tests look at; others (offscreen, say) are the platform's business.
constexpr long kWatchedStates = STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_PRESSED |
                                STATE_SYSTEM_READONLY | STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_FOCUSABLE;

struct Expected {
    const char* what;
    long role;
    std::wstring_view name;
    long state;
    std::wstring_view value;
    std::wstring_view action;
};

void ExpectFacts(const Facts& facts, const Expected& expected) {
    SCOPED_TRACE(expected.what);
    EXPECT_EQ(facts.role, expected.role);
    EXPECT_EQ(ToUtf8(facts.name), ToUtf8(expected.name));
    EXPECT_EQ(StateText(facts.state & kWatchedStates), StateText(expected.state));
    EXPECT_EQ(ToUtf8(facts.value), ToUtf8(expected.value));
    EXPECT_EQ(ToUtf8(facts.action), ToUtf8(expected.action));
}

class AccessibilityTest : public LauncherTest96 {
protected:
    void SetUp() override {
        LauncherTest96::SetUp();
        m_com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    }
    void TearDown() override {
        LauncherTest96::TearDown();
        if (m_com) CoUninitialize();
    }

    void StartAndWaitReady(const StartOptions& options = {}) {
        ASSERT_NO_FATAL_FAILURE(StartAndWaitShown(options));
        ASSERT_TRUE(WaitForFocus(kInstallButton)) << "focused button at start: " << FocusedButton();
    }

    HWND Dialog() { return FindTopLevel(Launcher().Id(), L"TForm2"); }
    HWND WaitForDialog() {
        HWND dialog = nullptr;
        WaitUntil([&] { return IsShown(dialog = Dialog()); });
        return IsShown(dialog) ? dialog : nullptr;
    }

    // A tool's press of a main-window button; true when the program took it.
    bool PressButton(int index) {
        Accessible button = ObjectOf(Button(index));
        return button && button->accDoDefaultAction(Child(CHILDID_SELF)) == S_OK;
    }

    bool WaitForState(HWND window, long bits, bool set) {
        return WaitUntil([&] {
            Accessible object = ObjectOf(window);
            return object && ((Read(object).state & bits) == bits) == set;
        });
    }

private:
    bool m_com = false;
};

// The full path of the module of that name loaded in the process, or empty.
std::wstring LoadedModule(DWORD processId, std::wstring_view name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE) return L"?";
    std::wstring found;
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry))
        if (SameWindowsPath(entry.szModule, std::wstring(name))) found = entry.szExePath;
    CloseHandle(snapshot);
    return found;
}

std::wstring SystemFolderFile(std::wstring_view name) {
    wchar_t folder[MAX_PATH];
    GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\" + std::wstring(name);
}

// Nothing is loaded for a user who runs no accessibility tool; the first request loads the library from the
// system folder.
TEST_F(AccessibilityTest, AccessibilityLibraryLoadsOnlyWhenAToolAsks) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    ASSERT_NE(LoadedModule(Launcher().Id(), L"kernel32.dll"), L"") << "the module list cannot be read";
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitForFocus(1));
    EXPECT_EQ(ToUtf8(LoadedModule(Launcher().Id(), L"oleacc.dll")), "") << "loaded before any tool asked";
    ASSERT_TRUE(ObjectOf(Button(0)));
    const std::wstring loaded = LoadedModule(Launcher().Id(), L"oleacc.dll");
    EXPECT_TRUE(SameWindowsPath(loaded, SystemFolderFile(L"oleacc.dll"))) << ToUtf8(loaded);
}

TEST_F(AccessibilityTest, MainWindowShowsEveryButtonForWhatItIs) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    Accessible main = ObjectOf(MainWindow());
    ASSERT_TRUE(main) << "no accessible object for the main window";
    ExpectFacts(Read(main), {"main window", ROLE_SYSTEM_CLIENT, kMainCaption, STATE_SYSTEM_FOCUSABLE, L"", L""});
    ASSERT_EQ(ChildCount(main), static_cast<long>(std::size(kButtonCaptions))) << "the picture is not listed";
    for (int i = 0; i < static_cast<int>(std::size(kButtonCaptions)); ++i) {
        const long focused = i == kInstallButton ? STATE_SYSTEM_FOCUSED : 0;
        const Expected expected{"button", ROLE_SYSTEM_PUSHBUTTON, kButtonCaptions[i],
                                STATE_SYSTEM_FOCUSABLE | focused, L"", kPress};
        SCOPED_TRACE(ToUtf8(kButtonCaptions[i]));
        Accessible direct = ObjectOf(Button(i));
        ASSERT_TRUE(direct);
        ExpectFacts(Read(direct), expected);
        Accessible listed = ChildObject(main, i + 1);
        ASSERT_TRUE(listed) << "the main window lists it as an object of its own";
        ExpectFacts(Read(listed), expected);
        EXPECT_EQ(Describe(Location(direct)), Describe(WindowRect(Button(i))));
    }
}

TEST_F(AccessibilityTest, FocusedStateFollowsTabAndShiftTab) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    Accessible main = ObjectOf(MainWindow());
    ASSERT_TRUE(main);
    const int count = static_cast<int>(std::size(kButtonCaptions));
    auto focusedChild = [&] {
        VARIANT v;
        VariantInit(&v);
        if (main->get_accFocus(&v) != S_OK || v.vt != VT_DISPATCH) return std::wstring(L"(none)");
        IAccessible* object = nullptr;
        v.pdispVal->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&object));
        v.pdispVal->Release();
        return object ? Read(Accessible(object)).name : std::wstring(L"(none)");
    };
    int expected = kInstallButton;
    for (int step = 0; step <= count + 1; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        if (step == count + 1) {
            PressShiftKey(VK_TAB);
            expected = (expected + count - 1) % count;
        } else if (step > 0) {
            PressKey(VK_TAB);
            expected = (expected + 1) % count;
        }
        ASSERT_TRUE(WaitForFocus(expected)) << "the keyboard focus did not move to " << ToUtf8(kButtonCaptions[expected]);
        for (int i = 0; i < count; ++i) {
            Accessible button = ObjectOf(Button(i));
            ASSERT_TRUE(button);
            EXPECT_EQ((Read(button).state & STATE_SYSTEM_FOCUSED) != 0, i == expected) << ToUtf8(kButtonCaptions[i]);
        }
        EXPECT_EQ(ToUtf8(focusedChild()), ToUtf8(kButtonCaptions[expected]));
    }
}

// Run with the heap checked: a tool keeps objects of the dialog after it is destroyed.
// The platform's events a screen reader listens to, as this thread receives them.
struct Event {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
};
std::vector<Event> g_events;

void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    g_events.push_back({event, window, object, child});
}

// Handles this thread's messages, which deliver the events, and counts those of the object.
int CountEvents(DWORD event, HWND window, LONG object = OBJID_CLIENT, LONG child = CHILDID_SELF) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    int count = 0;
    for (const Event& e : g_events)
        if (e.event == event && e.window == window && e.object == object && e.child == child) ++count;
    return count;
}

bool WaitForEvent(DWORD event, HWND window, LONG object = OBJID_CLIENT, LONG child = CHILDID_SELF) {
    return WaitUntil([&] { return CountEvents(event, window, object, child) > 0; });
}

std::string RecordedEvents() {
    std::ostringstream text;
    for (const Event& e : g_events)
        text << " [event " << std::hex << e.event << std::dec << " window " << e.window << " object " << e.object
             << " child " << e.child << ']';
    return g_events.empty() ? " none" : text.str();
}

// A screen reader follows the keyboard: the focus event (the system's own) names the control the keyboard went
// to, once, and a button held down with Space announces its pressed state and its release.
TEST_F(AccessibilityTest, FocusAndPressedEventsFollowTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    g_events.clear();
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_STATECHANGE, nullptr, RecordEvent,
                                         Launcher().Id(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    constexpr int kWebsiteButton = 3;  // does nothing when pressed
    for (int i = 1; i <= kWebsiteButton; ++i) {
        PressKey(VK_TAB);
        EXPECT_TRUE(WaitForEvent(EVENT_OBJECT_FOCUS, Button(i)))
            << "no focus event for " << ToUtf8(kButtonCaptions[i]) << "; events:" << RecordedEvents();
    }
    EXPECT_TRUE(StaysFalse([&] { return CountEvents(EVENT_OBJECT_FOCUS, Button(1)) > 1; }, Milliseconds(300)))
        << "a focus change is announced once; events:" << RecordedEvents();
    g_events.clear();
    KeyDown(VK_SPACE);
    EXPECT_TRUE(WaitForEvent(EVENT_OBJECT_STATECHANGE, Button(kWebsiteButton))) << "pressing was not announced";
    EXPECT_TRUE(WaitForState(Button(kWebsiteButton), STATE_SYSTEM_PRESSED, true));
    g_events.clear();
    KeyUp(VK_SPACE);
    EXPECT_TRUE(WaitForEvent(EVENT_OBJECT_STATECHANGE, Button(kWebsiteButton))) << "the release was not announced";
    EXPECT_TRUE(WaitForState(Button(kWebsiteButton), STATE_SYSTEM_PRESSED, false));
    UnhookWinEvent(hook);
}

TEST_F(AccessibilityTest, DialogShowsEveryControlAndTheFieldIsNamedByItsLabel) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady({.environment = {{L"WINEDEBUG", L"fixme-all,warn+heap"}}}));
    ASSERT_TRUE(PressButton(kZovudeveButton));
    HWND dialog = WaitForDialog();
    ASSERT_NE(dialog, nullptr) << "the default action of 安装zovudeve opened no dialog";
    HWND edit = ChildrenOfClass(dialog, L"Edit").at(0);
    ASSERT_TRUE(WaitUntil([&] { return FocusedWindow(dialog) == edit; }));

    Accessible client = ObjectOf(dialog);
    ASSERT_TRUE(client);
    ExpectFacts(Read(client), {"dialog", ROLE_SYSTEM_DIALOG, L"Form2", STATE_SYSTEM_FOCUSABLE, L"", L""});
    ASSERT_EQ(ChildCount(client), 2) << "the gauge and the panel";
    ExpectFacts(Read(ChildObject(client, 1)), {"gauge", ROLE_SYSTEM_PROGRESSBAR, L"", STATE_SYSTEM_READONLY, L"50%", L""});
    Accessible panel = ChildObject(client, 2);
    ASSERT_TRUE(panel);
    ExpectFacts(Read(panel), {"panel", ROLE_SYSTEM_GROUPING, L"", 0, L"", L""});
    ASSERT_EQ(ChildCount(panel), 4) << "the label, the field and the two buttons";
    EXPECT_FALSE(ChildObject(panel, 1)) << "the label is painted by the panel: a simple element of it";
    ExpectFacts(Read(panel, 1), {"label", ROLE_SYSTEM_STATICTEXT, kLocationLabel, STATE_SYSTEM_READONLY, L"", L""});
    ExpectFacts(Read(ChildObject(panel, 2)), {"field", ROLE_SYSTEM_TEXT, kLocationLabel,
                                              STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED, L"", L""});
    ExpectFacts(Read(ChildObject(panel, 3)), {"install", ROLE_SYSTEM_PUSHBUTTON, L"安装", STATE_SYSTEM_FOCUSABLE, L"", kPress});
    ExpectFacts(Read(ChildObject(panel, 4)), {"cancel", ROLE_SYSTEM_PUSHBUTTON, L"取消", STATE_SYSTEM_FOCUSABLE, L"", kPress});

    // The label lies where it is painted: in the panel, above the field.
    const RECT label = Location(panel, 1);
    const RECT panelRect = WindowRect(ChildrenOfClass(dialog, L"TbsSkinPanel").at(0));
    EXPECT_EQ(Describe(label), Describe(RECT{panelRect.left + 5, panelRect.top + 8, label.right, label.bottom}));
    EXPECT_GT(Width(label), 0);
    EXPECT_LE(label.bottom, WindowRect(edit).top);

    // Typed text is the field's value.
    TypeText(L"abc");
    EXPECT_TRUE(WaitUntil([&] { return Read(ChildObject(panel, 2)).value == L"abc"; }));

    // While the dialog is up the main window is hidden: a tool's press of its buttons does nothing.
    EXPECT_NE(ObjectOf(Button(kInstallButton))->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
    EXPECT_TRUE(StaysFalse([&] { return InstallerStarts() > 0 || !IsShown(dialog); }));

    Accessible cancel = ChildObject(panel, 4);
    ASSERT_EQ(cancel->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog) && IsShown(MainWindow()); }))
        << "the default action of 取消 did not close the dialog";
    EXPECT_TRUE(WaitForFocus(kZovudeveButton)) << "the focus did not come back to the pressed button";
    EXPECT_EQ(Read(cancel).role, -1) << "an object of the destroyed dialog answers nothing";
    EXPECT_EQ(Read(panel, 1).role, -1);

    ASSERT_TRUE(PressButton(kExitButton));
    ASSERT_TRUE(Launcher().WaitForExit()) << "the program is still running";
    EXPECT_EQ(Launcher().ExitCode(), 0u);
}

TEST_F(AccessibilityTest, DefaultActionOfInstallStartsTheInstaller) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    ASSERT_TRUE(PressButton(kInstallButton));
    EXPECT_TRUE(WaitForInstallerStarts(1));
    EXPECT_TRUE(StaysFalse([&] { return InstallerStarts() > 1; })) << "one press, one start";
    EXPECT_TRUE(IsShown(MainWindow()));
}

TEST_F(AccessibilityTest, DefaultActionOfExitEndsTheProgramWithExitCodeZero) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    ASSERT_TRUE(PressButton(kExitButton));
    ASSERT_TRUE(Launcher().WaitForExit()) << "the program is still running";
    EXPECT_EQ(Launcher().ExitCode(), 0u);
}

// A disabled window takes no click, so a tool's press does nothing either; enabled again, it works.
TEST_F(AccessibilityTest, DisabledButtonsDefaultActionDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    for (int index : {kInstallButton, kExitButton}) EnableWindow(Button(index), FALSE);
    for (int index : {kInstallButton, kExitButton}) {
        SCOPED_TRACE(ToUtf8(kButtonCaptions[index]));
        ASSERT_TRUE(WaitForState(Button(index), STATE_SYSTEM_UNAVAILABLE, true));
        EXPECT_FALSE(PressButton(index));
    }
    EXPECT_TRUE(StaysFalse([&] { return InstallerStarts() > 0 || !Launcher().IsRunning(); }));

    EnableWindow(Button(kInstallButton), TRUE);
    ASSERT_TRUE(WaitForState(Button(kInstallButton), STATE_SYSTEM_UNAVAILABLE, false));
    EXPECT_TRUE(PressButton(kInstallButton));
    EXPECT_TRUE(WaitForInstallerStarts(1));
}

struct CaptionButton {
    std::wstring_view name;
    RECT rect; // in the window; the right-hand ones at W minus their distance
    bool fromRight;
    bool works;
};

// Where the skin puts them (SKIN.INI skinrects, the right-hand group moved with the window's right edge).
constexpr CaptionButton kCaptionButtons[] = {
    {L"Close", {25, 4, 4, 25}, true, true},       {L"Maximize", {48, 4, 27, 25}, true, true},
    {L"Minimize", {71, 4, 50, 25}, true, true},   {L"Roll up", {94, 4, 73, 25}, true, false},
    {L"System menu", {6, 7, 23, 23}, false, false},
};

TEST_F(AccessibilityTest, TitleBarListsTheSkinnedCaptionButtonsWhereTheyAreDrawn) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    Accessible bar = ObjectOf(MainWindow(), OBJID_TITLEBAR);
    ASSERT_TRUE(bar) << "no title bar object";
    const Facts self = Read(bar);
    EXPECT_EQ(self.role, ROLE_SYSTEM_TITLEBAR);
    EXPECT_EQ(ToUtf8(self.name), ToUtf8(kMainCaption));
    const RECT window = WindowRect(MainWindow());
    const long count = ChildCount(bar);
    ASSERT_EQ(count, static_cast<long>(std::size(kCaptionButtons)));
    std::map<std::wstring, long> idOf;
    for (long id = 1; id <= count; ++id) idOf[Read(bar, id).name] = id;
    for (const CaptionButton& button : kCaptionButtons) {
        SCOPED_TRACE(ToUtf8(button.name));
        ASSERT_EQ(idOf.count(std::wstring(button.name)), 1u);
        const long id = idOf[std::wstring(button.name)];
        const Facts facts = Read(bar, id);
        EXPECT_EQ(facts.role, ROLE_SYSTEM_PUSHBUTTON);
        EXPECT_EQ((facts.state & STATE_SYSTEM_UNAVAILABLE) == 0, button.works);
        EXPECT_EQ(ToUtf8(facts.action), button.works ? "Press" : "");
        const RECT& r = button.rect;
        const RECT expected = button.fromRight
                                  ? RECT{window.right - r.left, window.top + r.top, window.right - r.right, window.top + r.bottom}
                                  : RECT{window.left + r.left, window.top + r.top, window.left + r.right, window.top + r.bottom};
        EXPECT_EQ(Describe(Location(bar, id)), Describe(expected));
        if (!button.works) {
            EXPECT_NE(bar->accDoDefaultAction(Child(id)), S_OK);
        }
    }
    EXPECT_TRUE(StaysFalse([&] { return !IsShown(MainWindow()) || IsMinimized(ApplicationWindow()); }))
        << "an inert button's press did something";

    ASSERT_EQ(bar->accDoDefaultAction(Child(idOf[L"Close"])), S_OK);
    ASSERT_TRUE(Launcher().WaitForExit()) << "the close button's default action did not end the program";
    EXPECT_EQ(Launcher().ExitCode(), 0u);
}

// Holding the close button down with the mouse is announced, and so is letting go of it off the button
// (which closes nothing).
TEST_F(AccessibilityTest, HoldingACaptionButtonIsAnnounced) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    Accessible bar = ObjectOf(MainWindow(), OBJID_TITLEBAR);
    ASSERT_TRUE(bar);
    const long close = ChildNamed(bar, L"Close");
    ASSERT_GT(close, 0);
    g_events.clear();
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE, nullptr, RecordEvent,
                                         Launcher().Id(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    const RECT closeRect = Location(bar, close);
    MouseMove(CenterOf(closeRect));
    MouseDown(MouseButton::Left);
    EXPECT_TRUE(WaitForEvent(EVENT_OBJECT_STATECHANGE, MainWindow(), OBJID_TITLEBAR, close))
        << "events:" << RecordedEvents();
    EXPECT_TRUE(WaitUntil([&] { return (Read(bar, close).state & STATE_SYSTEM_PRESSED) != 0; }));
    g_events.clear();
    MouseMove({closeRect.left - 150, closeRect.top + 10});
    EXPECT_TRUE(WaitForEvent(EVENT_OBJECT_STATECHANGE, MainWindow(), OBJID_TITLEBAR, close))
        << "events:" << RecordedEvents();
    EXPECT_EQ(Read(bar, close).state & STATE_SYSTEM_PRESSED, 0) << "drawn normal off the button";
    MouseUp(MouseButton::Left);
    UnhookWinEvent(hook);
    EXPECT_TRUE(StaysFalse([&] { return !Launcher().IsRunning(); })) << "released off the button: no close";
}

TEST_F(AccessibilityTest, MaximizeButtonSaysRestoreWhileMaximized) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    Accessible bar = ObjectOf(MainWindow(), OBJID_TITLEBAR);
    ASSERT_TRUE(bar);
    const RECT normal = WindowRect(MainWindow());
    ASSERT_EQ(bar->accDoDefaultAction(Child(ChildNamed(bar, L"Maximize"))), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return Width(WindowRect(MainWindow())) > Width(normal); }));
    const long restore = ChildNamed(bar, L"Restore");
    ASSERT_GT(restore, 0) << "the maximize button is not named Restore while maximized";
    const RECT window = WindowRect(MainWindow());
    EXPECT_EQ(Describe(Location(bar, restore)),
              Describe(RECT{window.right - 48, window.top + 4, window.right - 27, window.top + 25}))
        << "it moved with the window's right edge";
    ASSERT_EQ(bar->accDoDefaultAction(Child(restore)), S_OK);
    EXPECT_TRUE(WaitUntil([&] { return Describe(WindowRect(MainWindow())) == Describe(normal); }));
}

// ---- Where the focus goes, as a screen reader hears it -------------------------------------------------

// Every focus event of the launcher's process, heard as a screen reader hears it: a hook on all processes
// (one filtered by process hears nothing across processes here), out of context, filtered by the event's
// window's process. The class is read as the event arrives, while the window still exists.
struct FocusEvent {
    HWND window;
    std::wstring className;
};
std::vector<FocusEvent> g_focusEvents;
DWORD g_focusProcess = 0;

void CALLBACK RecordFocus(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == g_focusProcess && object == OBJID_CLIENT) g_focusEvents.push_back({window, ClassName(window)});
}

void PumpEvents() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

class FocusEventsTest : public AccessibilityTest {
protected:
    void StartListening() {
        g_focusProcess = Launcher().Id();
        g_focusEvents.clear();
        m_hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, RecordFocus, 0, 0,
                                 WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(m_hook, nullptr);
    }
    void TearDown() override {
        if (m_hook) UnhookWinEvent(m_hook);
        AccessibilityTest::TearDown();
    }

    std::string Heard() {
        std::string text;
        for (const FocusEvent& e : g_focusEvents)
            text += " [" + ToUtf8(e.className) + " \"" + ToUtf8(WindowText(e.window)) + "\"]";
        return text.empty() ? " nothing" : text;
    }

    // Runs the user's action and checks what a tool heard of it: one focus event naming the control that has
    // the focus afterwards, none naming the application window. `alsoAllowed` names a class whose own events
    // may come before (a closing box focuses itself first, as the platform's boxes do).
    void ExpectOneFocusEvent(const char* what, const std::function<void()>& act, const std::function<HWND()>& focused,
                             std::wstring_view alsoAllowed = L"") {
        SCOPED_TRACE(what);
        PumpEvents();
        g_focusEvents.clear();
        act();
        HWND target = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            PumpEvents();
            target = focused();
            return target && !g_focusEvents.empty() && g_focusEvents.back().window == target;
        })) << "no focus event named the focused control; heard:" << Heard();
        StaysFalse([&] {
            PumpEvents();
            return false;
        }, Milliseconds(300));
        int named = 0;
        for (const FocusEvent& e : g_focusEvents) {
            EXPECT_NE(e.window, ApplicationWindow()) << "a focus event named the application window; heard:" << Heard();
            named += e.window == target ? 1 : 0;
            if (e.window != target && e.className != alsoAllowed)
                ADD_FAILURE() << "a focus event named another window; heard:" << Heard();
        }
        EXPECT_EQ(named, 1) << "heard:" << Heard();
        EXPECT_EQ(g_focusEvents.back().window, target) << "heard:" << Heard();
    }

    HWND DialogControl(std::wstring_view className, std::wstring_view text) {
        HWND dialog = Dialog();
        if (!dialog) return nullptr;
        for (HWND child : ChildWindows(dialog))
            if (ClassName(child) == className && (text.empty() || WindowText(child) == text)) return child;
        return nullptr;
    }
    HWND Field() { return DialogControl(L"Edit", L""); }
    HWND DialogFocused() {
        HWND dialog = Dialog();
        return dialog ? FocusedWindow(dialog) : nullptr;
    }
    HWND MainFocused() { return IsShown(MainWindow()) ? FocusedWindow(MainWindow()) : nullptr; }

private:
    HWINEVENTHOOK m_hook = nullptr;
};

enum class Opening { Enter, Space, Click };
enum class Closing { CancelClick, CancelSpace, CancelEnter, CloseRequest };

struct DialogFocusCase {
    const char* name;
    Opening opening;
    Closing closing;
};

void PrintTo(const DialogFocusCase& testCase, std::ostream* out) { *out << testCase.name; }

class DialogFocusTest : public FocusEventsTest, public testing::WithParamInterface<DialogFocusCase> {};

// Opening the dialog is heard as the field taking the focus, closing it as the button that opened it taking
// the focus back, each once, whichever way the dialog opens and closes.
TEST_P(DialogFocusTest, OpeningAndClosingAreHeardOnceOnTheControl) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    ASSERT_NO_FATAL_FAILURE(StartListening());
    for (int i = 1; i <= kZovudeveButton; ++i)
        ExpectOneFocusEvent("Tab in the main window", [&] { PressKey(VK_TAB); },
                            [&] { return FocusedButton() == i ? Button(i) : nullptr; });
    ExpectOneFocusEvent("the dialog opens", [&] {
        switch (GetParam().opening) {
        case Opening::Enter: PressKey(VK_RETURN); break;
        case Opening::Space: PressKey(VK_SPACE); break;
        case Opening::Click: Click(ButtonCenter(kZovudeveButton)); break;
        }
    }, [&] { return DialogFocused() == Field() ? Field() : nullptr; });
    ExpectOneFocusEvent("Tab to 安装", [&] { PressKey(VK_TAB); },
                        [&] { HWND b = DialogControl(L"TbsSkinButton", L"安装"); return DialogFocused() == b ? b : nullptr; });
    ExpectOneFocusEvent("Tab to 取消", [&] { PressKey(VK_TAB); },
                        [&] { HWND b = DialogControl(L"TbsSkinButton", L"取消"); return DialogFocused() == b ? b : nullptr; });
    const HWND cancel = DialogControl(L"TbsSkinButton", L"取消");
    ExpectOneFocusEvent("the dialog closes", [&] {
        switch (GetParam().closing) {
        case Closing::CancelClick: Click(CenterOf(WindowRect(cancel))); break;
        case Closing::CancelSpace: PressKey(VK_SPACE); break;
        case Closing::CancelEnter: PressKey(VK_RETURN); break;
        case Closing::CloseRequest: PostMessageW(Dialog(), WM_CLOSE, 0, 0); break;
        }
    }, [&] { return !Dialog() && MainFocused() == Button(kZovudeveButton) ? Button(kZovudeveButton) : nullptr; });
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DialogFocusTest,
    testing::Values(DialogFocusCase{"EnterThenCancelClicked", Opening::Enter, Closing::CancelClick},
                    DialogFocusCase{"SpaceThenCancelBySpace", Opening::Space, Closing::CancelSpace},
                    DialogFocusCase{"ClickThenCancelByEnter", Opening::Click, Closing::CancelEnter},
                    DialogFocusCase{"EnterThenCloseRequest", Opening::Enter, Closing::CloseRequest}),
    [](const auto& info) { return std::string(info.param.name); });

// A box closed, the application minimised and restored, and the launcher activated again from another
// program: each time the focus is heard once, on the control that has it.
TEST_F(FocusEventsTest, BoxMinimiseRestoreAndActivationAreHeardOnceOnTheControl) {
    RemoveInstaller();
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    ASSERT_NO_FATAL_FAILURE(StartListening());
    HWND box = nullptr;
    ExpectOneFocusEvent("the box opens", [&] { PressKey(VK_RETURN); }, [&] {
        box = MessageBoxNow();
        HWND focus = box ? FocusedWindow(box) : nullptr;
        return focus != box ? focus : nullptr;
    });
    ExpectOneFocusEvent("the box is closed", [&] { PressOk(box); },
                        [&] { return MainFocused() == Button(kInstallButton) ? Button(kInstallButton) : nullptr; },
                        L"#32770");
    ExpectOneFocusEvent("Tab", [&] { PressKey(VK_TAB); },
                        [&] { return MainFocused() == Button(1) ? Button(1) : nullptr; });
    PumpEvents();
    g_focusEvents.clear();
    PostMessageW(ApplicationWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsMinimized(ApplicationWindow()) && !IsShown(MainWindow()); }));
    StaysFalse([&] { PumpEvents(); return false; }, Milliseconds(300));
    for (const FocusEvent& e : g_focusEvents)
        EXPECT_NE(e.window, ApplicationWindow()) << "minimising focused the application window; heard:" << Heard();
    ExpectOneFocusEvent("restored", [&] { PostMessageW(ApplicationWindow(), WM_SYSCOMMAND, SC_RESTORE, 0); },
                        [&] { return MainFocused() == Button(1) ? Button(1) : nullptr; });
    BackdropWindow other(RECT{0, 0, 120, 90});
    // Another program taking the foreground is the step under test: the launcher's way back is what is heard.
    ASSERT_TRUE(BringToForeground(other.Handle()));
    ExpectOneFocusEvent("activated again by a click on its picture", [&] { Click(ClientPoint(100, 380)); },
                        [&] { return MainFocused() == Button(1) ? Button(1) : nullptr; });
}

// ---- Events and answers a tool relies on ------------------------------------------------------------

// Every event of the launcher's process in a range, heard from a hook on all processes (see RecordFocus).
struct AnyEvent {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
};
std::vector<AnyEvent> g_anyEvents;

// The launcher's user-interface thread: an event about a window destroyed since (the dialog's end) is known
// by the thread that raised it.
DWORD g_launcherThread = 0;

void CALLBACK RecordAny(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD thread, DWORD) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == g_focusProcess || (thread != 0 && thread == g_launcherThread))
        g_anyEvents.push_back({event, window, object, child});
}

class EventRulesTest : public AccessibilityTest {
protected:
    void Listen(DWORD from, DWORD to) {
        g_focusProcess = Launcher().Id();
        g_launcherThread = GetWindowThreadProcessId(MainWindow(), nullptr);
        g_anyEvents.clear();
        m_hook = SetWinEventHook(from, to, nullptr, RecordAny, 0, 0, WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(m_hook, nullptr);
    }
    void TearDown() override {
        if (m_hook) UnhookWinEvent(m_hook);
        AccessibilityTest::TearDown();
    }
    int Heard(DWORD event, HWND window, LONG object = OBJID_CLIENT, LONG child = CHILDID_SELF) {
        PumpEvents();
        int count = 0;
        for (const AnyEvent& e : g_anyEvents)
            count += e.event == event && e.window == window && e.object == object && e.child == child ? 1 : 0;
        return count;
    }
    // Waits until the event has been heard, then a little longer, and returns how often it was heard.
    int HeardSettled(DWORD event, HWND window, LONG object = OBJID_CLIENT, LONG child = CHILDID_SELF) {
        WaitUntil([&] { return Heard(event, window, object, child) > 0; });
        StaysFalse([&] { PumpEvents(); return false; }, Milliseconds(300));
        return Heard(event, window, object, child);
    }

private:
    HWINEVENTHOOK m_hook = nullptr;
};

// The dialog is a dialog to a tool: its role, and the platform's dialog events as it opens and ends.
TEST_F(EventRulesTest, TheDialogIsADialogFromStartToEnd) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    ASSERT_NO_FATAL_FAILURE(Listen(EVENT_SYSTEM_DIALOGSTART, EVENT_SYSTEM_DIALOGEND));
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitForFocus(kZovudeveButton));
    PressKey(VK_RETURN);
    HWND dialog = WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(HeardSettled(EVENT_SYSTEM_DIALOGSTART, dialog, OBJID_WINDOW), 1);
    Accessible object = ObjectOf(dialog);
    ASSERT_TRUE(object);
    const Facts facts = Read(object);
    EXPECT_EQ(facts.role, ROLE_SYSTEM_DIALOG);
    EXPECT_EQ(ToUtf8(facts.name), "Form2");
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return Dialog() == nullptr && IsShown(MainWindow()); }));
    EXPECT_EQ(HeardSettled(EVENT_SYSTEM_DIALOGEND, dialog, OBJID_WINDOW), 1);
    EXPECT_EQ(Heard(EVENT_SYSTEM_DIALOGSTART, dialog, OBJID_WINDOW), 1) << "started once";
}

// An error box disables the main window and closing it enables it again: each change is announced once.
TEST_F(EventRulesTest, EnablingAndDisablingAreAnnouncedOncePerChange) {
    RemoveInstaller();
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    ASSERT_NO_FATAL_FAILURE(Listen(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE));
    PressKey(VK_RETURN);
    HWND box = WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(HeardSettled(EVENT_OBJECT_STATECHANGE, MainWindow()), 1) << "disabled by the box";
    EXPECT_TRUE(WaitForState(MainWindow(), STATE_SYSTEM_UNAVAILABLE, true));
    g_anyEvents.clear();
    ASSERT_TRUE(PressOk(box));
    EXPECT_EQ(HeardSettled(EVENT_OBJECT_STATECHANGE, MainWindow()), 1) << "enabled after the box";
    EXPECT_TRUE(WaitForState(MainWindow(), STATE_SYSTEM_UNAVAILABLE, false));
}

// A tool's own presses of maximize, restore and minimize are announced as the mouse's are: the maximize
// button renamed Restore and back, and the title bar's buttons gone invisible with the minimised window.
TEST_F(EventRulesTest, CaptionButtonsPressedByAToolAnnounceWhatChanged) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    Accessible bar = ObjectOf(MainWindow(), OBJID_TITLEBAR);
    ASSERT_TRUE(bar);
    const long maximize = ChildNamed(bar, L"Maximize");
    const long minimize = ChildNamed(bar, L"Minimize");
    ASSERT_GT(maximize, 0);
    ASSERT_NO_FATAL_FAILURE(Listen(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_NAMECHANGE));
    ASSERT_EQ(bar->accDoDefaultAction(Child(maximize)), S_OK);
    EXPECT_EQ(HeardSettled(EVENT_OBJECT_NAMECHANGE, MainWindow(), OBJID_TITLEBAR, maximize), 1) << "Maximize to Restore";
    g_anyEvents.clear();
    ASSERT_EQ(bar->accDoDefaultAction(Child(maximize)), S_OK);
    EXPECT_EQ(HeardSettled(EVENT_OBJECT_NAMECHANGE, MainWindow(), OBJID_TITLEBAR, maximize), 1) << "Restore to Maximize";
    g_anyEvents.clear();
    ASSERT_EQ(bar->accDoDefaultAction(Child(minimize)), S_OK);
    EXPECT_EQ(HeardSettled(EVENT_OBJECT_STATECHANGE, MainWindow(), OBJID_TITLEBAR, minimize), 1)
        << "the minimised window's buttons read invisible";
}

// A button's pressed state is heard once per change, however the input that makes it arrives: the pointer's move
// onto the button together with the press (the capture the press takes makes the platform report the pointer
// where it was before, then where it is), the release together with the pointer leaving, Space, and a press
// the loss of the focus or of the activation ends; a skinned button and a caption button of the title bar
// alike. Each case starts with the pointer off every button and the focus where the case before left it; each
// step is followed by the pressed state read after it and the number of state changes of the button heard
// meanwhile.
TEST_F(EventRulesTest, EachChangeOfAButtonsPressedStateIsHeardOnce) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    constexpr int kWebsiteButton = 3;  // does nothing when clicked
    Accessible bar = ObjectOf(MainWindow(), OBJID_TITLEBAR);
    ASSERT_TRUE(bar);
    const long minimize = ChildNamed(bar, L"Minimize");
    ASSERT_GT(minimize, 0);
    const POINT off = ClientPoint(100, 300);
    const POINT on = ButtonCenter(kWebsiteButton);
    const POINT onMinimize = CenterOf(Location(bar, minimize));
    std::optional<BackdropWindow> other;
    struct Step {
        const char* what;
        std::function<void()> act;
        bool pressed;
        int heard;
    };
    struct Case {
        const char* name;
        bool captionButton; // the title bar's minimise button, else the skinned button
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"pointer and press together on a button without the focus", false,
         {{"moved onto it and pressed", [&] { MoveAndDown(on, MouseButton::Left); }, true, 1},
          {"released over it", [&] { MouseUp(MouseButton::Left); }, false, 1}}},
        {"pointer and press together on the focused button, release and leave together", false,
         {{"moved onto it and pressed", [&] { MoveAndDown(on, MouseButton::Left); }, true, 1},
          {"released while leaving it", [&] { MoveAndUp(off, MouseButton::Left); }, false, 1}}},
        {"pressed and released, then dragged back over it", false,
         {{"pressed on it", [&] { MouseMove(on); MouseDown(MouseButton::Left); }, true, 1},
          {"dragged off", [&] { MouseMove(off); }, false, 1},
          {"dragged back and released together", [&] { MoveAndUp(on, MouseButton::Left); }, false, 0}}},
        {"Space", false,
         {{"Space down", [&] { KeyDown(VK_SPACE); }, true, 1},
          {"Space up", [&] { KeyUp(VK_SPACE); }, false, 1}}},
        {"a press the focus leaves", false,
         {{"moved onto it and pressed", [&] { MoveAndDown(on, MouseButton::Left); }, true, 1},
          {"Tab while held", [&] { PressKey(VK_TAB); }, false, 1},
          {"released over it", [&] { MouseUp(MouseButton::Left); }, false, 0}}},
        {"pointer and press together on a caption button, released off it", true,
         {{"moved onto it and pressed", [&] { MoveAndDown(onMinimize, MouseButton::Left); }, true, 1},
          {"released while leaving it", [&] { MoveAndUp(off, MouseButton::Left); }, false, 1}}},
        {"a caption button's press the focus leaves", true,
         {{"moved onto it and pressed", [&] { MoveAndDown(onMinimize, MouseButton::Left); }, true, 1},
          {"Tab while held", [&] { PressKey(VK_TAB); }, false, 1},
          {"released over it", [&] { MouseUp(MouseButton::Left); }, false, 0}}},
        {"a press another program's window ends", false,
         {{"moved onto it and pressed", [&] { MoveAndDown(on, MouseButton::Left); }, true, 1},
          // Another program taking the foreground is the step under test.
          {"another window activated while held",
           [&] { other.emplace(RECT{0, 0, 120, 90}); ASSERT_TRUE(BringToForeground(other->Handle())); }, false, 1},
          {"released over it", [&] { MouseUp(MouseButton::Left); }, false, 0}}},
    };
    Accessible button = ObjectOf(Button(kWebsiteButton));
    ASSERT_TRUE(button);
    ASSERT_NO_FATAL_FAILURE(Listen(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pressed = [&] {
            const long state = c.captionButton ? Read(bar, minimize).state : Read(button).state;
            return (state & STATE_SYSTEM_PRESSED) != 0;
        };
        auto heard = [&] {
            return c.captionButton ? Heard(EVENT_OBJECT_STATECHANGE, MainWindow(), OBJID_TITLEBAR, minimize)
                                   : Heard(EVENT_OBJECT_STATECHANGE, Button(kWebsiteButton));
        };
        MouseMove(off);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.what);
            g_anyEvents.clear();
            step.act();
            EXPECT_TRUE(WaitUntil([&] { return pressed() == step.pressed; })) << "pressed: " << pressed();
            StaysFalse([&] { PumpEvents(); return false; }, Milliseconds(300));
            EXPECT_EQ(heard(), step.heard);
        }
        EXPECT_TRUE(IsShown(MainWindow())) << "no caption button acted";
    }
}

// Asked about a child or a direction that does not exist, every property says so.
TEST_F(EventRulesTest, BadChildIdsAndDirectionsAreInvalidArguments) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    for (const auto& [what, window, objectId] : {std::tuple{"main window", MainWindow(), LONG(OBJID_CLIENT)},
                                                 std::tuple{"title bar", MainWindow(), LONG(OBJID_TITLEBAR)},
                                                 std::tuple{"button", Button(0), LONG(OBJID_CLIENT)}}) {
        SCOPED_TRACE(what);
        Accessible object = ObjectOf(window, objectId);
        ASSERT_TRUE(object);
        const long count = ChildCount(object);
        for (const long id : {count + 1, -1L}) {
            SCOPED_TRACE(id);
            BSTR text = nullptr;
            EXPECT_EQ(object->get_accDescription(Child(id), &text), E_INVALIDARG);
            EXPECT_EQ(object->get_accHelp(Child(id), &text), E_INVALIDARG);
            EXPECT_EQ(object->get_accKeyboardShortcut(Child(id), &text), E_INVALIDARG);
            long topic = 0;
            EXPECT_EQ(object->get_accHelpTopic(&text, Child(id), &topic), E_INVALIDARG);
            VARIANT end;
            VariantInit(&end);
            EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, Child(id), &end), E_INVALIDARG);
        }
        BSTR text = nullptr;
        EXPECT_EQ(object->get_accDescription(Child(CHILDID_SELF), &text), S_FALSE) << "no description, but a real object";
        VARIANT end;
        VariantInit(&end);
        EXPECT_EQ(object->accNavigate(0x42, Child(CHILDID_SELF), &end), E_INVALIDARG) << "no such direction";
        EXPECT_EQ(object->accNavigate(NAVDIR_MIN, Child(CHILDID_SELF), &end), E_INVALIDARG);
    }
}

}  // namespace
}  // namespace e2e
