// Caption-button looks, state machine and drawing. Portable: no platform headers, draws through gfx only.
#include "skin/FrameButtons.h"

#include "gfx/Draw.h"

#include <algorithm>

namespace skin {
namespace {

// Returns a piece of the active picture, unless the skin gave an empty rectangle, in which case
// the fallback look is used. Calls chain, so an empty hot rectangle falls back to the normal look,
// which may itself be the frame picture.
ButtonImage FromActive(gfx::Rect rect, ButtonImage fallback)
{
    return rect.Empty() ? fallback : ButtonImage{ImageSource::ActivePicture, rect};
}

// Only buttons not marked inert can be pressed and send a command.
bool IsWorkingButton(const PlacedObject& placed) { return placed.object.IsButton() && !placed.object.inert; }

// Does nothing for no index, an index past the end or a non-button object. Each rectangle is added
// once, so repeated calls on the same button cost one repaint.
void AddRepaint(ButtonsReply& reply, const FrameLayout& layout, std::optional<size_t> index)
{
    if (!index || *index >= layout.objects.size() || !layout.objects[*index].object.IsButton()) {
        return;
    }
    const gfx::Rect rect = layout.objects[*index].rect;
    if (std::find(reply.repaint.begin(), reply.repaint.end(), rect) == reply.repaint.end()) {
        reply.repaint.push_back(rect);
    }
}

// The point must be inside the button's placed rectangle and also hit the frame at all. A point
// that hit tests as Outside counts as off the button even if it lies inside its rectangle.
bool Over(const FrameLayout& layout, size_t index, gfx::Point p)
{
    return index < layout.objects.size() && layout.objects[index].rect.Contains(p) &&
           HitTest(p, layout).zone != FrameZone::Outside;
}

} // namespace

// On a maximized window the maximize button takes the restore pictures. For example, Pressed on an
// active window with an empty restoreDownRect falls back to restoreRect. If that is empty too, it
// falls back to the frame picture's skinRect.
ButtonImage CaptionButtonImage(const SkinObject& button, ButtonLook look, Active active, WindowState state)
{
    const ButtonImage frame{ImageSource::FramePicture, button.skinRect};
    const StdButtonValues& b = button.button;
    if (b.command == Command::Maximize && state == WindowState::Maximized) {
        const ButtonImage normal =
            FromActive(active == Active::Yes ? b.restoreRect : b.restoreInactiveRect, frame);
        switch (look) {
        case ButtonLook::Normal:
            return normal;
        case ButtonLook::Hot:
            return FromActive(b.restoreActiveRect, normal);
        case ButtonLook::Pressed:
            return FromActive(b.restoreDownRect, normal);
        }
    }
    // Outside the maximized case, Hot and Pressed fall back straight to the frame picture, and
    // Normal always uses it.
    switch (look) {
    case ButtonLook::Normal:
        break;
    case ButtonLook::Hot:
        return FromActive(button.activeSkinRect, frame);
    case ButtonLook::Pressed:
        return FromActive(b.downRect, frame);
    }
    return frame;
}

// Hovering is off while the window is inactive, a move is running or a button is held. The first
// non-inert object under the point wins, whether or not it is a button. A non-button hover
// produces no repaint.
std::optional<size_t> CaptionButtons::HoverAt(gfx::Point p, const FrameLayout& layout) const
{
    if (!m_active || m_moving || m_pressed) {
        return std::nullopt;
    }
    const FrameZone zone = HitTest(p, layout).zone;
    if (zone == FrameZone::Client || zone == FrameZone::Outside) {
        return std::nullopt;
    }
    for (size_t i = 0; i < layout.objects.size(); ++i) {
        const PlacedObject& placed = layout.objects[i];
        if (!placed.object.inert && placed.rect.Contains(p)) {
            return i;
        }
    }
    return std::nullopt;
}

// Repaints both the old and the new object only when the hover actually changes.
void CaptionButtons::SetHovered(std::optional<size_t> hovered, const FrameLayout& layout, ButtonsReply& reply)
{
    if (hovered != m_hovered) {
        AddRepaint(reply, layout, m_hovered);
        AddRepaint(reply, layout, hovered);
        m_hovered = hovered;
    }
}

ButtonsReply CaptionButtons::PointerMove(gfx::Point p, const FrameLayout& layout)
{
    ButtonsReply reply;
    // While a button is held, hover is frozen. Only crossing on or off the held button matters,
    // which flips its look between Pressed and Normal.
    if (m_pressed) {
        const bool over = Over(layout, *m_pressed, p);
        if (over != m_pressedOver) {
            m_pressedOver = over;
            AddRepaint(reply, layout, m_pressed);
        }
        return reply;
    }
    SetHovered(HoverAt(p, layout), layout, reply);
    return reply;
}

ButtonsReply CaptionButtons::ButtonDown(PointerButton button, gfx::Point p, const FrameLayout& layout)
{
    ButtonsReply reply;
    // A second press while one is held, or any non-left button, is ignored.
    if (button != PointerButton::Left || m_pressed) {
        return reply;
    }
    const FrameHit hit = HitTest(p, layout);
    if (hit.zone != FrameZone::FrameObject || !hit.object || !IsWorkingButton(layout.objects[*hit.object])) {
        return reply;
    }
    // Hover is cleared so that no other button stays Hot while this one is held.
    SetHovered(std::nullopt, layout, reply);
    m_pressed = hit.object;
    m_pressedOver = true;
    AddRepaint(reply, layout, m_pressed);
    // The caller takes pointer capture so the release is seen even if the pointer leaves the
    // window.
    reply.capture = Capture::Take;
    return reply;
}

ButtonsReply CaptionButtons::ButtonUp(PointerButton button, gfx::Point p, const FrameLayout& layout)
{
    ButtonsReply reply;
    if (button != PointerButton::Left || !m_pressed) {
        return reply;
    }
    const size_t pressed = *m_pressed;
    // The command fires only if the pointer is released over the same button it went down on.
    if (Over(layout, pressed, p)) {
        reply.action = layout.objects[pressed].object.GetCommand();
    }
    AddRepaint(reply, layout, pressed);
    m_pressed.reset();
    m_pressedOver = false;
    reply.capture = Capture::Release;
    // Hover is recomputed only after the press is cleared, because HoverAt returns nothing while a
    // press is held.
    m_hovered.reset();
    SetHovered(HoverAt(p, layout), layout, reply);
    return reply;
}

ButtonsReply CaptionButtons::PointerLeave(const FrameLayout& layout)
{
    ButtonsReply reply;
    // A held press is kept, since capture still delivers its release.
    SetHovered(std::nullopt, layout, reply);
    return reply;
}

ButtonsReply CaptionButtons::CancelPress(PressCancel why, const FrameLayout& layout)
{
    ButtonsReply reply;
    if (!m_pressed) {
        return reply;
    }
    AddRepaint(reply, layout, m_pressed);
    m_pressed.reset();
    m_pressedOver = false;
    // Only leaving the window releases capture and clears hover. For any other reason, capture is
    // left unset and hover is untouched.
    if (why == PressCancel::WindowLeft) {
        reply.capture = Capture::Release;
        SetHovered(std::nullopt, layout, reply);
    }
    return reply;
}

ButtonsReply CaptionButtons::SetActive(Active active, const FrameLayout& layout)
{
    ButtonsReply reply;
    if (active == Active::No) {
        // Deactivating cancels a held press, and its repaints and capture release carry into this
        // reply.
        reply = CancelPress(PressCancel::WindowLeft, layout);
    }
    m_active = active == Active::Yes;
    SetHovered(std::nullopt, layout, reply);
    return reply;
}

ButtonsReply CaptionButtons::MoveStarted(const FrameLayout& layout)
{
    ButtonsReply reply;
    // Suppresses hover, because HoverAt returns nothing while moving.
    m_moving = true;
    SetHovered(std::nullopt, layout, reply);
    return reply;
}

ButtonLook CaptionButtons::LookOf(size_t index) const
{
    // A held button shows Normal, not Hot, while the pointer is off it. Comparing an empty
    // optional with an index is false.
    if (m_pressed == index) {
        return m_pressedOver ? ButtonLook::Pressed : ButtonLook::Normal;
    }
    return m_hovered == index ? ButtonLook::Hot : ButtonLook::Normal;
}

namespace {

// The picture and the rectangle of it that a caption button shows in its current look.
struct ShownImage {
    // Null means there is nothing to draw for the button.
    const gfx::Bitmap* picture = nullptr;
    gfx::Rect rect;
};

ShownImage ImageShown(const SkinData& skin, const PlacedObject& placed, ButtonLook look, Active active,
                      WindowState state)
{
    const gfx::Bitmap* frame = skin.FramePicture();
    // The inactive frame picture is used only when the skin has one.
    if (active == Active::No && skin.InactiveFramePicture()) {
        frame = skin.InactiveFramePicture();
    }
    ButtonImage image = CaptionButtonImage(placed.object.skin, look, active, state);
    const gfx::Bitmap* picture = skin.ActivePicture(placed.object.skin.activePictureIndex);
    // A frame-sourced look, or a missing active picture, falls back to the frame picture at the
    // button's skinRect. In that case the look's own rectangle is dropped.
    if (image.source == ImageSource::FramePicture || !picture) {
        image.rect = placed.object.skin.skinRect;
        picture = frame;
    }
    return {picture, image.rect};
}

} // namespace

void DrawCaptionButtons(gfx::BitmapView window, const SkinData& skin, const FrameLayout& layout,
                        const CaptionButtons& buttons, WindowState state)
{
    // Active state comes from the buttons, so drawing matches what LookOf and SetActive tracked.
    const Active active = buttons.IsActive() ? Active::Yes : Active::No;
    for (size_t i = 0; i < layout.objects.size(); ++i) {
        const PlacedObject& placed = layout.objects[i];
        if (!placed.object.IsButton()) {
            continue;
        }
        const ShownImage image = ImageShown(skin, placed, buttons.LookOf(i), active, state);
        if (image.picture) {
            const gfx::BitmapView target = gfx::SubView(window, placed.rect);
            // The image's rectangle is copied to the top-left corner of the button's place,
            // clipped by the sub-view.
            gfx::Blit(target, {0, 0}, image.picture->View(), image.rect);
        }
    }
}

// Returns the window areas that DrawCaptionButtons actually overwrites, walking the buttons in the
// same way.
std::vector<gfx::Rect> CaptionButtonCover(const SkinData& skin, const FrameLayout& layout,
                                          const CaptionButtons& buttons, WindowState state)
{
    const Active active = buttons.IsActive() ? Active::Yes : Active::No;
    std::vector<gfx::Rect> cover;
    for (size_t i = 0; i < layout.objects.size(); ++i) {
        const PlacedObject& placed = layout.objects[i];
        if (!placed.object.IsButton()) {
            continue;
        }
        const ShownImage image = ImageShown(skin, placed, buttons.LookOf(i), active, state);
        if (!image.picture) {
            continue;
        }
        // Blit copies only the part of the rectangle inside the picture, at its place relative to the corner.
        const gfx::Rect from = gfx::ClipToArea(image.rect, image.picture->Width(), image.picture->Height());
        // For example, a 20-wide rectangle starting at x 10 on a 25-wide picture keeps 15 columns.
        // These land starting at the placed rectangle's left edge.
        const gfx::Rect landed = from.Offset(placed.rect.left - image.rect.left, placed.rect.top - image.rect.top);
        // Clipping to the placed rectangle matches the sub-view that DrawCaptionButtons blits
        // into.
        const gfx::Rect covered = gfx::ClipToRect(landed, placed.rect);
        if (!covered.Empty()) {
            cover.push_back(covered);
        }
    }
    return cover;
}

} // namespace skin
