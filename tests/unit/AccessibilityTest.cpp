// What accessibility tools are told about the launcher's controls and the frame's caption buttons, on the
// headless host: the mapping from each control's state to role, name, states, value and default action; what
// a tool's press does and when it does nothing; and the state-change notices the platform turns into events.
#include "AppTestProgram.h"

#include "core/Text.h"
#include "ui/Accessibility.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using apptest::kWall;
using apptest::TestProgram;
using S = ui::AccessibleState;
using R = ui::AccessibleRole;

// The platform's view of a control's window, passed to Describe and DoDefaultAction alongside the
// control's own state. kPlain keeps every default, which the cases below expect to read as
// enabled, shown and not focused. Each other constant changes one field, so a case can show the
// platform's view alone setting Focused, Unavailable or Invisible.
constexpr ui::WindowFacts kPlain{};
constexpr ui::WindowFacts kFocused{.focused = true};
constexpr ui::WindowFacts kWindowDisabled{.enabled = false};
constexpr ui::WindowFacts kWindowHidden{.shown = false};

// Only the type and the position are set; every other field keeps its default. The default point
// is where the hover and press steps below expect to be on the button. The drag steps pass
// negative points to leave it.
ui::MouseEvent Mouse(ui::MouseEvent::Type type, gfx::Point at = {5, 5})
{
    ui::MouseEvent event;
    event.type = type;
    event.position = at;
    return event;
}

// Every name, value and action check goes through this, so expectations compare and print narrow
// UTF-8 strings rather than wide ones.
std::string Text(const std::wstring& text) { return core::WideToUtf8(text); }

class AccessibilityTest : public ::testing::Test {
protected:
    // The background picture is added before Start so that the started program finds it at kWall.
    // The cases that build their own TestProgram repeat the same two steps in the same order.
    AccessibilityTest()
    {
        m_program.Host().AddFile(kWall, apptest::EncodeJpeg(8, 8, gfx::Rgb(40, 90, 160)));
        m_program.Start();
    }

    app::TForm1& Main() { return m_program.Main(); }
    nullhost::NullHost& Host() { return m_program.Host(); }

    // Opens the location dialog with "安装zovudeve" and runs `body` while it is up, then cancels it.
    void WhileDialogUp(const std::function<void(app::TForm2&)>& body)
    {
        // Both actions are queued before the press, because the press runs the dialog's modal loop
        // and returns only when it ends; the queued actions run inside that loop, in order. The
        // second closes the dialog even when an assertion in the first returned early. The press
        // therefore still returns, and ran then stays false.
        bool ran = false;
        Host().Queue([&] {
            ASSERT_NE(app::Form2, nullptr);
            body(*app::Form2);
            ran = true;
        });
        Host().Queue([] {
            if (app::Form2) {
                app::Form2->Close();
            }
        });
        m_program.Press(*Main().bsSkinButton5);
        EXPECT_TRUE(ran) << "the dialog did not open";
    }

    TestProgram m_program;
};

// One row of the table below. control picks its control out of a started main window, because each
// case starts its own program and the control does not exist before that. arrange runs first, when
// set, to put the control into the state under check.
struct DescribeCase {
    const char* name;
    std::function<ui::Control&(app::TForm1&)> control;
    std::function<void(app::TForm1&, nullhost::NullHost&)> arrange; // may be empty
    ui::WindowFacts facts;
    R role;
    std::wstring label;
    ui::AccessibleStates states;
    std::wstring value;
    std::wstring defaultAction;
};

// It stops at a missing description, since every later line reads through the optional. States are
// compared as bit sets, so a single wrong state fails the row. The row's name goes into each
// message so failures can be told apart.
void Check(const DescribeCase& c, ui::Control& control)
{
    const auto d = ui::Describe(control, c.facts);
    ASSERT_TRUE(d.has_value()) << c.name;
    EXPECT_EQ(d->role, c.role) << c.name;
    EXPECT_EQ(Text(d->name), Text(c.label)) << c.name;
    EXPECT_EQ(d->states.Bits(), c.states.Bits()) << c.name;
    EXPECT_EQ(Text(d->value), Text(c.value)) << c.name;
    EXPECT_EQ(Text(d->defaultAction), Text(c.defaultAction)) << c.name;
}

