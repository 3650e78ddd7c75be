// The skin library's components and how skinned controls bind to the skin.
#include "ui/SkinControls.h"

#include "core/Text.h"
#include "skin/ElementDraw.h"
#include "skin/SkinData.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Reader.h"

#include <algorithm>

namespace ui {

namespace {

skin::ButtonLook ToSkinLook(ButtonLook look)
{
    switch (look) {
    case ButtonLook::Hot: return skin::ButtonLook::Hot;
    case ButtonLook::Pressed: return skin::ButtonLook::Pressed;
    default: return skin::ButtonLook::Normal;
    }
}

skin::Enabled EnabledFlag(const Control& control)
{
    return control.Enabled() ? skin::Enabled::Yes : skin::Enabled::No;
}

gfx::Rect ClientRect(const Control& control)
{
    return {0, 0, control.ClientSize().width, control.ClientSize().height};
}

// Properties the description sets whose values select nothing this program can observe (no glyph, no repeat
// mode, no latching group, no default font since every control finds its element).
bool IsInertProperty(std::string_view name)
{
    static const std::string_view kInert[] = {
        "UseSkinFont", "DefaultWidth", "DefaultHeight", "RepeatMode", "RepeatInterval", "AllowAllUp", "Down",
        "GroupIndex", "NumGlyphs", "Spacing", "Margin", "Layout", "Default", "Cancel", "CaptionMode",
        "BorderStyle", "DefaultCaptionHeight", "DefaultAlignment", "RollUpMode", "RollUpState", "CheckedMode",
        "Checked", "AutoEnabledControls", "ShowPercent", "ShowProgressText", "Vertical"};
    // "DefaultFont." is 12 characters, so this accepts every sub-property of the default font.
    // substr clamps, so a shorter name simply fails the comparison.
    if (name.substr(0, 12) == "DefaultFont.") {
        return true;
    }
    return std::find(std::begin(kInert), std::end(kInert), name) != std::end(kInert);
}

} // namespace

core::Status TbsStoredSkin::SetProperty(std::string_view name, const PropertyValue& value, LoadContext& context)
{
    if (name == "FileName") {
        m_fileName = value.text;
        return core::Success();
    }
    if (name == "IniStrings.Strings" && value.kind == PropertyValue::Kind::List) {
        m_iniStrings.kind = PropertyValue::Kind::List;
        m_iniStrings.lines = value.lines;
        m_iniStrings.lineText = std::move(value.lineText);
        return core::Success();
    }
    // The block is a 32-bit little-endian length followed by that many bytes.
    if (name == "Pictures.Data" && value.kind == PropertyValue::Kind::Binary) {
        const auto& bytes = value.bytes;
        if (bytes.size() < 4) {
            return core::Error{"Stored pictures block is too short"};
        }
        // Assembles the length from four little-endian bytes. The top byte is cast to uint32_t so
        // the 24-bit shift stays unsigned. For example, bytes 10 00 00 00 give 16, which passes
        // only when the block holds exactly 20 bytes.
        const uint32_t length = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t(bytes[3]) << 24);
        if (length != bytes.size() - 4) {
            return core::Error{"Stored pictures block length does not match its data"};
        }
        m_pictureBlock = std::make_shared<const std::vector<uint8_t>>(std::move(value.bytes));
        return core::Success();
    }
    return Component::SetProperty(name, value, context);
}

skin::IniFile TbsStoredSkin::ReadDefinition() const
{
    // Carried line-feed text takes precedence; otherwise the definition is built from the separate
    // lines. With neither set, the definition is built from an empty list of lines.
    return m_iniStrings.lineText.empty() ? skin::IniFile::FromLines(m_iniStrings.lines)
                                         : skin::IniFile::FromLineFeedText(m_iniStrings.lineText);
}

std::span<const uint8_t> TbsStoredSkin::Pictures() const
{
    if (!m_pictureBlock) {
        return {};
    }
    // SetProperty only stores a block of at least 4 bytes whose length matches its data, so
    // skipping the 4-byte length here is always in range.
    return std::span<const uint8_t>(*m_pictureBlock).subspan(4);
}

TbsSkinData::TbsSkinData(Component* owner) : Component(owner), m_skin(std::make_unique<skin::SkinData>()) {}

