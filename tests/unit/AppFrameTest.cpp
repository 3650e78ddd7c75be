// The main window's frame component on the headless host: the window it makes around the client area, the
// caption buttons' actions and the system menu driven as a user drives them.
#include "AppTestProgram.h"

#include "skin/FrameState.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using apptest::TestProgram;

// Builds a mouse event with only its type, button and position set; the frame reads positions in
// window coordinates, caption included.
ui::MouseEvent Mouse(ui::MouseEvent::Type type, ui::MouseButton button, gfx::Point at)
{
    ui::MouseEvent event;
    event.type = type;
    event.button = button;
    event.position = at;
    return event;
}

// Wraps a started test program together with its main window's frame, and replays pointer and menu
// input the way the host would deliver it.
struct FrameFixture {
    TestProgram program;
    // Bound in the constructor before Start runs, so `program` must stay declared first: members
    // are initialised in declaration order.
    ui::TbsBusinessSkinForm& frame;
    // Read again on each call, because maximizing and restoring change the size, and the frame
    // places its right-hand buttons from the size it is passed.
    gfx::Size Window() { return program.Main().Bounds().GetSize(); }

    FrameFixture() : frame(*program.Main().bsBusinessSkinForm1) { program.Start(); }

    void LeftClick(gfx::Point at)
    {
        // A press followed by a release at the same point; the frame acts only on a release over
        // the button it pressed.
        frame.OnFrameMouse(Mouse(ui::MouseEvent::Type::Down, ui::MouseButton::Left, at), Window());
        frame.OnFrameMouse(Mouse(ui::MouseEvent::Type::Up, ui::MouseButton::Left, at), Window());
    }

    // Opens the system menu with a right press in the caption area and types `keys` into it.
    void MenuKeys(std::vector<ui::KeyEvent> keys)
    {
        // The menu opens inside the right press below, so the keys are queued first and the host
        // runs them once the menu is open.
        program.Host().Queue([this, keys] {
            ui::PopupMenu* menu = program.Host().OpenPopupMenu();
            ASSERT_NE(menu, nullptr);
            for (const auto& key : keys) {
                menu->OnKey(key);
            }
        });
        // The point (200, 15) lies in the caption, away from every caption button.
        frame.OnFrameMouse(Mouse(ui::MouseEvent::Type::Down, ui::MouseButton::Right, {200, 15}), Window());
    }
};

// Builds a key event; `character` stays 0 for named keys and carries the letter for
// `ui::Key::Other`.
ui::KeyEvent KeyOf(ui::Key key, wchar_t character = 0)
{
    ui::KeyEvent event;
    event.key = key;
    event.character = character;
    return event;
}

// The points are in the caption at the default width of 567, and the buttons sit 23 pixels apart
// from the right: 552, 529, 506, 483.
constexpr gfx::Point kClose{552, 14};
constexpr gfx::Point kMinimize{506, 14};
constexpr gfx::Point kMaximize{529, 14};
constexpr gfx::Point kRollUp{483, 14};

TEST(MainWindowFrame, TakesFixedPixelWidthsAroundTheClientArea)
{
    FrameFixture f;
    EXPECT_TRUE(f.frame.Skinned());
    // The margins are the left, top, right and bottom widths: 567 − 5 − 5 = 557 and 455 − 29 − 5 =
    // 421, the client size checked below.
    EXPECT_EQ(f.frame.Margins(), (gfx::Rect{5, 29, 5, 5}));
    EXPECT_EQ(f.Window(), (gfx::Size{567, 455}));
    EXPECT_EQ(f.program.Main().ClientAreaSize(), (gfx::Size{557, 421}));
    EXPECT_EQ(f.frame.MinimumSize(), (gfx::Size{152, 34}));
}