TEST_F(AccessibilityTest, MainWindowControlsMapToRolesNamesAndStates)
{
    // Every push button offers this default action; the main window, last in the table, offers
    // none.
    const std::wstring press(ui::kPressAction);
    // Turns a pointer to a button field into a getter. The table can then name the field before
    // any program exists, and the getter reads it from whichever main window the case starts.
    auto button = [](ui::TbsSkinButton* app::TForm1::*field) {
        return [field](app::TForm1& f) -> ui::Control& { return *(f.*field); };
    };
    // The same button can change one state at a time. Dragging off while held drops Pressed even
    // though the mouse is still down. Disabling the button, the form or the platform's window each
    // gives Unavailable. Hiding the form or the platform's window gives Invisible.
    const DescribeCase cases[] = {
        {"first button, not focused", button(&app::TForm1::bsSkinButton1), {}, kPlain, R::PushButton, L"安装数据库",
         {S::Focusable}, L"", press},
        {"focused", button(&app::TForm1::bsSkinButton1), {}, kFocused, R::PushButton, L"安装数据库",
         {S::Focusable, S::Focused}, L"", press},
        {"caption with two blanks as shown", button(&app::TForm1::bsSkinButton3), {}, kPlain, R::PushButton,
         L"离  开", {S::Focusable}, L"", press},
        {"held down with the mouse", button(&app::TForm1::bsSkinButton6),
         [](app::TForm1& f, nullhost::NullHost& host) {
             host.SendMouse(*f.bsSkinButton6, Mouse(ui::MouseEvent::Type::Down));
         },
         kFocused, R::PushButton, L"我们的网站", {S::Focusable, S::Focused, S::Pressed}, L"", press},
        {"held down, pointer dragged off", button(&app::TForm1::bsSkinButton6),
         [](app::TForm1& f, nullhost::NullHost& host) {
             host.SendMouse(*f.bsSkinButton6, Mouse(ui::MouseEvent::Type::Down));
             host.SendMouse(*f.bsSkinButton6, Mouse(ui::MouseEvent::Type::Move, {-50, -50}));
         },
         kFocused, R::PushButton, L"我们的网站", {S::Focusable, S::Focused}, L"", press},
        {"disabled button", button(&app::TForm1::bsSkinButton2),
         [](app::TForm1& f, nullhost::NullHost&) { f.bsSkinButton2->SetEnabled(false); }, kPlain, R::PushButton,
         L"安装数据库组件(windows98/95)", {S::Focusable, S::Unavailable}, L"", press},
        {"disabled form", button(&app::TForm1::bsSkinButton2),
         [](app::TForm1& f, nullhost::NullHost&) { f.SetEnabled(false); }, kPlain, R::PushButton,
         L"安装数据库组件(windows98/95)", {S::Focusable, S::Unavailable}, L"", press},
        {"window disabled by the platform", button(&app::TForm1::bsSkinButton2), {}, kWindowDisabled,
         R::PushButton, L"安装数据库组件(windows98/95)", {S::Focusable, S::Unavailable}, L"", press},
        {"hidden form", button(&app::TForm1::bsSkinButton7),
         [](app::TForm1& f, nullhost::NullHost&) { f.Hide(); }, kPlain, R::PushButton, L"联系我们",
         {S::Focusable, S::Invisible}, L"", press},
        {"window hidden by the platform", button(&app::TForm1::bsSkinButton7), {}, kWindowHidden, R::PushButton,
         L"联系我们", {S::Focusable, S::Invisible}, L"", press},
        {"the main window", [](app::TForm1& f) -> ui::Control& { return f; }, {}, kPlain, R::Client, L"软件安装",
         {S::Focusable}, L"", L""},
    };
    // A fresh program per case, so that one case's disabling, hiding or held mouse button never
    // carries into the next; the fixture's own program goes unused here.
    for (const DescribeCase& c : cases) {
        TestProgram program;
        program.Host().AddFile(kWall, apptest::EncodeJpeg(8, 8, gfx::Rgb(40, 90, 160)));
        program.Start();
        if (c.arrange) {
            c.arrange(program.Main(), program.Host());
        }
        Check(c, c.control(program.Main()));
    }
}

TEST_F(AccessibilityTest, BackgroundPictureIsHiddenFromToolsAndButtonsAreListedInOrder)
{
    // The background picture gets no description at all, so it is left out of the children as
    // well.
    EXPECT_FALSE(ui::Describe(*Main().Image1, kPlain).has_value());
    const std::vector<ui::Control*> children = ui::AccessibleChildren(Main());
    // The expected order is not the numbering of the fields: 5 and 6 come between 2 and 7, and 3
    // comes last.
    const std::vector<ui::Control*> buttons = {Main().bsSkinButton1, Main().bsSkinButton2, Main().bsSkinButton5,
                                               Main().bsSkinButton6, Main().bsSkinButton7, Main().bsSkinButton3};
    EXPECT_EQ(children, buttons);
}

