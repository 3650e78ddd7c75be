// Components and controls: ownership, parent links, bounds with alignment, painting of windowless children.
#include "ui/Component.h"

#include "core/Text.h"
#include "gfx/Draw.h"
#include "ui/Form.h"
#include "ui/Reader.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace ui {

// Only records the owner; it is Adopt that puts a component into its owner's list.
Component::Component(Component* owner) : m_owner(owner) {}

Component::~Component()
{
    // Children go first, last created first, while this object is still whole.
    while (!m_components.empty()) {
        m_components.pop_back();
    }
}

// Searches direct children only, ignoring ASCII case. The first match in creation order wins, and
// no match gives null.
Component* Component::FindComponent(std::wstring_view name) const
{
    for (const auto& component : m_components) {
        if (core::EqualsIgnoreAsciiCase(component->Name(), name)) {
            return component.get();
        }
    }
    return nullptr;
}

// Takes ownership and repoints the child's owner, so the child is destroyed with this component
// unless released.
Component* Component::Adopt(std::unique_ptr<Component> child)
{
    child->m_owner = this;
    m_components.push_back(std::move(child));
    return m_components.back().get();
}

// Gives ownership back to the caller. A child not owned here gives null and leaves the list
// untouched.
std::unique_ptr<Component> Component::Release(Component* child)
{
    const auto it = std::find_if(m_components.begin(), m_components.end(),
                                 [child](const auto& owned) { return owned.get() == child; });
    if (it == m_components.end()) {
        return nullptr;
    }
    std::unique_ptr<Component> released = std::move(*it);
    m_components.erase(it);
    return released;
}

// End of the property chain. Integer Left and Top are accepted and dropped; any other name fails
// with "Property <name> does not exist".
core::Status Component::SetProperty(std::string_view name, const PropertyValue& value, LoadContext&)
{
    // A non-visual component's Left and Top only record where the designer placed its icon.
    if ((name == "Left" || name == "Top") && value.kind == PropertyValue::Kind::Integer) {
        return core::Success();
    }
    return core::Error{"Property " + std::string(name) + " does not exist"};
}

Control::Control(Component* owner) : Component(owner) {}

// The form is told while this control is still whole and linked. Then peers go, children's first,
// this control leaves its parent's list, and its children are unlinked so none points back here.
// The children themselves are destroyed by their owner, not here.
Control::~Control()
{
    if (m_parent) {
        if (Form* form = ParentForm()) {
            form->ControlGone(*this);
        }
    }
    DestroyPeers();
    SetParent(nullptr);
    for (Control* child : m_controls) {
        child->m_parent = nullptr;
    }
}