TEST(MainWindowFrame, MaximizeFillsTheWorkAreaAndRestoresTheExactBounds)
{
    FrameFixture f;
    const gfx::Rect before = f.program.Main().Bounds();
    f.LeftClick(kMaximize);
    EXPECT_EQ(f.program.Main().Bounds(), f.program.Host().Settings().workArea);
    EXPECT_EQ(f.frame.State(), skin::WindowState::Maximized);
    // The work area is therefore 1024 × 738, and 1024 − 10 = 1014, 738 − 34 = 704.
    EXPECT_EQ(f.program.Main().ClientAreaSize(), (gfx::Size{1014, 704})) << "work area less 10 x 34";
    EXPECT_EQ(f.program.Main().Image1->Bounds().GetSize(), (gfx::Size{1014, 704})) << "the picture follows";
    EXPECT_FALSE(f.frame.HitTest({200, 15}, f.Window()).canDrag) << "no dragging while maximized";

    // Maximized, the window is 1024 wide, so the button moves to 529 + 1024 − 567 = 986.
    f.LeftClick({kMaximize.x + f.Window().width - 567, kMaximize.y}); // the button keeps its distance from the right
    EXPECT_EQ(f.program.Main().Bounds(), before);
    EXPECT_EQ(f.frame.State(), skin::WindowState::Normal);
    EXPECT_TRUE(f.frame.HitTest({200, 15}, f.Window()).canDrag);
}

TEST(MainWindowFrame, CloseActsOnlyWhenReleasedOverTheButton)
{
    FrameFixture f;
    // The close press moves off the button before its release, so the release does not count as a
    // click.
    f.frame.OnFrameMouse(Mouse(ui::MouseEvent::Type::Down, ui::MouseButton::Left, kClose), f.Window());
    f.frame.OnFrameMouse(Mouse(ui::MouseEvent::Type::Move, ui::MouseButton::Left, {300, 200}), f.Window());
    f.frame.OnFrameMouse(Mouse(ui::MouseEvent::Type::Up, ui::MouseButton::Left, {300, 200}), f.Window());
    EXPECT_FALSE(f.program.App().Terminated()) << "released off the button";

    f.LeftClick(kClose);
    EXPECT_TRUE(f.program.App().Terminated());
}

// A caption button held while its window loses the user acts on no release: the same rule as the skinned
// buttons', for each working button and each way of leaving.
TEST(MainWindowFrame, AHeldCaptionButtonDoesNothingOnceItsWindowLostTheUser)
{
    // Every held button is crossed with every way of ending its press, and each pair gets a fresh
    // fixture so that no state carries over.
    const struct {
        const char* name;
        gfx::Point at;
    } held[] = {{"close", kClose}, {"minimize", kMinimize}, {"maximize", kMaximize}};
    const struct {
        const char* name;
        // `releasesCapture` is false only for a lost capture: by then the host has already taken
        // the capture away.
        ui::PressEnd why;
        bool releasesCapture;
    } ends[] = {
        {"deactivated", ui::PressEnd::Deactivated, true}, {"minimised", ui::PressEnd::Minimized, true},
        {"hidden", ui::PressEnd::Hidden, true},           {"disabled", ui::PressEnd::Disabled, true},
        {"destroyed", ui::PressEnd::Destroyed, true},     {"focus moved", ui::PressEnd::FocusMoved, true},
        {"capture lost", ui::PressEnd::CaptureLost, false},
    };
    for (const auto& button : held) {
        for (const auto& end : ends) {
            const std::string name = std::string(button.name) + ", " + end.name;
            FrameFixture f;
            const gfx::Rect before = f.program.Main().Bounds();
            const ui::FrameResponse down =
                f.frame.OnFrameMouse(Mouse(ui::MouseEvent::Type::Down, ui::MouseButton::Left, button.at), f.Window());
            ASSERT_TRUE(down.captureMouse) << name;
            const ui::FrameResponse ended = f.frame.OnPressEnd(end.why, f.Window());
            EXPECT_EQ(ended.releaseMouse, end.releasesCapture) << name;
            // Exactly one area is repainted: the area of the one button whose pressed look is
            // cleared.
            EXPECT_EQ(ended.repaint.size(), 1u) << name << ": the button's pressed look goes";
            EXPECT_FALSE(f.frame.Buttons().Pressed().has_value()) << name;
            const ui::FrameResponse up =
                f.frame.OnFrameMouse(Mouse(ui::MouseEvent::Type::Up, ui::MouseButton::Left, button.at), f.Window());
            // The press is already over, so the late release has no capture to give back and no
            // action to run.
            EXPECT_FALSE(up.releaseMouse) << name << ": nothing left to give up";
            EXPECT_FALSE(f.program.App().Terminated()) << name;
            EXPECT_FALSE(f.program.Host().ApplicationMinimized()) << name;
            EXPECT_EQ(f.program.Main().Bounds(), before) << name;
            EXPECT_EQ(f.frame.State(), skin::WindowState::Normal) << name;
        }
    }
    // Deactivation reaches the frame as its activation change too.
    FrameFixture f;
    f.frame.OnFrameMouse(Mouse(ui::MouseEvent::Type::Down, ui::MouseButton::Left, kClose), f.Window());
    // Deactivation alone gives up the capture; activating again afterwards does not bring the
    // press back.
    EXPECT_TRUE(f.frame.OnActivate(false).releaseMouse);
    f.frame.OnActivate(true);
    f.frame.OnFrameMouse(Mouse(ui::MouseEvent::Type::Up, ui::MouseButton::Left, kClose), f.Window());
    EXPECT_FALSE(f.program.App().Terminated());
}