TbsSkinData::~TbsSkinData()
{
    // Iterates over a copy, so a listener that adds or removes listeners during its callback
    // cannot invalidate the loop. SkinnedControl::SkinGone clears its back pointer, so its
    // destructor will not call RemoveListener on this object once it is gone.
    for (SkinListener* listener : std::vector<SkinListener*>(m_listeners)) {
        listener->SkinGone();
    }
}

bool TbsSkinData::Loaded() const { return m_skin->Loaded(); }

void TbsSkinData::SetStoredSkin(TbsStoredSkin* stored)
{
    // Clearing first means a null stored skin, or pictures that cannot be located, leave the skin
    // empty instead of keeping the previous one.
    m_skin->Clear();
    if (stored) {
        auto pictures = skin::LocateStoredPictures(stored->Pictures());
        if (pictures) {
            m_skin->Load(stored->ReadDefinition(), stored->PictureBlock(), pictures.Value());
        }
    }
    // Listeners are told in every case, including when nothing was loaded, so each bound control
    // looks up its element again (or drops it) and repaints.
    for (SkinListener* listener : std::vector<SkinListener*>(m_listeners)) {
        listener->SkinLoaded();
    }
}

const skin::Element* TbsSkinData::FindElement(const std::wstring& name) const
{
    // Element names are looked up in UTF-8, so the wide name from the description is converted
    // first.
    return m_skin->FindElement(core::WideToUtf8(name));
}

void TbsSkinData::AddListener(SkinListener& listener)
{
    // Duplicates are ignored, so each listener is told at most once per event. RemoveListener
    // erases every copy, and removing an absent listener does nothing.
    if (std::find(m_listeners.begin(), m_listeners.end(), &listener) == m_listeners.end()) {
        m_listeners.push_back(&listener);
    }
}

void TbsSkinData::RemoveListener(SkinListener& listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), &listener), m_listeners.end());
}

core::Status TbsSkinData::SetProperty(std::string_view name, const PropertyValue& value, LoadContext& context)
{
    if (name == "StoredSkin") {
        // The reference is resolved through the load context by name. SetStoredSkin runs even when
        // the target is not a TbsStoredSkin, in which case it receives null and the skin is
        // cleared. The callback's return value reports whether the target had the expected class.
        context.AddReference(value.text, [this](Component* target) {
            auto* stored = dynamic_cast<TbsStoredSkin*>(target);
            SetStoredSkin(stored);
            return stored != nullptr;
        });
        return core::Success();
    }
    // These properties are accepted and dropped: nothing in this code reads them.
    if (name == "DlgTreeViewDrawSkin" || name == "DlgTreeViewItemSkinDataName" || name == "DlgListViewDrawSkin" ||
        name == "DlgListViewItemSkinDataName" || name == "SkinnableForm" || name == "AnimationEffect" ||
        name == "ShowButtonGlyphs" || name == "ShowCaptionButtonHint" || name == "EnableSkinEffects" ||
        name == "CompressedSkinColors" || name == "SkinIndex") {
        return core::Success();
    }
    return Component::SetProperty(name, value, context);
}

SkinnedControl::SkinnedControl(Component* owner) : Control(owner) {}

SkinnedControl::~SkinnedControl()
{
    if (m_skinData) {
        m_skinData->RemoveListener(*this);
    }
}

void SkinnedControl::SetSkinData(TbsSkinData* skinData)
{
    // Unregisters from the old skin data before registering with the new one, so only the current
    // skin data can notify this control. Bind runs even for null, which drops the element.
    if (m_skinData) {
        m_skinData->RemoveListener(*this);
    }
    m_skinData = skinData;
    if (m_skinData) {
        m_skinData->AddListener(*this);
    }
    Bind();
}

void SkinnedControl::Bind()
{
    // The element stays null until both a skin data object is set and its skin is loaded. Every
    // Paint then falls back to the plain look.
    m_element = (m_skinData && m_skinData->Loaded()) ? m_skinData->FindElement(m_skinDataName) : nullptr;
    ReapplySize();
    Invalidate();
}

void SkinnedControl::SkinGone()
{
    // Skin data that is being destroyed calls this. Clearing the pointer keeps the destructor and
    // SetSkinData from unregistering on a dead object.
    m_skinData = nullptr;
    m_element = nullptr;
}

