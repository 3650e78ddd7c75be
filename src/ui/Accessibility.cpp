// Accessible descriptions of the controls and the frame's caption buttons.
#include "ui/Accessibility.h"

#include "core/Text.h"
#include "skin/ElementDraw.h"
#include "ui/BusinessSkinForm.h"
#include "ui/Form.h"
#include "ui/SkinControls.h"
#include "ui/StdControls.h"

namespace ui {

namespace {

// Enabled and visible as the form library sees it: the control and every parent.
bool EnabledChain(const Control& control)
{
    // Walks up through Parent() to the top, so one disabled ancestor is enough to make the control
    // unavailable.
    for (const Control* c = &control; c; c = c->Parent()) {
        if (!c->Enabled()) {
            return false;
        }
    }
    return true;
}

bool VisibleChain(const Control& control)
{
    for (const Control* c = &control; c; c = c->Parent()) {
        if (!c->Visible()) {
            return false;
        }
    }
    return true;
}

AccessibleStates CommonStates(const Control& control, const WindowFacts& facts)
{
    AccessibleStates states;
    // The control's own chain and the platform's facts are combined: either one being off adds the
    // state.
    if (!EnabledChain(control) || !facts.enabled) {
        states.Add(AccessibleState::Unavailable);
    }
    if (!VisibleChain(control) || !facts.shown) {
        states.Add(AccessibleState::Invisible);
    }
    // Focused is reported only for a control that can take focus, even when facts.focused is true.
    if (control.CanTakeFocus()) {
        states.Add(AccessibleState::Focusable);
        if (facts.focused) {
            states.Add(AccessibleState::Focused);
        }
    }
    return states;
}

std::wstring ButtonName(skin::Command command, skin::WindowState state)
{
    switch (command) {
    case skin::Command::Close: return L"Close";
    case skin::Command::Minimize: return L"Minimize";
    // The name follows the frame's current state: a maximized window's button is announced as
    // "Restore".
    case skin::Command::Maximize: return state == skin::WindowState::Maximized ? L"Restore" : L"Maximize";
    case skin::Command::SysMenu: return L"System menu";
    case skin::Command::RollUp: return L"Roll up";
    default: return L"Button";
    }
}

TbsBusinessSkinForm* SkinnedFrameOf(Form& form)
{
    auto* frame = dynamic_cast<TbsBusinessSkinForm*>(form.GetFrameOwner());
    // Null both for a frame owner that is not a TbsBusinessSkinForm and for one that is not
    // skinned at the moment, so callers treat both cases the same.
    return (frame && frame->Skinned()) ? frame : nullptr;
}

} // namespace

// "Save && &Exit" becomes "Save & Exit". A trailing single '&' is dropped.
std::wstring WithoutMnemonic(std::wstring_view caption)
{
    std::wstring shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == L'&') {
            if (i + 1 < caption.size() && caption[i + 1] == L'&') {
                shown += L'&';
                ++i;
            }
            continue;
        }
        shown += caption[i];
    }
    return shown;
}

std::wstring NameFromLabel(const Control& field)
{
    const Control* parent = field.Parent();
    if (!parent) {
        return {};
    }
    const Label* before = nullptr;
    // Remembers the last label seen before the field. With Label, Edit A, Edit B, B gets no name,
    // because focusable A claimed the label. A non-focusable control that is not a label leaves
    // the remembered label in place.
    for (const Control* sibling : parent->Controls()) {
        if (sibling == &field) {
            return before ? WithoutMnemonic(before->Caption()) : std::wstring();
        }
        if (const auto* label = dynamic_cast<const Label*>(sibling)) {
            before = label;
        } else if (sibling->CanTakeFocus()) {
            before = nullptr; // the label belongs to the control between them
        }
    }
    // Reached only when the field is not among its parent's controls.
    return {};
}