TEST_F(AccessibilityTest, DialogControlsMapToRolesNamesStatesAndValues)
{
    WhileDialogUp([](app::TForm2& dialog) {
        const std::wstring press(ui::kPressAction);
        // Unlike DescribeCase, a row holds the control itself, since every row reads the one
        // dialog that is already up.
        struct Row {
            const char* name;
            ui::Control& control;
            ui::WindowFacts facts;
            R role;
            std::wstring label;
            ui::AccessibleStates states;
            std::wstring value;
            std::wstring defaultAction;
        };
        const Row rows[] = {
            {"dialog, a dialog while modal", dialog, kPlain, R::Dialog, L"Form2", {S::Focusable}, L"", L""},
            {"gauge", *dialog.bsSkinGauge1, kPlain, R::ProgressBar, L"", {S::ReadOnly}, L"50%", L""},
            {"panel", *dialog.bsSkinPanel1, kPlain, R::Grouping, L"", {}, L"", L""},
            {"label", *dialog.Label1, kPlain, R::StaticText, L"安装位置：", {S::ReadOnly}, L"", L""},
            {"field named by the label", *dialog.Edit1, kFocused, R::EditableText, L"安装位置：",
             {S::Focusable, S::Focused}, L"", L""},
            {"install", *dialog.bsSkinButton1, kPlain, R::PushButton, L"安装", {S::Focusable}, L"", press},
            {"cancel", *dialog.bsSkinButton2, kPlain, R::PushButton, L"取消", {S::Focusable}, L"", press},
        };
        for (const Row& row : rows) {
            // Check is reused by wrapping the row in a DescribeCase whose control getter and
            // arrange are left null; Check reads neither of them.
            Check({row.name, nullptr, nullptr, row.facts, row.role, row.label, row.states, row.value,
                   row.defaultAction},
                  row.control);
        }
        // Only the gauge and the panel are the dialog's own children; the other controls are
        // reached through the panel.
        EXPECT_EQ(ui::AccessibleChildren(dialog),
                  (std::vector<ui::Control*>{dialog.bsSkinGauge1, dialog.bsSkinPanel1}));
        EXPECT_EQ(ui::AccessibleChildren(*dialog.bsSkinPanel1),
                  (std::vector<ui::Control*>{dialog.Label1, dialog.Edit1, dialog.bsSkinButton1,
                                             dialog.bsSkinButton2}))
            << "the panel groups the label, the field and both buttons";
    });
}

TEST(AccessibleNames, CaptionsShowWithoutTheirMnemonicMarker)
{
    // A single & is dropped and && gives one &. So "&&&x" gives "&x", and a trailing & vanishes.
    // Blanks inside a caption and an empty caption are kept as they are.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"&Close", L"Close"}, {L"Mi&nimize", L"Minimize"}, {L"a&&b", L"a&b"}, {L"&&&x", L"&x"},
        {L"end&", L"end"},     {L"离  开", L"离  开"},      {L"", L""},
    };
    for (const auto& [caption, shown] : cases) {
        EXPECT_EQ(Text(ui::WithoutMnemonic(caption)), Text(shown)) << Text(caption);
    }
}

TEST(AccessibleNames, FieldTakesTheNameOfTheLabelJustBeforeIt)
{
    // A concrete control with nothing but a class name, enough to adopt children without building
    // a form.
    struct Parent : ui::Control {
        using Control::Control;
        const char* ClassName() const override { return "Parent"; }
    } parent(nullptr);
    // The parent takes ownership through Adopt, and the raw pointer is returned for the checks.
    // The order of the calls is the order of the siblings that NameFromLabel looks back through.
    auto add = [&](auto made) {
        made->SetParent(&parent);
        return static_cast<ui::Control*>(parent.Adopt(std::move(made)));
    };
    ui::Control* first = add(std::make_unique<ui::Edit>(&parent));
    add(std::make_unique<ui::Label>(&parent))->SetCaption(L"&Folder:");
    ui::Control* second = add(std::make_unique<ui::Edit>(&parent));
    add(std::make_unique<ui::TbsSkinButton>(&parent));
    ui::Control* third = add(std::make_unique<ui::Edit>(&parent));
    // The label names only the control right after it. The field before it gets nothing, and a
    // button in between breaks the link for the third field.
    EXPECT_EQ(Text(ui::NameFromLabel(*first)), "") << "no label before it";
    EXPECT_EQ(Text(ui::NameFromLabel(*second)), "Folder:");
    EXPECT_EQ(Text(ui::NameFromLabel(*third)), "") << "the label belongs to the field before the button";
}