// Moves this control between child lists. With ParentFont set, it copies the new parent's font as
// it is now; later changes to that font are not followed.
void Control::SetParent(Control* parent)
{
    if (m_parent) {
        auto& siblings = m_parent->m_controls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    if (m_parent) {
        m_parent->m_controls.push_back(this);
        if (m_parentFont) {
            m_font = m_parent->m_font;
        }
    }
}

// Walks to the root of the parent chain; null when that root is not a Form.
Form* Control::ParentForm()
{
    Control* control = this;
    while (control->m_parent) {
        control = control->m_parent;
    }
    return dynamic_cast<Form*>(control);
}

void Control::SetBounds(gfx::Rect bounds)
{
    // The size rule applies first, so the equality test compares the adjusted rectangle.
    const gfx::Size size = AdjustSize(bounds.GetSize());
    bounds = gfx::Rect::FromSize(bounds.left, bounds.top, size.width, size.height);
    if (bounds == m_bounds) {
        return; // the window is there already: placing it again would cost a round trip to the system
    }
    // Only a size change calls Resized; a pure move just repositions the peer.
    const bool resized = bounds.GetSize() != m_bounds.GetSize();
    m_bounds = bounds;
    if (m_peer) {
        m_peer->SetBounds(m_bounds);
    }
    if (resized) {
        Resized();
    }
    // A docked control that changes makes the parent dock all its children again, which can
    // replace the bounds just set.
    if (m_parent && m_align != Align::None) {
        m_parent->Realign();
    }
}

// A new size means a new client area, so this control's own children are docked again and it
// repaints.
void Control::Resized()
{
    Realign();
    Invalidate();
}

void Control::SetAlign(Align align)
{
    m_align = align;
    if (m_parent) {
        m_parent->Realign();
    }
}

// Docks the children: top and bottom first, then left and right, then the client-aligned ones fill the rest.
void Control::Realign()
{
    // A Realign reached while this one runs returns at once, so a single pass docks every child.
    if (m_realigning) {
        return;
    }
    m_realigning = true;
    const gfx::Size client = ClientSize();
    // rest starts as the whole client area and shrinks as docked children take strips. With a
    // 300×200 client, a top child 30 high gets (0,0,300,30) and rest becomes (0,30,300,200). A
    // left child 50 wide then gets (0,30,50,200).
    gfx::Rect rest{0, 0, client.width, client.height};
    const Align order[] = {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client};
    for (Align align : order) {
        for (Control* child : m_controls) {
            // Hidden children take no space, and children aligned None stay where they are.
            if (child->m_align != align || !child->m_visible) {
                continue;
            }
            // Only the height counts for Top and Bottom, and only the width for Left and Right;
            // the other side stretches. Client ignores both.
            const gfx::Size want = child->m_bounds.GetSize();
            gfx::Rect r;
            switch (align) {
            case Align::Top: r = {rest.left, rest.top, rest.right, rest.top + want.height}; break;
            case Align::Bottom: r = {rest.left, rest.bottom - want.height, rest.right, rest.bottom}; break;
            case Align::Left: r = {rest.left, rest.top, rest.left + want.width, rest.bottom}; break;
            case Align::Right: r = {rest.right - want.width, rest.top, rest.right, rest.bottom}; break;
            default: r = rest; break;
            }
            // The size rule may refuse the docked size: a bottom-docked control keeps its own height at the bottom.
            const gfx::Size adjusted = child->AdjustSize(r.GetSize());
            if (align == Align::Bottom) {
                r.top = r.bottom - adjusted.height;
            } else if (align == Align::Right) {
                r.left = r.right - adjusted.width;
            }
            r = gfx::Rect::FromSize(r.left, r.top, adjusted.width, adjusted.height);
            const Align saved = child->m_align;
            child->m_align = Align::None; // placing it must not realign this parent again
            child->SetBounds(r);
            child->m_align = saved;
            switch (align) {
            // rest shrinks by the adjusted rectangle, so a child that refused the docked size
            // leaves the remainder to later children.
            case Align::Top: rest.top = r.bottom; break;
            case Align::Bottom: rest.bottom = r.top; break;
            case Align::Left: rest.left = r.right; break;
            case Align::Right: rest.right = r.left; break;
            default: break;
            }
        }
    }
    m_realigning = false;
}

void Control::SetVisible(bool visible)
{
    // Presses in the whole subtree end before hiding, so no hidden button can click later.
    if (!visible) {
        EndPressTree(PressEnd::Hidden);
    }
    m_visible = visible;
    // A windowed control hides its peer; a windowless one asks its parent to repaint the area it
    // covered.
    if (m_peer) {
        m_peer->SetVisible(visible);
    } else if (m_parent) {
        m_parent->Invalidate();
    }
}

void Control::SetEnabled(bool enabled)
{
    // Presses end before disabling, throughout the subtree, for the same reason as hiding.
    if (!enabled) {
        EndPressTree(PressEnd::Disabled);
    }
    m_enabled = enabled;
    if (m_peer) {
        m_peer->SetEnabled(enabled); // the window announces the change, once, whoever disables it
    }
    Invalidate();
}

void Control::SetCaption(std::wstring caption)
{
    m_caption = std::move(caption);
    SetTextOnPeer();
    Invalidate();
}

// The platform already shows this text, so it is not written back to the peer the way SetCaption
// does. Unchanged text costs nothing.
void Control::CaptionChangedOutside(std::wstring caption)
{
    if (caption != m_caption) {
        m_caption = std::move(caption);
        Invalidate();
    }
}

// Takes bounds the platform reports without sending them back to the peer. Unlike SetBounds, it
// applies no size rule and does not realign the parent.
void Control::BoundsChangedOutside(gfx::Rect bounds)
{
    if (bounds == m_bounds) {
        return;
    }
    const bool resized = bounds.GetSize() != m_bounds.GetSize();
    m_bounds = bounds;
    if (resized) {
        Resized();
    }
}

// Depth first: this control ends its press before its children.
void Control::EndPressTree(PressEnd why)
{
    EndPress(why);
    for (Control* child : m_controls) {
        child->EndPressTree(why);
    }
}

void Control::SetTextOnPeer()
{
    if (m_peer) {
        m_peer->SetText(m_caption);
    }
}

// This control and every ancestor, root included, must be visible and enabled.
bool Control::CanFocusNow() const
{
    if (!CanTakeFocus()) {
        return false;
    }
    for (const Control* c = this; c; c = c->m_parent) {
        if (!c->m_visible || !c->m_enabled) {
            return false;
        }
    }
    return true;
}

// Like CanFocusNow, except the root's visibility is not checked, so a control on a form not yet
// shown still counts as focusable.
bool Control::CanFocusInForm() const
{
    if (!CanTakeFocus()) {
        return false;
    }
    for (const Control* c = this; c; c = c->m_parent) {
        if (!c->m_enabled || (c->m_parent && !c->m_visible)) {
            return false;
        }
    }
    return true;
}

// A control whose painting fails (a picture that cannot be decoded) leaves its siblings and the rest of the
// window to paint: the first error is raised only once everything has been painted, so that the window never
// keeps what the buffer held before (black, or the previous picture) where the painting stopped.
void Control::PaintTree(gfx::Canvas& canvas)
{
    // Keeps this control's own failure so that its children still paint.
    std::exception_ptr failure;
    try {
        Paint(canvas);
    } catch (...) {
        failure = std::current_exception();
    }
    for (Control* child : m_controls) {
        // Windowed children paint in their own windows. Invisible ones and those the canvas does
        // not touch are skipped.
        if (child->IsWindowed() || !child->m_visible || !canvas.Touches(child->m_bounds)) {
            continue;
        }
        // The child paints in its own coordinates through a canvas shifted to its bounds.
        OffsetCanvas childCanvas(canvas, child->m_bounds);
        try {
            child->PaintTree(childCanvas);
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Cuts the invalid rectangle to the client size and removes visible windowed children. The tree is
// then painted once per remaining piece, under that piece's clip; an empty rectangle paints
// nothing.
void PaintWindow(Control& window, gfx::Canvas& canvas, gfx::Rect invalid)
{
    const gfx::Size size = window.ClientSize();
    const gfx::Rect visible = gfx::ClipToArea(invalid, size.width, size.height);
    if (visible.Empty()) {
        return;
    }
    std::vector<gfx::Rect> area{visible};
    for (const Control* child : window.Controls()) {
        if (child->IsWindowed() && child->Visible()) {
            area = gfx::Subtract(area, child->Bounds());
        }
    }
    std::exception_ptr failure;
    // Every piece is painted even after one fails, and the first error is rethrown at the end.
    for (const gfx::Rect& piece : area) {
        gfx::ScopedClip clip(canvas, piece);
        try {
            window.PaintTree(canvas);
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// A windowless control has no window of its own, so the request climbs to the nearest ancestor
// with a peer.
void Control::Invalidate()
{
    if (m_peer) {
        m_peer->Invalidate();
    } else if (m_parent) {
        m_parent->Invalidate();
    }
}

// Does nothing for a windowless control or one that cannot take the focus now.
void Control::SetFocus()
{
    if (m_peer && CanFocusNow()) {
        m_peer->SetFocus();
    }
}

// Works top down, so a parent's window exists before its children's, and PeerCreated runs right
// after each. Existing peers are kept, so repeated calls only fill gaps.
void Control::CreatePeers(Host& host)
{
    if (IsWindowed() && !m_peer) {
        m_peer = host.CreatePeer(*this);
        PeerCreated();
    }
    for (Control* child : m_controls) {
        child->CreatePeers(host);
    }
}

// Children's peers go before this control's own.
void Control::DestroyPeers()
{
    for (Control* child : m_controls) {
        child->DestroyPeers();
    }
    m_peer.reset();
}

// The size rule of a skinned control holds after scaling too: a height the skin fixes stays fixed.
void Control::ScaleBy(int numerator, int denominator)
{
    // Position and size are scaled separately, each rounded by ScaleValue. At 4/3, left 10 becomes
    // 13 and width 75 becomes 100. Only m_bounds changes: no peer update and no realign.
    const gfx::Size scaled = AdjustSize({ScaleValue(m_bounds.Width(), numerator, denominator),
                                         ScaleValue(m_bounds.Height(), numerator, denominator)});
    m_bounds = gfx::Rect::FromSize(ScaleValue(m_bounds.left, numerator, denominator),
                                   ScaleValue(m_bounds.top, numerator, denominator), scaled.width, scaled.height);
    for (Control* child : m_controls) {
        child->ScaleBy(numerator, denominator);
    }
}

namespace {

// Narrows the stored integer to int.
core::Result<int> IntegerOf(const PropertyValue& value)
{
    if (value.kind != PropertyValue::Kind::Integer) {
        return core::Error{"Integer value expected"};
    }
    return static_cast<int>(value.integer);
}

// Only the identifiers True and False are accepted, in any ASCII case; a string "True" is
// rejected.
core::Result<bool> BooleanOf(const PropertyValue& value)
{
    if (value.kind == PropertyValue::Kind::Identifier) {
        if (core::EqualsIgnoreAsciiCase(value.text, L"True")) {
            return true;
        }
        if (core::EqualsIgnoreAsciiCase(value.text, L"False")) {
            return false;
        }
    }
    return core::Error{"True or False expected"};
}

} // namespace

core::Status Control::SetProperty(std::string_view name, const PropertyValue& value, LoadContext& context)
{
    // The value is converted first; a wrong kind returns the error and changes nothing.
    auto setInt = [&](auto apply) -> core::Status {
        auto v = IntegerOf(value);
        if (!v) {
            return core::Error{v.ErrorMessage()};
        }
        apply(v.Value());
        return core::Success();
    };
    auto setBool = [&](bool& target) { return ReadBoolean(value, target); };
    if (name == "Left") {
        // Left and Top move the rectangle and keep its size, while Width and Height set the right
        // or bottom edge from the current left or top. The order therefore does not matter: Width
        // 100 then Left 10 and the reverse both give 10 to 110.
        return setInt([&](int v) { m_bounds = m_bounds.Offset(v - m_bounds.left, 0); });
    }
    if (name == "Top") {
        return setInt([&](int v) { m_bounds = m_bounds.Offset(0, v - m_bounds.top); });
    }
    if (name == "Width") {
        return setInt([&](int v) { m_bounds.right = m_bounds.left + v; });
    }
    if (name == "Height") {
        return setInt([&](int v) { m_bounds.bottom = m_bounds.top + v; });
    }
    if (name == "TabOrder") {
        return setInt([&](int v) { m_tabOrder = v; });
    }
    if (name == "TabStop") {
        return setBool(m_tabStop);
    }
    // Only the fields change: the peer updates and press endings of SetVisible and SetEnabled do
    // not run.
    if (name == "Visible") {
        return setBool(m_visible);
    }
    if (name == "Enabled") {
        return setBool(m_enabled);
    }
    if (name == "Caption" || name == "Text") {
        if (value.kind != PropertyValue::Kind::String) {
            return core::Error{"String value expected"};
        }
        // Stored without being sent to a peer.
        m_caption = value.text;
        return core::Success();
    }
    if (name == "Align") {
        static const std::pair<const wchar_t*, Align> kAligns[] = {
            {L"alNone", Align::None}, {L"alTop", Align::Top},     {L"alBottom", Align::Bottom},
            {L"alLeft", Align::Left}, {L"alRight", Align::Right}, {L"alClient", Align::Client}};
        for (const auto& [text, align] : kAligns) {
            // Compared case-sensitively, unlike booleans, and without a realign.
            if (value.text == text) {
                m_align = align;
                return core::Success();
            }
        }
        return core::Error{"Unknown alignment"};
    }
    if (name == "ParentFont") {
        return setBool(m_parentFont);
    }
    // Any Font. key turns ParentFont off, even one that is not recognised and then fails in the
    // base class. A later ParentFont True turns it back on.
    if (name.substr(0, 5) == "Font.") {
        m_parentFont = false;
        const std::string_view key = name.substr(5);
        if (key == "Name") {
            m_font.name = value.text;
            return core::Success();
        }
        if (key == "Height") {
            return setInt([&](int v) { m_font.height = v; });
        }
        if (key == "Charset") {
            // Any charset name other than that one gives the default charset.
            m_font.charset = value.text == L"GB2312_CHARSET" ? gfx::kGb2312Charset : gfx::kDefaultCharset;
            return core::Success();
        }
        if (key == "Style") {
            // The style is rebuilt from the set; items other than bold and italic are ignored.
            m_font.style = gfx::FontStyle::Regular;
            for (const auto& item : value.items) {
                if (item == L"fsBold") {
                    m_font.style = m_font.style | gfx::FontStyle::Bold;
                } else if (item == L"fsItalic") {
                    m_font.style = m_font.style | gfx::FontStyle::Italic;
                }
            }
            return core::Success();
        }
        // The colour is accepted and dropped.
        if (key == "Color") {
            return core::Success();
        }
    }
    // Names not handled here go to the base, which accepts only integer Left and Top.
    return Component::SetProperty(name, value, context);
}

core::Status ReadBoolean(const PropertyValue& value, bool& target)
{
    auto v = BooleanOf(value);
    if (!v) {
        return core::Error{v.ErrorMessage()};
    }
    target = v.Value();
    return core::Success();
}

// The area is the child's rectangle in base coordinates, cut to the target. Any base clip is cut
// to that area and moved into child coordinates.
OffsetCanvas::OffsetCanvas(gfx::Canvas& base, gfx::Rect area) : m_base(base), m_origin(area.TopLeft())
{
    m_area = area.Intersect(base.Target().Bounds());
    if (const auto& clip = base.Clip()) {
        SetClip(clip->Intersect(m_area).Offset(-m_origin.x, -m_origin.y));
    }
}

gfx::BitmapView OffsetCanvas::Pixels()
{
    const gfx::BitmapView base = m_base.Target();
    // An empty area gives a zero-size view, so drawing writes nothing.
    if (m_area.Empty()) {
        return {base.pixels, 0, 0, base.stride};
    }
    // The view starts at the control's own origin when it is not clipped on the left or top.
    return gfx::SubView(base, m_area);
}

gfx::Size OffsetCanvas::MeasureText(const gfx::Font& font, std::wstring_view text)
{
    return m_base.MeasureText(font, text);
}

void OffsetCanvas::DrawClippedText(const gfx::Font& font, std::wstring_view text, gfx::Point origin,
                                   gfx::Pixel color, gfx::Rect clip)
{
    // Positions go back to base coordinates, and the clip is cut to the child's area so text
    // cannot spill onto siblings.
    m_base.DrawText(font, text, {origin.x + m_origin.x, origin.y + m_origin.y}, color,
                    clip.Offset(m_origin.x, m_origin.y).Intersect(m_area));
}

// Rounds to the nearest integer, halves away from zero, using 64-bit math so the product cannot
// overflow. (5,3,2) gives (15+1)/2 = 8, and (-5,3,2) gives -8.
int ScaleValue(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

} // namespace ui
