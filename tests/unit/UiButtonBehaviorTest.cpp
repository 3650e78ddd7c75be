// The push button's event table as sequences of events, each step with the look and the number of clicks
// expected after it. Drives the pure state machine; the skinned button only adds drawing and focus calls.
#include "ui/ButtonBehavior.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::ButtonLook;

// Each value names one input the test can give; Apply turns it into a mouse, key, focus,
// capture-loss or cancel call, so a case reads as a list of user actions.
enum class Ev {
    PointerOn,       // the pointer moves onto the button
    PointerOff,      // the pointer moves off it (captured while held)
    Leave,           // the pointer leaves the window
    LeftDown,        // left press over the button
    LeftDownNoFocus, // left press over a button that cannot take the focus
    LeftUp,          // left release over the button
    LeftUpOutside,   // left release elsewhere
    // Right and middle presses are sent over the button with the focus allowed, so any reaction to
    // them would show in the table.
    RightDown,
    RightUp,
    MiddleDown,
    MiddleUp,
    SpaceDown,
    // Repeats are key-downs with the repeat flag set, as sent while a key is held.
    SpaceRepeat,
    SpaceUp,
    EnterDown,
    EnterRepeat,
    EnterUp,
    EscapeDown,
    EscapeUp,
    FocusGained,
    FocusLost,
    CaptureLost,     // the platform took the mouse capture away
    Cancel,          // the button was hidden, disabled or is being destroyed
};

// One row of a case: after the event, the button must show this look and the running click count
// must equal clicks.
struct Step {
    Ev event;
    ButtonLook look;
    int clicks; // total so far
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    // Checked once after the last step, together with the mouse no longer being held.
    bool focusedAtEnd;
};

// Sets only the type and the button; every other field stays as the event type initialises it.
ui::MouseEvent Mouse(ui::MouseEvent::Type type, ui::MouseButton button)
{
    ui::MouseEvent event;
    event.type = type;
    event.button = button;
    return event;
}

// repeat defaults to false, so plain presses and releases read as first key-downs.
ui::KeyEvent KeyOf(ui::Key key, ui::KeyEvent::Type type, bool repeat = false)
{
    ui::KeyEvent event;
    event.key = key;
    event.type = type;
    event.repeat = repeat;
    return event;
}

// Maps each test event onto the behaviour's entry points. Going by the calls below, the two bool
// arguments of OnMouse say whether the pointer is over the button and whether the button may take
// the focus. PointerOff and LeftUpOutside pass false for the first, and LeftDownNoFocus passes
// false for the second.
ui::ButtonBehavior::Outcome Apply(ui::ButtonBehavior& button, Ev ev)
{
    using T = ui::MouseEvent::Type;
    using B = ui::MouseButton;
    using K = ui::KeyEvent::Type;
    switch (ev) {
    // While a press is held, PointerOff drops the pressed look to hot and PointerOn restores it,
    // as the drag cases show.
    case Ev::PointerOn: return button.OnMouse(Mouse(T::Move, B::Left), true, true);
    case Ev::PointerOff: return button.OnMouse(Mouse(T::Move, B::Left), false, true);
    case Ev::Leave: return button.OnMouse(Mouse(T::Leave, B::Left), false, true);
    case Ev::LeftDown: return button.OnMouse(Mouse(T::Down, B::Left), true, true);
    case Ev::LeftDownNoFocus: return button.OnMouse(Mouse(T::Down, B::Left), true, false);
    case Ev::LeftUp: return button.OnMouse(Mouse(T::Up, B::Left), true, true);
    case Ev::LeftUpOutside: return button.OnMouse(Mouse(T::Up, B::Left), false, true);
    case Ev::RightDown: return button.OnMouse(Mouse(T::Down, B::Right), true, true);
    case Ev::RightUp: return button.OnMouse(Mouse(T::Up, B::Right), true, true);
    case Ev::MiddleDown: return button.OnMouse(Mouse(T::Down, B::Middle), true, true);
    case Ev::MiddleUp: return button.OnMouse(Mouse(T::Up, B::Middle), true, true);
    // Key events carry only the key, the direction and the repeat flag; OnKey takes no position or
    // focus argument.
    case Ev::SpaceDown: return button.OnKey(KeyOf(ui::Key::Space, K::Down));
    case Ev::SpaceRepeat: return button.OnKey(KeyOf(ui::Key::Space, K::Down, true));
    case Ev::SpaceUp: return button.OnKey(KeyOf(ui::Key::Space, K::Up));
    case Ev::EnterDown: return button.OnKey(KeyOf(ui::Key::Enter, K::Down));
    case Ev::EnterRepeat: return button.OnKey(KeyOf(ui::Key::Enter, K::Down, true));
    case Ev::EnterUp: return button.OnKey(KeyOf(ui::Key::Enter, K::Up));
    case Ev::EscapeDown: return button.OnKey(KeyOf(ui::Key::Escape, K::Down));
    case Ev::EscapeUp: return button.OnKey(KeyOf(ui::Key::Escape, K::Up));
    case Ev::FocusGained: return button.OnFocus(true);
    case Ev::FocusLost: return button.OnFocus(false);
    case Ev::CaptureLost: return button.OnCaptureLost();
    case Ev::Cancel: return button.OnCancel();
    }
    // Reached only for a value outside the enumeration; it returns a value-initialised Outcome.
    return {};
}