// A tool's press does exactly what a click does, and nothing where a click could not reach the button.
TEST_F(AccessibilityTest, DefaultActionPressesLikeAClickWithTheSameGuards)
{
    // arrange is null for the rows where only the platform's facts differ. pressed is both the
    // expected return value and whether the installer is started.
    struct Case {
        const char* name;
        std::function<void(app::TForm1&)> arrange;
        ui::WindowFacts facts;
        bool pressed;
    };
    const Case cases[] = {
        {"enabled and shown", nullptr, kPlain, true},
        {"disabled button", [](app::TForm1& f) { f.bsSkinButton1->SetEnabled(false); }, kPlain, false},
        {"disabled form", [](app::TForm1& f) { f.SetEnabled(false); }, kPlain, false},
        {"hidden button", [](app::TForm1& f) { f.bsSkinButton1->SetVisible(false); }, kPlain, false},
        {"hidden form", [](app::TForm1& f) { f.Hide(); }, kPlain, false},
        {"window disabled by the platform", nullptr, kWindowDisabled, false},
        {"window hidden by the platform", nullptr, kWindowHidden, false},
    };
    for (const Case& c : cases) {
        TestProgram program;
        program.Host().AddFile(kWall, apptest::EncodeJpeg(8, 8, gfx::Rgb(40, 90, 160)));
        program.Start();
        // The focus is moved elsewhere first, so the check after a press shows that the press
        // moved it onto button 1.
        program.Main().bsSkinButton3->SetFocus();
        if (c.arrange) {
            c.arrange(program.Main());
        }
        EXPECT_EQ(ui::DoDefaultAction(*program.Main().bsSkinButton1, c.facts), c.pressed) << c.name;
        // ShellOpens counts launches: exactly one after a press, none after a refused one.
        EXPECT_EQ(program.Host().ShellOpens().size(), c.pressed ? 1u : 0u) << c.name << ": the installer starts";
        if (c.pressed) {
            EXPECT_EQ(program.Host().FocusedControl(), program.Main().bsSkinButton1)
                << c.name << ": the focus goes to the pressed button, as with a click";
        }
    }
}

TEST_F(AccessibilityTest, ControlsWithoutADefaultActionIgnoreIt)
{
    // Neither the main window nor the picture has a default action, so both calls return false and
    // change nothing.
    EXPECT_FALSE(ui::DoDefaultAction(Main(), kPlain));
    EXPECT_FALSE(ui::DoDefaultAction(*Main().Image1, kPlain));
    WhileDialogUp([](app::TForm2& dialog) {
        EXPECT_FALSE(ui::DoDefaultAction(*dialog.bsSkinGauge1, kPlain));
        EXPECT_FALSE(ui::DoDefaultAction(*dialog.Edit1, kPlain));
        // Ignored presses inside the dialog must leave it open.
        EXPECT_TRUE(app::Form2->Showing());
    });
}

TEST_F(AccessibilityTest, DefaultActionOfCancelEndsTheDialogAndTheFocusComesBack)
{
    bool ran = false;
    // Queued before the press because pressing button 5 opens the dialog modally. DoDefaultAction
    // on it returns only after the queued cancel press has ended that loop.
    Host().Queue([&] {
        ASSERT_NE(app::Form2, nullptr);
        EXPECT_TRUE(ui::DoDefaultAction(*app::Form2->bsSkinButton2, kPlain));
        ran = true;
    });
    EXPECT_TRUE(ui::DoDefaultAction(*Main().bsSkinButton5, kPlain));
    EXPECT_TRUE(ran);
    // The global dialog pointer is cleared once the dialog is destroyed.
    EXPECT_EQ(app::Form2, nullptr) << "the dialog is gone";
    EXPECT_TRUE(Main().Showing());
    EXPECT_EQ(Host().FocusedControl(), Main().bsSkinButton5) << "the focus returns to the pressed button";
}

