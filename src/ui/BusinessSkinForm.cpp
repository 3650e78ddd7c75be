// The frame component: the form's frame owner, driven by the platform's translated messages.
#include "ui/BusinessSkinForm.h"

#include "gfx/Draw.h"
#include "skin/FrameCaption.h"
#include "skin/FrameGeometry.h"
#include "skin/FramePaint.h"
#include "skin/FrameShape.h"
#include "skin/SystemMenu.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Reader.h"

#include <algorithm>

namespace ui {

namespace {

// Maps the arrow, Enter and Escape keys to the menu's own keys. Any other key gives no value, and
// OnKey then tries it as a typed character.
std::optional<skin::MenuKey> MenuKeyOf(Key key)
{
    switch (key) {
    case Key::Up: return skin::MenuKey::Up;
    case Key::Down: return skin::MenuKey::Down;
    case Key::Left: return skin::MenuKey::Left;
    case Key::Right: return skin::MenuKey::Right;
    case Key::Enter: return skin::MenuKey::Enter;
    case Key::Escape: return skin::MenuKey::Escape;
    default: return std::nullopt;
    }
}

// The frame's system menu as the platform's popup window shows it.
class SystemMenuPopup final : public PopupMenu {
public:
    // m_menu is declared before m_layout, so it is built first. Its Items() are therefore ready
    // when the layout is measured, once, for the given icons and state.
    SystemMenuPopup(const skin::SkinData& skin, skin::BorderIcons icons, skin::WindowState state,
                    const skin::TextMeasure& measure)
        : m_skin(skin), m_menu(icons, state), m_layout(skin::LayoutSystemMenu(measure, skin, m_menu.Items()))
    {
    }

    std::optional<skin::FrameAction> Chosen() const { return m_chosen; }

    gfx::Size WindowSize() override { return m_layout.size; }
    std::vector<gfx::Rect> Shape() override { return skin::SystemMenuShape(m_skin, m_layout.size); }
    void Paint(gfx::Canvas& canvas) override { skin::DrawSystemMenu(canvas, m_skin, m_layout, m_menu); }
    // Only key-down events reach the menu. The result tells the popup window whether to repaint.
    bool OnKey(const KeyEvent& event) override
    {
        if (event.type != KeyEvent::Type::Down) {
            return false;
        }
        if (const auto key = MenuKeyOf(event.key)) {
            return Take(m_menu.Key(*key));
        }
        // A key with no menu meaning and no character, such as a bare Shift, is ignored.
        return event.character ? Take(m_menu.Character(event.character)) : false;
    }
    // Moves only change the highlight. A choice is made on the left button's release, never on its
    // press, and other buttons are ignored.
    bool OnMouse(const MouseEvent& event) override
    {
        if (event.type == MouseEvent::Type::Move) {
            return Take(m_menu.PointerMove(event.position, m_layout));
        }
        if (event.type == MouseEvent::Type::Up && event.button == MouseButton::Left) {
            return Take(m_menu.Click(event.position, m_layout));
        }
        return false;
    }
    bool Closed() const override { return m_menu.Done(); }
    // Dismissal goes through Take like every other reply, so one place records a choice.
    void Dismiss() override { Take(m_menu.Dismiss()); }

private:
    // Keeps the action of a Chosen reply and answers whether to repaint. A Chosen reply itself
    // returns false, so only a Repaint outcome redraws.
    bool Take(const skin::MenuReply& reply)
    {
        if (reply.outcome == skin::MenuOutcome::Chosen) {
            m_chosen = reply.action;
        }
        return reply.outcome == skin::MenuOutcome::Repaint;
    }