// Looks are compared through their names, so a failure prints a readable word instead of an enum
// number; an unknown value prints as ?.
const char* LookName(ButtonLook look)
{
    switch (look) {
    case ButtonLook::Normal: return "normal";
    case ButtonLook::Hot: return "hot";
    case ButtonLook::Pressed: return "pressed";
    }
    return "?";
}

// One-letter aliases keep the case tables short: N is normal, H is hot and P is pressed.
constexpr ButtonLook N = ButtonLook::Normal;
constexpr ButtonLook H = ButtonLook::Hot;
constexpr ButtonLook P = ButtonLook::Pressed;

// The cases cover these rules. A left press takes the focus. A click comes on left release over
// the button or on Space release. Enter clicks on every key-down. Anything that ends a press drops
// it without a click.
TEST(ButtonBehavior, FollowsTheEventTable)
{
    // Worked example, the Enter-while-held case. LeftDown gives pressed with 0 clicks. EnterDown
    // clicks at once, making 1, and stays pressed because the mouse still holds the button. Cancel
    // returns to hot with the count still 1, and the later LeftUp adds nothing.
    const Case cases[] = {
        {"press and release over the button clicks once",
         {{Ev::PointerOn, H, 0}, {Ev::LeftDown, P, 0}, {Ev::LeftUp, H, 1}}, true},
        {"drag off drops the pressed look and releasing off it gives no click",
         {{Ev::PointerOn, H, 0}, {Ev::LeftDown, P, 0}, {Ev::PointerOff, H, 0}, {Ev::LeftUpOutside, H, 0},
          {Ev::PointerOn, H, 0}},
         true},
        {"drag off and back on restores the look and releasing clicks",
         {{Ev::PointerOn, H, 0}, {Ev::LeftDown, P, 0}, {Ev::PointerOff, H, 0}, {Ev::PointerOn, P, 0},
          {Ev::LeftUp, H, 1}},
         true},
        {"release outside without moving gives no click",
         {{Ev::PointerOn, H, 0}, {Ev::LeftDown, P, 0}, {Ev::LeftUpOutside, H, 0}}, true},
        {"an unfocused button leaving the pointer looks normal again",
         {{Ev::PointerOn, H, 0}, {Ev::Leave, N, 0}}, false},
        {"right and middle buttons do nothing, not even take the focus",
         {{Ev::PointerOn, H, 0}, {Ev::RightDown, H, 0}, {Ev::RightUp, H, 0}, {Ev::MiddleDown, H, 0},
          {Ev::MiddleUp, H, 0}, {Ev::Leave, N, 0}},
         false},
        {"a press on a button that cannot take the focus is ignored",
         {{Ev::PointerOn, H, 0}, {Ev::LeftDownNoFocus, H, 0}, {Ev::LeftUp, H, 0}}, false},
        {"a double click is two clicks",
         {{Ev::PointerOn, H, 0}, {Ev::LeftDown, P, 0}, {Ev::LeftUp, H, 1}, {Ev::LeftDown, P, 1},
          {Ev::LeftUp, H, 2}},
         true},
        {"Space clicks on release only and its repeats add nothing",
         {{Ev::FocusGained, H, 0}, {Ev::SpaceDown, P, 0}, {Ev::SpaceRepeat, P, 0}, {Ev::SpaceRepeat, P, 0},
          {Ev::SpaceUp, H, 1}},
         true},
        {"Space released without having been pressed here gives no click",
         {{Ev::FocusGained, H, 0}, {Ev::SpaceUp, H, 0}}, true},
        {"Enter clicks at every key-down, repeats included",
         {{Ev::FocusGained, H, 0}, {Ev::EnterDown, H, 1}, {Ev::EnterRepeat, H, 2}, {Ev::EnterRepeat, H, 3},
          {Ev::EnterUp, H, 3}},
         true},
        {"Escape does nothing",
         {{Ev::FocusGained, H, 0}, {Ev::EscapeDown, H, 0}, {Ev::EscapeUp, H, 0}}, true},
        {"losing the focus during Space drops the press without a click",
         {{Ev::FocusGained, H, 0}, {Ev::SpaceDown, P, 0}, {Ev::FocusLost, N, 0}, {Ev::SpaceUp, N, 0}}, false},
        {"a press whose capture was taken away gives no click on release",
         {{Ev::PointerOn, H, 0}, {Ev::LeftDown, P, 0}, {Ev::CaptureLost, H, 0}, {Ev::LeftUp, H, 0}}, true},
        {"a held button that is hidden or disabled never clicks on release",
         {{Ev::PointerOn, H, 0}, {Ev::LeftDown, P, 0}, {Ev::Cancel, H, 0}, {Ev::LeftUp, H, 0},
          {Ev::LeftUpOutside, H, 0}},
         true},
        {"Space held while the button is hidden gives no click on release",
         {{Ev::FocusGained, H, 0}, {Ev::SpaceDown, P, 0}, {Ev::Cancel, H, 0}, {Ev::SpaceUp, H, 0}}, true},
        {"mouse and Space held together, cancelled: neither release clicks",
         {{Ev::PointerOn, H, 0}, {Ev::LeftDown, P, 0}, {Ev::SpaceDown, P, 0}, {Ev::Cancel, H, 0},
          {Ev::SpaceUp, H, 0}, {Ev::LeftUp, H, 0}},
         true},
        {"Enter while the mouse holds the button clicks at once, and the release after a cancel does not",
         {{Ev::PointerOn, H, 0}, {Ev::LeftDown, P, 0}, {Ev::EnterDown, P, 1}, {Ev::Cancel, H, 1},
          {Ev::LeftUp, H, 1}},
         true},
        {"losing the focus while the mouse holds it drops the press: the release over it clicks nothing",
         {{Ev::PointerOn, H, 0}, {Ev::LeftDown, P, 0}, {Ev::FocusLost, N, 0}, {Ev::LeftUp, N, 0},
          {Ev::PointerOn, H, 0}},
         false},
        {"losing the focus with mouse and Space both holding it: neither release clicks",
         {{Ev::PointerOn, H, 0}, {Ev::LeftDown, P, 0}, {Ev::SpaceDown, P, 0}, {Ev::FocusLost, N, 0},
          {Ev::SpaceUp, N, 0}, {Ev::LeftUp, N, 0}},
         false},
        {"the focused button looks hot with the pointer elsewhere",
         {{Ev::FocusGained, H, 0}, {Ev::PointerOn, H, 0}, {Ev::Leave, H, 0}, {Ev::FocusLost, N, 0}}, false},
    };
    // Clicks are counted from each Outcome rather than read from the button, so a row's count is
    // the sum of all clicks reported up to and including that step.
    for (const Case& c : cases) {
        // A new behaviour per case keeps focus, a held key or a held mouse from carrying over
        // between cases.
        ui::ButtonBehavior button;
        int clicks = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            clicks += Apply(button, step.event).click ? 1 : 0;
            // Step numbers in the messages start at 1, matching the position in the case's step
            // list.
            EXPECT_EQ(LookName(button.Look()), std::string(LookName(step.look))) << c.name << ", step " << i + 1;
            EXPECT_EQ(clicks, step.clicks) << c.name << ", step " << i + 1;
        }
        EXPECT_EQ(button.Focused(), c.focusedAtEnd) << c.name;
        // Every case must end with no mouse press left held, whatever events it sent.
        EXPECT_FALSE(button.MouseHeld()) << c.name;
    }
}