// Pressed and enabled changes are announced; hovering and focus alone change no announced state.
TEST_F(AccessibilityTest, PressedAndEnabledChangesAreAnnounced)
{
    ui::TbsSkinButton& button = *Main().bsSkinButton6;
    // The host's peer counts the state-change notices it was given, which stand for what the
    // platform turns into events.
    const nullhost::NullPeer& peer = *nullhost::NullHost::PeerOf(button);
    struct Step {
        const char* name;
        std::function<void()> act;
        int announced; // notices after the step, counted from the start
    };
    // The counts rise by one only where an announced state changes. Hovering, a key repeat and
    // disabling twice leave the count where it was. Dragging off and back each count, because
    // Pressed goes and comes back while the mouse is held.
    const Step steps[] = {
        {"pointer over it", [&] { Host().SendMouse(button, Mouse(ui::MouseEvent::Type::Move)); }, 0},
        {"left press", [&] { Host().SendMouse(button, Mouse(ui::MouseEvent::Type::Down)); }, 1},
        {"dragged off", [&] { Host().SendMouse(button, Mouse(ui::MouseEvent::Type::Move, {-40, -40})); }, 2},
        {"dragged back", [&] { Host().SendMouse(button, Mouse(ui::MouseEvent::Type::Move)); }, 3},
        {"released", [&] { Host().SendMouse(button, Mouse(ui::MouseEvent::Type::Up)); }, 4},
        {"Space down", [&] { Host().SendKey({ui::KeyEvent::Type::Down, ui::Key::Space}); }, 5},
        {"Space repeat", [&] { Host().SendKey({ui::KeyEvent::Type::Down, ui::Key::Space, false, false, false, true}); }, 5},
        {"Space up", [&] { Host().SendKey({ui::KeyEvent::Type::Up, ui::Key::Space}); }, 6},
        {"disabled", [&] { button.SetEnabled(false); }, 7},
        {"disabled again", [&] { button.SetEnabled(false); }, 7},
        {"enabled", [&] { button.SetEnabled(true); }, 8},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(peer.AccessibleStateChanges(), step.announced) << step.name;
    }
}

TEST_F(AccessibilityTest, TitleBarListsTheSkinnedCaptionButtonsWhereTheSkinPlacesThem)
{
    const gfx::Size window = Main().Bounds().GetSize();
    const auto bar = ui::DescribeTitleBar(Main(), window, kPlain);
    ASSERT_TRUE(bar.has_value());
    EXPECT_EQ(Text(bar->name), "软件安装");
    // The bar spans the window's width, and its height is the frame's top margin.
    EXPECT_EQ(bar->rect, (gfx::Rect{0, 0, window.width, Main().GetFrameOwner()->Margins().top}));
    // The skin's layout at this window size. Each described button points into its objects by
    // index, and must have that object's rectangle.
    const skin::FrameLayout& layout = Main().bsBusinessSkinForm1->LayoutAt(window);
    std::map<std::wstring, bool> seen;
    for (const ui::CaptionButtonDescription& button : bar->buttons) {
        SCOPED_TRACE(Text(button.name));
        ASSERT_LT(button.object, layout.objects.size());
        EXPECT_EQ(button.rect, layout.objects[button.object].rect);
        EXPECT_TRUE(button.rect.Intersect(bar->rect) == button.rect) << "inside the title bar";
        // The map records each name once with whether it is available. Comparing it with expected
        // also catches extra or missing names.
        seen[button.name] = !button.states.Has(S::Unavailable);
        // A button offers a default action exactly when it is available.
        EXPECT_EQ(button.defaultAction.empty(), button.states.Has(S::Unavailable));
    }
    const std::map<std::wstring, bool> expected = {
        {L"Close", true}, {L"Minimize", true}, {L"Maximize", true}, {L"Roll up", false}, {L"System menu", false}};
    EXPECT_EQ(seen, expected);

    const auto disabled = ui::DescribeTitleBar(Main(), window, kWindowDisabled);
    // The plain bar carries no states, while hidden facts make it Invisible. Disabled facts turn
    // every caption button unavailable, even those normally available.
    EXPECT_EQ(bar->states, (ui::AccessibleStates{}));
    EXPECT_EQ(ui::DescribeTitleBar(Main(), window, kWindowHidden)->states, (ui::AccessibleStates{S::Invisible}));
    for (const auto& button : disabled->buttons) {
        EXPECT_TRUE(button.states.Has(S::Unavailable)) << Text(button.name) << " while a message box is up";
    }
}