TEST(MainWindowFrame, MinimizeMinimizesTheApplicationAndInertButtonsDoNothing)
{
    FrameFixture f;
    const gfx::Rect before = f.program.Main().Bounds();
    // The roll-up and system-menu buttons react to a left click with no action and open no menu.
    f.LeftClick(kRollUp);
    f.LeftClick({14, 14}); // the system-menu button
    EXPECT_FALSE(f.program.Host().ApplicationMinimized());
    EXPECT_EQ(f.program.Main().Bounds(), before);
    EXPECT_EQ(f.program.Host().OpenPopupMenu(), nullptr);

    f.LeftClick(kMinimize);
    EXPECT_TRUE(f.program.Host().ApplicationMinimized());
    EXPECT_EQ(f.frame.State(), skin::WindowState::Normal);
}

TEST(MainWindowFrame, SystemMenuChoosesByArrowsAndLetters)
{
    struct Case {
        const char* name;
        std::vector<ui::KeyEvent> keys;
        skin::WindowState state;
        bool terminated;
        bool minimized;
    };
    // Each case opens the menu afresh from the normal state. The `r` case needs the Escape because
    // `r` leaves the menu open.
    const Case cases[] = {
        {"Down, Down, Enter maximizes", {KeyOf(ui::Key::Down), KeyOf(ui::Key::Down), KeyOf(ui::Key::Enter)},
         skin::WindowState::Maximized, false, false},
        {"x maximizes", {KeyOf(ui::Key::Other, L'x')}, skin::WindowState::Maximized, false, false},
        {"n minimizes", {KeyOf(ui::Key::Other, L'n')}, skin::WindowState::Normal, false, true},
        {"c closes", {KeyOf(ui::Key::Other, L'c')}, skin::WindowState::Normal, true, false},
        {"Escape closes the menu only", {KeyOf(ui::Key::Escape)}, skin::WindowState::Normal, false, false},
        {"r is no entry in the normal state", {KeyOf(ui::Key::Other, L'r'), KeyOf(ui::Key::Escape)},
         skin::WindowState::Normal, false, false},
    };
    for (const auto& c : cases) {
        FrameFixture f;
        // MenuKeys returns only after the menu's keys have run, so the state checks below see
        // their result.
        f.MenuKeys(c.keys);
        EXPECT_EQ(f.frame.State(), c.state) << c.name;
        EXPECT_EQ(f.program.App().Terminated(), c.terminated) << c.name;
        EXPECT_EQ(f.program.Host().ApplicationMinimized(), c.minimized) << c.name;
        EXPECT_EQ(f.program.Host().OpenPopupMenu(), nullptr) << c.name << ": the menu is closed afterwards";
    }
}

TEST(MainWindowFrame, SystemMenuOffersRestoreWhileMaximized)
{
    FrameFixture f;
    const gfx::Rect before = f.program.Main().Bounds();
    f.LeftClick(kMaximize);
    // Maximized, the menu offers an entry for `r`, which puts back the bounds saved before
    // maximizing.
    f.MenuKeys({KeyOf(ui::Key::Other, L'r')});
    EXPECT_EQ(f.frame.State(), skin::WindowState::Normal);
    EXPECT_EQ(f.program.Main().Bounds(), before);
}