// The skinned button captures the mouse for the time it is held and repaints whenever the look changes.
TEST(ButtonBehavior, AsksForFocusCaptureAndRepaints)
{
    ui::ButtonBehavior button;
    Apply(button, Ev::PointerOn);
    // The first left press on an unfocused button asks for the focus and the capture, and reports
    // a change because the look goes from hot to pressed.
    const auto down = Apply(button, Ev::LeftDown);
    EXPECT_TRUE(down.takeFocus);
    EXPECT_TRUE(down.captureMouse);
    EXPECT_TRUE(down.changed);
    // Releasing over the button gives up the capture that the press took.
    const auto up = Apply(button, Ev::LeftUp);
    EXPECT_TRUE(up.releaseMouse);
    EXPECT_TRUE(up.changed);
    // The first press focused the button, so this press does not ask for the focus again.
    const auto again = Apply(button, Ev::LeftDown);
    EXPECT_FALSE(again.takeFocus) << "already focused";
    const auto cancelled = Apply(button, Ev::Cancel);
    EXPECT_TRUE(cancelled.releaseMouse) << "a cancelled press gives the capture up";
    EXPECT_TRUE(cancelled.changed);
    // The first cancel gave up the capture and reset the press, so a repeat has nothing to
    // release.
    EXPECT_FALSE(Apply(button, Ev::Cancel).releaseMouse) << "nothing to give up the second time";
}