// The close button held down with the mouse reads as pressed while the pointer is on it, as it is drawn.
TEST_F(AccessibilityTest, CaptionButtonHeldDownReadsPressedWhileDrawnPressed)
{
    ui::TbsBusinessSkinForm& frame = *Main().bsBusinessSkinForm1;
    const gfx::Size window = Main().Bounds().GetSize();
    // On the Close button under this skin, since the hover expectation below reads Close as
    // hot-tracked there.
    const gfx::Point close{window.width - 15, 14};
    // Invisible stands for a Close button that is missing from the bar. None of the expectations
    // below hold that value, so its absence fails them.
    auto closeStates = [&] {
        const auto bar = ui::DescribeTitleBar(Main(), window, kPlain);
        for (const auto& button : bar->buttons) {
            if (button.name == L"Close") {
                return button.states;
            }
        }
        return ui::AccessibleStates{S::Invisible};
    };
    // Frame mouse events go straight to the skinned frame together with the window size, without
    // passing through the host.
    auto mouse = [&](ui::MouseEvent::Type type, gfx::Point at) { frame.OnFrameMouse(Mouse(type, at), window); };
    mouse(ui::MouseEvent::Type::Move, close);
    EXPECT_EQ(closeStates(), (ui::AccessibleStates{S::HotTracked})) << "hovered";
    mouse(ui::MouseEvent::Type::Down, close);
    EXPECT_EQ(closeStates(), (ui::AccessibleStates{S::Pressed})) << "held down (a pressed button is not hovered)";
    mouse(ui::MouseEvent::Type::Move, {200, 200});
    EXPECT_EQ(closeStates(), (ui::AccessibleStates{})) << "held, pointer off it";
    mouse(ui::MouseEvent::Type::Up, {200, 200});
    // A release away from the button does not close; the Close press below shows that closing ends
    // the application.
    EXPECT_FALSE(m_program.App().Terminated()) << "released off it: no close";
}

TEST_F(AccessibilityTest, CaptionButtonPressesDoWhatClicksDo)
{
    // On a missing name the failure is recorded and index 0 is returned, so the test goes on to
    // report the rest.
    auto find = [&](const std::wstring& name) {
        const auto bar = ui::DescribeTitleBar(Main(), Main().Bounds().GetSize(), kPlain);
        for (const auto& b : bar->buttons) {
            if (b.name == name) {
                return b.object;
            }
        }
        ADD_FAILURE() << "no caption button " << Text(name);
        return size_t{0};
    };
    // The lookup is repeated on every press, because names follow the state: after maximizing, the
    // same button is listed as Restore.
    auto press = [&](const std::wstring& name, ui::WindowFacts facts = kPlain) {
        return ui::PressCaptionButton(Main(), find(name), Main().Bounds().GetSize(), facts);
    };
    // Unavailable buttons and disabled facts refuse the press, and the window state stays Normal.
    EXPECT_FALSE(press(L"Roll up"));
    EXPECT_FALSE(press(L"System menu"));
    EXPECT_FALSE(press(L"Maximize", kWindowDisabled)) << "a message box is up";
    EXPECT_EQ(Main().bsBusinessSkinForm1->State(), skin::WindowState::Normal);

    EXPECT_TRUE(press(L"Maximize"));
    EXPECT_EQ(Main().bsBusinessSkinForm1->State(), skin::WindowState::Maximized);
    EXPECT_TRUE(press(L"Restore")) << "the maximize button restores while maximized, and says so";
    EXPECT_EQ(Main().bsBusinessSkinForm1->State(), skin::WindowState::Normal);
    EXPECT_TRUE(press(L"Minimize"));
    EXPECT_TRUE(Host().ApplicationMinimized());
    EXPECT_FALSE(m_program.App().Terminated());
    EXPECT_TRUE(press(L"Close"));
    EXPECT_TRUE(m_program.App().Terminated());
}

TEST_F(AccessibilityTest, DialogWithoutSkinnedFrameHasNoTitleBarOfItsOwn)
{
    WhileDialogUp([](app::TForm2& dialog) {
        // The dialog has no skinned frame, so there is no title bar to describe.
        EXPECT_FALSE(ui::DescribeTitleBar(dialog, dialog.Bounds().GetSize(), kPlain).has_value());
    });
}

} // namespace