TEST(MainWindowFrame, RightButtonOutsideTheCaptionAreaOpensNothing)
{
    // Points outside the caption's menu area: the system-menu button, just left of the roll-up
    // button, the close button, the left border (x 2 < 5) and the bottom border (y 452 ≥ 450).
    const gfx::Point places[] = {{10, 15}, {472, 15}, kClose, {2, 200}, {300, 452}};
    for (const gfx::Point at : places) {
        FrameFixture f;
        // The queued callback runs only if a menu opens; in that case it reports the failure and
        // dismisses the menu so that the test can go on.
        f.program.Host().Queue([&f] { ADD_FAILURE() << "a menu opened"; f.program.Host().OpenPopupMenu()->Dismiss(); });
        f.frame.OnFrameMouse(Mouse(ui::MouseEvent::Type::Down, ui::MouseButton::Right, at), f.Window());
        f.frame.OnFrameMouse(Mouse(ui::MouseEvent::Type::Up, ui::MouseButton::Right, at), f.Window());
        // A count of 1 means the callback never ran, so no menu was opened.
        EXPECT_EQ(f.program.Host().Pending(), 1u) << at.x << "," << at.y;
    }
}

TEST(MainWindowFrame, KeepsItsPixelWidthsWhenTheClientScales)
{
    nullhost::Options options;
    options.pixelsPerInch = 144;
    options.textHeight = 18;
    TestProgram program(options);
    // 557 × 18 / 12 = 835.5 and 421 × 18 / 12 = 631.5, rounded up to 836 and 632.
    EXPECT_EQ(program.Main().ClientAreaSize(), (gfx::Size{836, 632})) << "557 x 421 times 18 / 12";
    // The frame adds its unscaled 10 × 34: 836 + 10 = 846 and 632 + 34 = 666.
    EXPECT_EQ(program.Main().Bounds().GetSize(), (gfx::Size{846, 666}));
}

// The hover timer costs the program a wake-up every 50 ms: it runs only in the active window, while a caption
// button is hovered or held or the pointer moves over the window, and stops once the pointer has left, or has
// rested for a second with the looks normal.
TEST(AppFrame, HoverTimerRunsOnlyWhileThePointerMovesOverTheActiveWindowOrAButtonIsHeld)
{
    using Type = ui::MouseEvent::Type;
    constexpr gfx::Point kClientPoint{300, 200};
    FrameFixture f;
    // Each call is one 50 ms tick of the hover timer, with the pointer's position in the window,
    // or no position when the pointer is outside.
    auto pointer = [&](std::optional<gfx::Point> at) { (void)f.frame.OnHoverTimer(at, f.Window()); };
    auto mouse = [&](Type type, gfx::Point at) {
        (void)f.frame.OnFrameMouse(Mouse(type, ui::MouseButton::Left, at), f.Window());
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool wanted;
    };
    // The steps run in order on one fixture, and each step's expectation depends on the state that
    // the steps before it left.
    const Step steps[] = {
        {"active, pointer outside", [&] { (void)f.frame.OnActivate(true); pointer(std::nullopt); }, false},
        {"pointer over the client area", [&] { pointer(kClientPoint); }, true},
        {"resting there for most of a second", [&] { for (int i = 0; i < 19; ++i) pointer(kClientPoint); }, true},
        {"resting there for a second", [&] { pointer(kClientPoint); }, false},
        {"pointer onto close", [&] { pointer(kClose); }, true},
        {"resting on close", [&] { for (int i = 0; i < 40; ++i) pointer(kClose); }, true},
        {"pointer onto minimise", [&] { pointer(kMinimize); }, true},
        {"pointer left the window", [&] { pointer(std::nullopt); }, false},
        {"close pressed", [&] { pointer(kClose); mouse(Type::Down, kClose); }, true},
        {"held press dragged off the window", [&] { mouse(Type::Move, kClientPoint); pointer(std::nullopt); }, true},
        {"released over the client area", [&] { mouse(Type::Up, kClientPoint); pointer(kClientPoint); }, true},
        {"pointer left after the release", [&] { pointer(std::nullopt); }, false},
        {"back over the client area, resting a second",
         [&] { for (int i = 0; i < 21; ++i) pointer(kClientPoint); }, false},
        {"activated again under the resting pointer",
         [&] { (void)f.frame.OnActivate(false); (void)f.frame.OnActivate(true); pointer(kClientPoint); }, true},
        {"hovered, then the window deactivated", [&] { pointer(kMaximize); (void)f.frame.OnActivate(false); }, false},
        {"inactive, pointer over a button", [&] { pointer(kMaximize); }, false},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(f.frame.HoverTimerWanted(), step.wanted) << step.what;
    }
    // The close press ended with its release over the client area, so the window stays open.
    EXPECT_TRUE(f.program.Main().Visible()) << "released off close: the window stays";
}

} // namespace