// Every way the user can leave a button or its window ends a press made either way; the mouse's capture is
// given up with it, except where the platform took it already (then a Space press lives on).
TEST(ButtonBehavior, EveryWayOfLeavingEndsThePressWithoutAClick)
{
    using ui::PressEnd;
    // Which input holds the button down when the press is ended: only the mouse, only Space, or
    // both.
    enum class Held { Mouse, Space, Both };
    // spaceSurvives marks the one reason after which a held Space keeps the button pressed: with
    // CaptureLost only the mouse is taken, so the keyboard press lives on and its release still
    // clicks.
    const struct {
        const char* name;
        PressEnd why;
        bool spaceSurvives;
    } ends[] = {
        {"deactivated", PressEnd::Deactivated, false}, {"minimised", PressEnd::Minimized, false},
        {"hidden", PressEnd::Hidden, false},           {"disabled", PressEnd::Disabled, false},
        {"destroyed", PressEnd::Destroyed, false},     {"focus moved", PressEnd::FocusMoved, false},
        {"capture lost", PressEnd::CaptureLost, true},
    };
    const struct {
        const char* name;
        Held held;
    } presses[] = {{"mouse", Held::Mouse}, {"Space", Held::Space}, {"mouse and Space", Held::Both}};
    // Runs all seven end reasons against all three kinds of press, 21 combinations in all, each on
    // a new button.
    for (const auto& end : ends) {
        for (const auto& press : presses) {
            const std::string name = std::string(press.name) + ", " + end.name;
            // Both counts as mouse and as Space, so each flag is set by excluding the other single
            // kind.
            const bool mouse = press.held != Held::Space;
            const bool space = press.held != Held::Mouse;
            ui::ButtonBehavior button;
            // The focus and the pointer come first, so every combination starts from the same
            // focused, hot state before the press.
            Apply(button, Ev::FocusGained);
            Apply(button, Ev::PointerOn);
            if (mouse) {
                Apply(button, Ev::LeftDown);
            }
            if (space) {
                Apply(button, Ev::SpaceDown);
            }
            // ASSERT stops this combination if the press did not start, since every check after it
            // assumes the pressed look.
            ASSERT_EQ(LookName(button.Look()), std::string("pressed")) << name;
            const auto ended = button.OnPressEnd(end.why);
            EXPECT_FALSE(ended.click) << name;
            // Example: with the mouse held, CaptureLost gives false because the platform already
            // took the capture, while Hidden gives true. With Space alone it is false for every
            // reason.
            EXPECT_EQ(ended.releaseMouse, mouse && end.why != PressEnd::CaptureLost)
                << name << ": the capture is given up exactly when the button still holds it";
            const bool spaceStillDown = space && end.spaceSurvives;
            // changed is true exactly when the look leaves pressed. For Space or Both under
            // CaptureLost the Space press keeps it pressed, so changed is false.
            EXPECT_EQ(ended.changed, !spaceStillDown) << name << ": the pressed look goes with the press";
            EXPECT_EQ(button.Look() == ButtonLook::Pressed, spaceStillDown) << name;
            EXPECT_FALSE(button.MouseHeld()) << name;
            int clicks = 0;
            // Both releases are sent in every combination, including a kind that was never
            // pressed; only a Space press that survived CaptureLost may click.
            clicks += Apply(button, Ev::LeftUp).click ? 1 : 0;
            clicks += Apply(button, Ev::SpaceUp).click ? 1 : 0;
            EXPECT_EQ(clicks, spaceStillDown ? 1 : 0) << name << ": clicks on release";
            // A second end of the same kind finds no press left holding the capture.
            EXPECT_FALSE(button.OnPressEnd(end.why).releaseMouse) << name << ": nothing left to give up";
        }
    }
}

} // namespace
