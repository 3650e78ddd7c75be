// The push button's state machine; see the event table in the header.
#include "ui/ButtonBehavior.h"

namespace ui {

ButtonBehavior::Outcome ButtonBehavior::OnMouse(const MouseEvent& event, bool inside, bool canFocus)
{
    Outcome out;
    const ButtonLook before = Look();
    switch (event.type) {
    case MouseEvent::Type::Down:
        if (event.button != MouseButton::Left) {
            return out;
        }
        if (!m_focused) {
            if (!canFocus) {
                return out;
            }
            out.takeFocus = true;
            m_focused = true;
        }
        m_mouseOver = inside;
        m_mouseHeld = true;
        out.captureMouse = true;
        break;
    case MouseEvent::Type::Up:
        if (event.button != MouseButton::Left || !m_mouseHeld) {
            return out;
        }
        m_mouseHeld = false;
        m_mouseOver = inside;
        out.releaseMouse = true;
        out.click = inside && !m_spaceHeld;
        break;
    case MouseEvent::Type::Move:
        m_mouseOver = inside;
        break;
    case MouseEvent::Type::Leave:
        if (!m_mouseHeld) {
            m_mouseOver = false;
        }
        break;
    }
    out.changed = out.changed || Look() != before;
    return out;
}

ButtonBehavior::Outcome ButtonBehavior::OnKey(const KeyEvent& event)
{
    Outcome out;
    const ButtonLook before = Look();
    if (event.key == Key::Space && !event.alt && !event.control) {
        if (event.type == KeyEvent::Type::Down) {
            m_spaceHeld = true;
        } else if (m_spaceHeld) {
            m_spaceHeld = false;
            out.click = !m_mouseHeld;
        }
    } else if (event.key == Key::Enter && event.type == KeyEvent::Type::Down && !event.alt) {
        out.click = true;
    }
    out.changed = Look() != before;
    return out;
}

// A native button gives up its press with the focus, whether the mouse or Space holds it.
ButtonBehavior::Outcome ButtonBehavior::OnFocus(bool focused)
{
    if (!focused) {
        Outcome out = OnPressEnd(PressEnd::FocusMoved);
        const ButtonLook before = Look();
        m_focused = false;
        out.changed = out.changed || Look() != before;
        return out;
    }
    Outcome out;
    const ButtonLook before = Look();
    m_focused = true;
    out.changed = Look() != before;
    return out;
}

ButtonBehavior::Outcome ButtonBehavior::OnDefaultAction(bool canFocus)
{
    Outcome out;
    out.takeFocus = canFocus;
    out.click = canFocus;
    return out;
}

// Nothing of a press may survive to click the button later. A lost capture is already given up and ends only
// the mouse's press; every other end leaves the button with no press at all.
ButtonBehavior::Outcome ButtonBehavior::OnPressEnd(PressEnd why)
{
    Outcome out;
    const ButtonLook before = Look();
    out.releaseMouse = m_mouseHeld && why != PressEnd::CaptureLost;
    m_mouseHeld = false;
    m_mouseOver = false;
    if (why != PressEnd::CaptureLost) {
        m_spaceHeld = false;
    }
    out.changed = Look() != before;
    return out;
}

ButtonLook ButtonBehavior::Look() const
{
    const bool down = m_mouseHeld || m_spaceHeld;
    if (down && (m_mouseOver || (m_focused && !m_mouseHeld))) {
        return ButtonLook::Pressed;
    }
    return (m_mouseOver || m_focused) ? ButtonLook::Hot : ButtonLook::Normal;
}

} // namespace ui