    // A reference: the popup is a local of OpenSystemMenu and must not outlive the skin it was
    // built from.
    const skin::SkinData& m_skin;
    skin::SystemMenu m_menu;
    skin::SystemMenuLayout m_layout;
    std::optional<skin::FrameAction> m_chosen;
};

// Turns the buttons' capture request into two flags. Take sets captureMouse, Release sets
// releaseMouse, and any other value leaves both false; the repaint rectangles pass through
// unchanged.
FrameResponse ResponseOf(const skin::ButtonsReply& reply)
{
    FrameResponse response;
    response.captureMouse = reply.capture == skin::Capture::Take;
    response.releaseMouse = reply.capture == skin::Capture::Release;
    response.repaint = reply.repaint;
    return response;
}

} // namespace

// Claims the form's frame at creation, before any skin is attached, so frame messages come here
// from the start. Skinned() stays false until a loaded skin arrives.
TbsBusinessSkinForm::TbsBusinessSkinForm(Component* owner) : Component(owner)
{
    if (Form* form = OwnerForm()) {
        form->SetFrameOwner(this);
    }
}

// Hands the frame back only if this component still holds it, so a frame owner set later is not
// cleared. It also unsubscribes, so the skin data never calls a destroyed listener.
TbsBusinessSkinForm::~TbsBusinessSkinForm()
{
    if (Form* form = OwnerForm(); form && form->GetFrameOwner() == this) {
        form->SetFrameOwner(nullptr);
    }
    if (m_skinData) {
        m_skinData->RemoveListener(*this);
    }
}

// Null when the owner is not a Form; then Perform and OpenSystemMenu do nothing.
Form* TbsBusinessSkinForm::OwnerForm() const { return dynamic_cast<Form*>(Owner()); }

// Unsubscribes from the old skin data before subscribing to the new one; null detaches. Attaching
// runs SkinLoaded at once, so objects and size apply without waiting for a load notice.
void TbsBusinessSkinForm::SetSkinData(TbsSkinData* skinData)
{
    if (m_skinData) {
        m_skinData->RemoveListener(*this);
    }
    m_skinData = skinData;
    if (m_skinData) {
        m_skinData->AddListener(*this);
        SkinLoaded();
    }
}

void TbsBusinessSkinForm::SkinLoaded()
{
    // Marking the layout invalid makes the next Layout call rebuild it from the new objects, even
    // at an unchanged window size.
    m_layoutValid = false;
    m_objects = Skinned() ? skin::BuildFrameObjects(Skin(), m_icons) : std::vector<skin::FrameObject>{};
    Form* form = OwnerForm();
    if (form && Skinned()) {
        // The window keeps its outer size, but never less than the frame's minimum.
        const gfx::Rect b = form->Bounds();
        const gfx::Size size = skin::FrameGeometry(Skin()).EnforceMinimum(b.GetSize());
        // Without a peer the window does not exist yet, and the loaded bounds are left as they
        // are.
        if (form->Peer()) {
            form->SetBounds(gfx::Rect::FromSize(b.left, b.top, size.width, size.height));
        }
    }
}

// The skin data is going away, so only the pointer is dropped, with no RemoveListener call.
// Clearing the objects makes Skinned() false from here on.
void TbsBusinessSkinForm::SkinGone()
{
    m_skinData = nullptr;
    m_objects.clear();
    m_layoutValid = false;
}

// Requires attached, loaded skin data that defines a frame picture. Every FrameOwner call that
// checks this does nothing skinned until all three hold.
bool TbsBusinessSkinForm::Skinned() const
{
    return m_skinData && m_skinData->Loaded() && m_skinData->Skin().FramePictureSize().has_value();
}

// Margins and MinimumSize dereference the skin data unchecked, so callers must have seen Skinned()
// true.
gfx::Rect TbsBusinessSkinForm::Margins() const { return skin::FrameGeometry(Skin()).Margins(); }

gfx::Size TbsBusinessSkinForm::MinimumSize() const { return skin::FrameGeometry(Skin()).MinimumWindowSize(); }

// Caches one layout and rebuilds it when it is invalid or the size differs. Repeated paints at
// 400×300 reuse it, while a resize to 401×300 lays it out again. The returned reference stays
// valid only until the next rebuild.
const skin::FrameLayout& TbsBusinessSkinForm::Layout(gfx::Size windowSize)
{
    if (!m_layoutValid || m_layout.window != windowSize) {
        m_layout = skin::LayoutFrame(Skin(), m_objects, windowSize);
        m_layoutValid = true;
    }
    return m_layout;
}

void TbsBusinessSkinForm::PaintClientBackground(gfx::Canvas& canvas, gfx::Size clientSize)
{
    // The background goes into a view cut to the client size at the target's origin.
    skin::PaintClientBackground(gfx::SubView(canvas.Target(), {0, 0, clientSize.width, clientSize.height}), Skin());
}

void TbsBusinessSkinForm::PaintFrame(gfx::Canvas& canvas, gfx::Size windowSize)
{
    const Form* form = OwnerForm();
    // The caption text comes from the owner form; without one, an empty caption is drawn.
    skin::PaintFrame(canvas, Skin(), Layout(windowSize), m_buttons, m_state.State(),
                     form ? std::wstring_view(form->Caption()) : std::wstring_view());
}

std::vector<gfx::Rect> TbsBusinessSkinForm::Shape(gfx::Size windowSize)
{
    return skin::ShapeRectangles(Layout(windowSize).shape);
}

FrameHit TbsBusinessSkinForm::HitTest(gfx::Point windowPoint, gfx::Size windowSize)
{
    // Maps the skin's zones to the frame's. The caption allows dragging only when the state
    // permits it, and any other skin zone counts as outside.
    const skin::FrameHit hit = skin::HitTest(windowPoint, Layout(windowSize));
    switch (hit.zone) {
    case skin::FrameZone::Client: return {FrameZone::Client, false};
    case skin::FrameZone::Caption: return {FrameZone::Caption, m_state.CanDrag()};
    case skin::FrameZone::FrameObject: return {FrameZone::Object, false};
    default: return {FrameZone::Outside, false};
    }
}

FrameResponse TbsBusinessSkinForm::OnFrameMouse(const MouseEvent& event, gfx::Size windowSize)
{
    const skin::FrameLayout& layout = Layout(windowSize);
    // Any button other than left or right is treated as the middle one.
    const skin::PointerButton button = event.button == MouseButton::Left    ? skin::PointerButton::Left
                                       : event.button == MouseButton::Right ? skin::PointerButton::Right
                                                                            : skin::PointerButton::Middle;
    skin::ButtonsReply reply;
    switch (event.type) {
    case MouseEvent::Type::Down:
        // A right press on the caption opens the system menu instead of reaching the buttons. The
        // empty response then asks for no capture and no repaint.
        if (event.button == MouseButton::Right && skin::HitTest(event.position, layout).zone == skin::FrameZone::Caption) {
            OpenSystemMenu(event.position);
            return {};
        }
        reply = m_buttons.ButtonDown(button, event.position, layout);
        break;
    case MouseEvent::Type::Up: reply = m_buttons.ButtonUp(button, event.position, layout); break;
    case MouseEvent::Type::Move: reply = m_buttons.PointerMove(event.position, layout); break;
    case MouseEvent::Type::Leave: reply = m_buttons.PointerLeave(layout); break;
    }
    const FrameResponse response = ResponseOf(reply);
    // A completed click reports an action. ActionFor may give none for the present window state,
    // and then the click does nothing.
    if (reply.action) {
        if (const auto action = skin::ActionFor(*reply.action, m_state.State())) {
            Perform(*action);
        }
    }
    return response;
}

std::vector<gfx::Rect> TbsBusinessSkinForm::OnHoverTimer(std::optional<gfx::Point> pointer, gfx::Size windowSize)
{
    const skin::FrameLayout& layout = Layout(windowSize);
    // The resting count restarts when the pointer moved or a look changed; otherwise it climbs and
    // stops at kRestingChecks. After 20 quiet checks HoverTimerWanted turns false, unless a button
    // is hovered or pressed.
    const bool moved = pointer != m_pointer;
    m_pointer = pointer;
    // No point means the pointer is off the window, which the buttons see as a leave.
    const skin::ButtonsReply reply = pointer ? m_buttons.PointerMove(*pointer, layout) : m_buttons.PointerLeave(layout);
    m_restingChecks = (moved || !reply.repaint.empty()) ? 0 : std::min(m_restingChecks + 1, kRestingChecks);
    return reply.repaint;
}

FrameResponse TbsBusinessSkinForm::OnActivate(bool active)
{
    // Uses the cached layout only while it is valid and skinned; otherwise an empty layout, so no
    // skin is touched.
    const skin::FrameLayout& layout = (Skinned() && m_layoutValid) ? m_layout : skin::FrameLayout{};
    m_restingChecks = 0; // followed afresh for a moment
    return ResponseOf(m_buttons.SetActive(active ? skin::Active::Yes : skin::Active::No, layout));
}

FrameResponse TbsBusinessSkinForm::OnPressEnd(PressEnd why, gfx::Size windowSize)
{
    if (!Skinned()) {
        return {};
    }
    // Any reason other than a lost capture counts as the pointer leaving the window.
    const skin::PressCancel cancel =
        why == PressEnd::CaptureLost ? skin::PressCancel::CaptureLost : skin::PressCancel::WindowLeft;
    return ResponseOf(m_buttons.CancelPress(cancel, Layout(windowSize)));
}

void TbsBusinessSkinForm::OnMoving(bool moving)
{
    if (moving) {
        m_buttons.MoveStarted(m_layout);
    } else {
        m_buttons.MoveEnded();
    }
}

void TbsBusinessSkinForm::MaximizeAtStart()
{
    // Only a window in the Normal state is maximized here.
    if (Skinned() && m_state.State() == skin::WindowState::Normal) {
        Perform(skin::FrameAction::Maximize);
    }
}

// Maximize and minimize only where the frame offers them; restore only from the frame's maximized state (a
// window the platform itself minimized restores the platform's way).
bool TbsBusinessSkinForm::OnWindowCommand(WindowCommand command)
{
    // False leaves the command to the platform. Minimize and Maximize return true even when the
    // icon is missing, so those commands are consumed without effect.
    if (!Skinned()) {
        return false;
    }
    const bool maximized = m_state.State() == skin::WindowState::Maximized;
    switch (command) {
    case WindowCommand::Minimize:
        if (m_icons.Has(skin::BorderIcon::Minimize)) {
            Perform(skin::FrameAction::Minimize);
        }
        return true;
    case WindowCommand::Maximize:
        if (m_icons.Has(skin::BorderIcon::Maximize) && !maximized) {
            Perform(skin::FrameAction::Maximize);
        }
        return true;
    case WindowCommand::Restore:
        if (!maximized) {
            return false;
        }
        Perform(skin::FrameAction::Restore);
        return true;
    }
    return false;
}

void TbsBusinessSkinForm::Perform(skin::FrameAction action)
{
    Form* form = OwnerForm();
    if (!form) {
        return;
    }
    // Minimize goes to the host and minimizes the whole application, not only this form.
    Host& host = form->App().GetHost();
    switch (action) {
    case skin::FrameAction::Close: form->Close(); break;
    case skin::FrameAction::Minimize: host.MinimizeApplication(); break;
    case skin::FrameAction::Maximize:
        // The frame state is given the present bounds, which Restore later hands back. Restore
        // gives no value when there is nothing to restore, and then the bounds stay.
        form->SetBounds(m_state.Maximize(form->Bounds(), host.WorkArea(), MinimumSize()));
        break;
    case skin::FrameAction::Restore:
        if (const auto bounds = m_state.Restore()) {
            form->SetBounds(*bounds);
        }
        break;
    }
}

bool TbsBusinessSkinForm::PressObject(size_t index, gfx::Size windowSize)
{
    if (!Skinned()) {
        return false;
    }
    const skin::FrameLayout& layout = Layout(windowSize);
    // Out-of-range indexes, non-buttons and inert buttons are rejected before any action is looked
    // up.
    if (index >= layout.objects.size() || !layout.objects[index].object.IsButton() ||
        layout.objects[index].object.inert) {
        return false;
    }
    const auto action = skin::ActionFor(layout.objects[index].object.GetCommand(), m_state.State());
    if (!action) {
        return false;
    }
    Perform(*action);
    return true;
}

void TbsBusinessSkinForm::OpenSystemMenu(gfx::Point windowPoint)
{
    Form* form = OwnerForm();
    if (!form || !Skinned()) {
        return;
    }
    Host& host = form->App().GetHost();
    // The menu measures its text with the host's fonts. The lambda captures host by reference and
    // is used only during this call.
    const skin::TextMeasure measure = [&host](const gfx::Font& font, std::wstring_view text) {
        return host.MeasureText(font, text);
    };
    SystemMenuPopup menu(Skin(), m_icons, m_state.State(), measure);
    const gfx::Rect b = form->Bounds();
    // The window point becomes a screen point: a form at (100,50) clicked at (10,5) opens the menu
    // at (110,55). The chosen action runs only after RunPopupMenu returns.
    host.RunPopupMenu(menu, {b.left + windowPoint.x, b.top + windowPoint.y}, *form);
    if (const auto action = menu.Chosen()) {
        Perform(*action);
    }
}

core::Status TbsBusinessSkinForm::SetProperty(std::string_view name, const PropertyValue& value, LoadContext& context)
{
    // The reference is resolved later by the load context, once the named component can exist. A
    // target that is not a TbsSkinData sets null, detaching any skin, and reports false.
    if (name == "SkinData") {
        context.AddReference(value.text, [this](Component* target) {
            auto* skinData = dynamic_cast<TbsSkinData*>(target);
            SetSkinData(skinData);
            return skinData != nullptr;
        });
        return core::Success();
    }
    // Builds the icon set from nothing, ignoring unknown names. A BorderIcons value of another
    // kind falls through to success and changes nothing.
    if (name == "BorderIcons" && value.kind == PropertyValue::Kind::Set) {
        static const std::pair<const wchar_t*, skin::BorderIcon> kIcons[] = {
            {L"biSystemMenu", skin::BorderIcon::SystemMenu}, {L"biMinimize", skin::BorderIcon::Minimize},
            {L"biMaximize", skin::BorderIcon::Maximize},     {L"biRollUp", skin::BorderIcon::RollUp},
            {L"biMinimizeToTray", skin::BorderIcon::MinimizeToTray}};
        skin::BorderIcons icons;
        for (const auto& item : value.items) {
            for (const auto& [text, icon] : kIcons) {
                if (item == text) {
                    icons = icons.With(icon);
                }
            }
        }
        m_icons = icons;
        return core::Success();
    }
    // The remaining settings (fonts, menu and alpha-blending options, magnetism, minimum size 0) select what
    // the frame does anyway with this skin; they are read and kept as the frame's configuration.
    return core::Success();
}

// The name under which form data creates this component.
void RegisterFrameClass(ClassRegistry& registry)
{
    registry.Register("TbsBusinessSkinForm",
                      [](Component* owner) { return std::make_unique<TbsBusinessSkinForm>(owner); });
}

} // namespace ui
