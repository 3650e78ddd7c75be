// What accessibility tools (screen readers, speech and switch access) are told about each control and about
// the skinned frame's caption buttons: role, name, states, value, default action and children, all computed
// from the controls themselves. Portable; the platform layer answers the tools' requests with it.
#pragma once

#include "gfx/Geometry.h"
#include "ui/Component.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Form;

enum class AccessibleRole { Client, Dialog, PushButton, ProgressBar, StaticText, EditableText, Grouping, TitleBar };

enum class AccessibleState : unsigned {
    Unavailable = 1,
    Focused = 2,
    Pressed = 4,
    ReadOnly = 8,
    HotTracked = 16,
    Invisible = 32,
    Focusable = 64,
};

class AccessibleStates {
public:
    constexpr AccessibleStates() = default;
    constexpr AccessibleStates(std::initializer_list<AccessibleState> states)
    {
        for (const AccessibleState state : states) {
            m_bits |= static_cast<unsigned>(state);
        }
    }
    constexpr bool Has(AccessibleState state) const { return (m_bits & static_cast<unsigned>(state)) != 0; }
    constexpr void Add(AccessibleState state) { m_bits |= static_cast<unsigned>(state); }
    constexpr unsigned Bits() const { return m_bits; }
    friend constexpr bool operator==(AccessibleStates, AccessibleStates) = default;

private:
    unsigned m_bits = 0;
};

// What only the platform knows about a control's window at the moment of asking.
struct WindowFacts {
    bool focused = false; // it has the keyboard focus
    bool enabled = true;  // it and the windows around it take input (an open message box disables them)
    bool shown = true;    // it and the windows around it are on the screen
};

struct AccessibleDescription {
    AccessibleRole role = AccessibleRole::Client;
    std::wstring name;
    AccessibleStates states;
    std::wstring value;
    std::wstring defaultAction; // empty: there is none
    friend bool operator==(const AccessibleDescription&, const AccessibleDescription&) = default;
};

inline constexpr std::wstring_view kPressAction = L"Press";

// Nothing for a control that tools should not see: the decorative background picture.
std::optional<AccessibleDescription> Describe(const Control& control, const WindowFacts& facts);

// The children a tool sees, in their parent's order: every child that Describe describes.
std::vector<Control*> AccessibleChildren(const Control& control);

// The caption as shown: "&&" shows as "&", a single "&" marks the mnemonic and does not show.
std::wstring WithoutMnemonic(std::wstring_view caption);

// The field's name: the caption of the label placed before it in its parent, as the platform names an edit
// field after the static text before it. Empty when there is no such label.
std::wstring NameFromLabel(const Control& field);

// Presses a button as a completed click does, with the same guards (a disabled, hidden or unfocusable button
// does nothing); true when it was pressed. Other controls have no default action.
bool DoDefaultAction(Control& control, const WindowFacts& facts);

struct CaptionButtonDescription {
    std::wstring name;
    AccessibleStates states;
    std::wstring defaultAction;
    gfx::Rect rect; // in the window
    size_t object = 0; // index in the frame's layout, for PressCaptionButton
    friend bool operator==(const CaptionButtonDescription&, const CaptionButtonDescription&) = default;
};

struct TitleBarDescription {
    std::wstring name; // the form's caption
    gfx::Rect rect;    // the caption band, in the window
    AccessibleStates states;
    std::vector<CaptionButtonDescription> buttons;
};

// The skinned frame's title bar with its caption buttons in the frame's order, where the skin places them at
// this window size; nothing when the form has no skinned frame.
std::optional<TitleBarDescription> DescribeTitleBar(Form& form, gfx::Size windowSize, const WindowFacts& facts);

// Does what a click on that caption button does; false when nothing happened (inert, or input cannot reach
// the window).
bool PressCaptionButton(Form& form, size_t object, gfx::Size windowSize, const WindowFacts& facts);

} // namespace ui
