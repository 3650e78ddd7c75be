// Portable input events: the platform layer translates its messages into these and the controls decide.
#pragma once

#include "gfx/Geometry.h"

namespace ui {

enum class MouseButton { Left, Right, Middle };

struct MouseEvent {
    enum class Type { Down, Up, Move, Leave };
    Type type = Type::Move;
    MouseButton button = MouseButton::Left;
    gfx::Point position; // in the control's client coordinates
};

enum class Key { Tab, Enter, Space, Escape, Left, Right, Up, Down, F4, Other };

struct KeyEvent {
    enum class Type { Down, Up };
    Type type = Type::Down;
    Key key = Key::Other;
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool repeat = false; // key-down delivered by auto-repeat
    wchar_t character = 0; // lower-case letter or digit for those keys, else 0
};

// What ends a press in progress (a button held by the mouse or by Space, a caption button held, a menu tracked)
// without its action: its window has lost the user. Every press follows the same rule, so a press can never
// act on a window the user has left or can no longer reach.
enum class PressEnd {
    Deactivated, // another window, of this program or another, became the active one
    Minimized,   // the window left the screen with the application
    Hidden,      // the window or the control was hidden
    Disabled,    // disabled, also by a modal dialog or a box that the system puts over it
    Destroyed,   // about to go
    FocusMoved,  // the keyboard focus went elsewhere (Tab, a click, a tool)
    CaptureLost, // the platform took the mouse capture away: only a mouse press ends
};

} // namespace ui