gfx::Size SkinnedControl::AdjustSize(gfx::Size requested)
{
    // Without an element, the requested size passes through unchanged.
    return m_element ? skin::ApplySizeRule(*m_element, requested) : requested;
}

gfx::Font SkinnedControl::SkinFont() const
{
    // With an element, the font comes from the skin and always uses the default charset. Without
    // one, it is the control's own font with its own charset restored.
    gfx::Font font = m_element ? m_element->font : GetFont();
    font.charset = gfx::kDefaultCharset;
    if (!m_element) {
        font.charset = GetFont().charset;
    }
    return font;
}

core::Status SkinnedControl::SetProperty(std::string_view name, const PropertyValue& value, LoadContext& context)
{
    if (name == "SkinData") {
        context.AddReference(value.text, [this](Component* target) {
            auto* skinData = dynamic_cast<TbsSkinData*>(target);
            SetSkinData(skinData);
            return skinData != nullptr;
        });
        return core::Success();
    }
    // Setting the name does not call Bind by itself. The element is looked up by this name on the
    // next SetSkinData or SkinLoaded.
    if (name == "SkinDataName") {
        m_skinDataName = value.text;
        return core::Success();
    }
    // Inert names are checked before falling through to Control, so the base class never sees
    // them.
    if (IsInertProperty(name)) {
        return core::Success();
    }
    return Control::SetProperty(name, value, context);
}

TbsSkinButton::TbsSkinButton(Component* owner) : SkinnedControl(owner) { SetTabStop(true); }

// A destroyed button ends any press in progress through the same Apply path as any other press
// end.
TbsSkinButton::~TbsSkinButton() { EndPress(PressEnd::Destroyed); }

void TbsSkinButton::Click()
{
    // The modal result reaches the form only when the button can take focus. The click handler
    // runs either way.
    if (Form* form = ParentForm(); form && m_canFocused) {
        form->SetModalResult(m_modalResult);
    }
    if (m_onClick) {
        m_onClick(this);
    }
}

void TbsSkinButton::Apply(const ButtonBehavior::Outcome& outcome)
{
    // Focus and mouse capture change first. The repaint and the accessibility notice follow, and
    // the click comes last, so the handler runs after the button's state has settled.
    if (outcome.takeFocus) {
        SetFocus();
    }
    if (outcome.captureMouse && Peer()) {
        Peer()->SetMouseCapture(true);
    }
    if (outcome.releaseMouse && Peer()) {
        Peer()->SetMouseCapture(false);
    }
    if (outcome.changed || outcome.click) {
        Invalidate();
    }
    // The accessibility notice is sent only when the pressed look actually changed. It is recorded
    // only while a peer exists, so a change made without a peer is reported later, once one is
    // present.
    if (const bool pressed = Look() == ButtonLook::Pressed; pressed != m_reportedPressed && Peer()) {
        m_reportedPressed = pressed;
        Peer()->AccessibleStateChanged();
    }
    if (outcome.click) {
        Click();
    }
}

void TbsSkinButton::OnMouse(const MouseEvent& event)
{
    // A Leave event always counts as outside, even if its position lies within the client area.
    const bool inside = ClientRect(*this).Contains(event.position) && event.type != MouseEvent::Type::Leave;
    Apply(m_behavior.OnMouse(event, inside, CanFocusNow()));
}

bool TbsSkinButton::OnKey(const KeyEvent& event)
{
    // Arrow keys pressed without Alt or Ctrl move focus forward (Right, Down) or backward (Left,
    // Up). They are consumed even when there is no parent form. Key-up events for arrows fall
    // through to the next check and are not handled.
    if (event.type == KeyEvent::Type::Down && !event.alt && !event.control) {
        const bool forward = event.key == Key::Right || event.key == Key::Down;
        const bool backward = event.key == Key::Left || event.key == Key::Up;
        if (forward || backward) {
            if (Form* form = ParentForm()) {
                form->SelectNext(this, forward);
            }
            return true;
        }
    }
    // Only Space and Enter reach the press behavior, and both are reported as handled.
    if (event.key != Key::Space && event.key != Key::Enter) {
        return false;
    }
    Apply(m_behavior.OnKey(event));
    return true;
}