std::optional<AccessibleDescription> Describe(const Control& control, const WindowFacts& facts)
{
    AccessibleDescription d;
    d.states = CommonStates(control, facts);
    // The casts are tried in this order and the first match wins, so a class that matches two
    // branches gets the earlier one.
    if (const auto* button = dynamic_cast<const TbsSkinButton*>(&control)) {
        d.role = AccessibleRole::PushButton;
        d.name = WithoutMnemonic(button->Caption());
        if (button->Look() == ButtonLook::Pressed) {
            d.states.Add(AccessibleState::Pressed);
        }
        d.defaultAction = kPressAction;
    } else if (const auto* gauge = dynamic_cast<const TbsSkinGauge*>(&control)) {
        d.role = AccessibleRole::ProgressBar;
        // The percent comes from skin::GaugePercent over the gauge's range and is shown with a "%"
        // sign after it, for example "40%".
        d.value = core::Utf8ToWide(
            std::to_string(skin::GaugePercent(gauge->MinValue(), gauge->MaxValue(), gauge->Value())) + "%");
        d.states.Add(AccessibleState::ReadOnly);
    } else if (dynamic_cast<const TbsSkinPanel*>(&control)) {
        d.role = AccessibleRole::Grouping; // its caption is never shown, so it has no name
    } else if (dynamic_cast<const Label*>(&control)) {
        d.role = AccessibleRole::StaticText;
        d.name = WithoutMnemonic(control.Caption());
        d.states.Add(AccessibleState::ReadOnly);
    } else if (const auto* edit = dynamic_cast<const Edit*>(&control)) {
        d.role = AccessibleRole::EditableText;
        d.name = NameFromLabel(control);
        d.value = edit->Text();
    } else if (const auto* form = dynamic_cast<const Form*>(&control)) {
        // A form shown modally is a dialog to a tool, which then speaks its name on opening.
        d.role = form->IsModal() ? AccessibleRole::Dialog : AccessibleRole::Client;
        d.name = control.Caption();
        // A form is always marked focusable, whatever CanTakeFocus says.
        d.states.Add(AccessibleState::Focusable);
        if (facts.focused) {
            d.states.Add(AccessibleState::Focused);
        }
    } else {
        return std::nullopt; // the background picture is decoration
    }
    return d;
}

std::vector<Control*> AccessibleChildren(const Control& control)
{
    std::vector<Control*> children;
    for (Control* child : control.Controls()) {
        // Empty facts are enough here, because whether Describe returns nothing depends only on
        // the control's type.
        if (Describe(*child, {})) {
            children.push_back(child);
        }
    }
    return children;
}

bool DoDefaultAction(Control& control, const WindowFacts& facts)
{
    auto* button = dynamic_cast<TbsSkinButton*>(&control);
    // The same guards as a click: input must reach the window and the button must be able to take
    // focus now.
    if (!button || !facts.enabled || !facts.shown || !button->CanFocusNow()) {
        return false;
    }
    button->DoDefaultAction();
    return true;
}

std::optional<TitleBarDescription> DescribeTitleBar(Form& form, gfx::Size windowSize, const WindowFacts& facts)
{
    TbsBusinessSkinForm* frame = SkinnedFrameOf(form);
    if (!frame) {
        return std::nullopt;
    }
    TitleBarDescription bar;
    bar.name = form.Caption();
    // The band runs the full window width and is as tall as the frame's top margin.
    bar.rect = {0, 0, windowSize.width, frame->Margins().top};
    if (!facts.shown) {
        bar.states.Add(AccessibleState::Invisible);
    }
    const skin::FrameLayout& layout = frame->LayoutAt(windowSize);
    const skin::CaptionButtons& pointer = frame->Buttons();
    // Walks every placed object but keeps only buttons. The index stored is the one in the layout,
    // not the one among the buttons, which is what PressCaptionButton expects.
    for (size_t i = 0; i < layout.objects.size(); ++i) {
        const skin::PlacedObject& placed = layout.objects[i];
        if (!placed.object.IsButton()) {
            continue;
        }
        CaptionButtonDescription button;
        button.name = ButtonName(placed.object.GetCommand(), frame->State());
        button.rect = placed.rect;
        button.object = i;
        // A button works when it is not inert and ActionFor gives an action for its command in the
        // current window state.
        const bool works = !placed.object.inert && skin::ActionFor(placed.object.GetCommand(), frame->State());
        // A disabled window marks the button unavailable but leaves its default action in place,
        // because that depends only on works.
        if (!works || !facts.enabled) {
            button.states.Add(AccessibleState::Unavailable);
        }
        if (!facts.shown) {
            button.states.Add(AccessibleState::Invisible);
        }
        // Pressed is reported only while this button holds the press and also looks pressed.
        if (pointer.Pressed() == i && pointer.LookOf(i) == skin::ButtonLook::Pressed) {
            button.states.Add(AccessibleState::Pressed);
        }
        if (pointer.Hovered() == i) {
            button.states.Add(AccessibleState::HotTracked);
        }
        if (works) {
            button.defaultAction = kPressAction;
        }
        bar.buttons.push_back(button);
    }
    return bar;
}

bool PressCaptionButton(Form& form, size_t object, gfx::Size windowSize, const WindowFacts& facts)
{
    TbsBusinessSkinForm* frame = SkinnedFrameOf(form);
    // Checks the form's own enabled chain as well as the platform's facts before asking the frame
    // to press the object.
    if (!frame || !facts.enabled || !facts.shown || !EnabledChain(form)) {
        return false;
    }
    return frame->PressObject(object, windowSize);
}

} // namespace ui