void TbsSkinButton::OnFocusChanged(bool focused) { Apply(m_behavior.OnFocus(focused)); }

void TbsSkinButton::DoDefaultAction() { Apply(m_behavior.OnDefaultAction(CanFocusNow())); }

void TbsSkinButton::Paint(gfx::Canvas& canvas)
{
    const gfx::Rect bounds = ClientRect(*this);
    if (Element() && SkinData()) {
        skin::DrawButton(canvas, bounds, SkinData()->Skin(), *Element(), ToSkinLook(Look()), EnabledFlag(*this),
                         Caption(), gfx::kDefaultCharset);
    } else {
        skin::DrawPlainButton(canvas, bounds, ToSkinLook(Look()), EnabledFlag(*this), Caption(), GetFont());
    }
}

core::Status TbsSkinButton::SetProperty(std::string_view name, const PropertyValue& value, LoadContext& context)
{
    if (name == "OnClick") {
        auto handler = context.FindHandler(value.text);
        if (!handler) {
            return core::Error{handler.ErrorMessage()};
        }
        m_onClick = handler.Value();
        return core::Success();
    }
    if (name == "ModalResult") {
        m_modalResult = static_cast<int>(value.integer);
        return core::Success();
    }
    if (name == "CanFocused") {
        return ReadBoolean(value, m_canFocused);
    }
    return SkinnedControl::SetProperty(name, value, context);
}

void TbsSkinPanel::Paint(gfx::Canvas& canvas)
{
    if (Element() && SkinData()) {
        // The panel draws the same client rectangle as the button, using the element's panel
        // drawing when a skin is bound.
        skin::DrawPanel(canvas, ClientRect(*this), SkinData()->Skin(), *Element());
    } else {
        skin::DrawPlainPanel(canvas, ClientRect(*this));
    }
}

core::Status TbsSkinPanel::SetProperty(std::string_view name, const PropertyValue& value, LoadContext& context)
{
    if (name == "Caption") {
        return core::Success(); // the panel never draws its caption: the element has no caption area
    }
    return SkinnedControl::SetProperty(name, value, context);
}

void TbsSkinGauge::Paint(gfx::Canvas& canvas)
{
    if (Element() && SkinData()) {
        skin::DrawGauge(canvas, ClientRect(*this), SkinData()->Skin(), *Element(), m_minValue, m_maxValue, m_value,
                        gfx::kDefaultCharset);
    } else {
        skin::DrawPlainGauge(canvas, ClientRect(*this), m_minValue, m_maxValue, m_value, GetFont());
    }
}

core::Status TbsSkinGauge::SetProperty(std::string_view name, const PropertyValue& value, LoadContext& context)
{
    // Only the three range properties require an integer. For example, "Value" given as text is
    // rejected here rather than being passed to the base class.
    if ((name == "MinValue" || name == "MaxValue" || name == "Value") && value.kind != PropertyValue::Kind::Integer) {
        return core::Error{"Integer value expected"};
    }
    // For other property names this value goes unused, because they are forwarded unchanged.
    const int v = static_cast<int>(value.integer);
    if (name == "MinValue") {
        m_minValue = v;
    } else if (name == "MaxValue") {
        m_maxValue = v;
    } else if (name == "Value") {
        m_value = v;
    } else {
        return SkinnedControl::SetProperty(name, value, context);
    }
    return core::Success();
}

void RegisterSkinClasses(ClassRegistry& registry)
{
    // Maps each class name used in a form description to a factory that creates the matching
    // component with its owner.
    registry.Register("TbsStoredSkin", [](Component* owner) { return std::make_unique<TbsStoredSkin>(owner); });
    registry.Register("TbsSkinData", [](Component* owner) { return std::make_unique<TbsSkinData>(owner); });
    registry.Register("TbsSkinButton", [](Component* owner) { return std::make_unique<TbsSkinButton>(owner); });
    registry.Register("TbsSkinPanel", [](Component* owner) { return std::make_unique<TbsSkinPanel>(owner); });
    registry.Register("TbsSkinGauge", [](Component* owner) { return std::make_unique<TbsSkinGauge>(owner); });
}

} // namespace ui
