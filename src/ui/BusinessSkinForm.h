// The frame component of the main window: from its creation it owns the window's frame, and once its skin is
// loaded it draws the frame from the skin and operates the caption buttons and the system menu. The geometry,
// looks and state machines are the skin's pure functions; this component ties them to the form. Portable.
#pragma once

#include "skin/FrameButtons.h"
#include "skin/FrameObjects.h"
#include "skin/FrameState.h"
#include "ui/Frame.h"
#include "ui/SkinControls.h"

#include <optional>

namespace ui {

class TbsBusinessSkinForm : public Component, public FrameOwner, public SkinListener {
public:
    explicit TbsBusinessSkinForm(Component* owner);
    ~TbsBusinessSkinForm() override;
    const char* ClassName() const override { return "TbsBusinessSkinForm"; }

    TbsSkinData* SkinData() const { return m_skinData; }
    void SetSkinData(TbsSkinData* skinData);
    skin::WindowState State() const { return m_state.State(); }
    const skin::CaptionButtons& Buttons() const { return m_buttons; }
    void Perform(skin::FrameAction action);
    void OpenSystemMenu(gfx::Point windowPoint);
    // The frame's objects placed at this window size: the caption area and the caption buttons.
    const skin::FrameLayout& LayoutAt(gfx::Size windowSize) { return Layout(windowSize); }
    // What a completed click on object `index` of that layout does; false for the caption area, an inert
    // button or a button without an action in the present state.
    bool PressObject(size_t index, gfx::Size windowSize);

    // SkinListener: attaching builds the frame objects and the layout for the present size.
    void SkinLoaded() override;
    void SkinGone() override;

    // FrameOwner
    bool Skinned() const override;
    gfx::Rect Margins() const override;
    gfx::Size MinimumSize() const override;
    void PaintClientBackground(gfx::Canvas& canvas, gfx::Size clientSize) override;
    void PaintFrame(gfx::Canvas& canvas, gfx::Size windowSize) override;
    std::vector<gfx::Rect> Shape(gfx::Size windowSize) override;
    FrameHit HitTest(gfx::Point windowPoint, gfx::Size windowSize) override;
    FrameResponse OnFrameMouse(const MouseEvent& event, gfx::Size windowSize) override;
    std::vector<gfx::Rect> OnHoverTimer(std::optional<gfx::Point> pointer, gfx::Size windowSize) override;
    FrameResponse OnActivate(bool active) override;
    FrameResponse OnPressEnd(PressEnd why, gfx::Size windowSize) override;
    void OnMoving(bool moving) override;
    // Only in the active window, while a caption button is hovered or held, or the pointer was last seen over the
    // window and has not rested there for a second: the timer is how the frame learns where the pointer went
    // when no mouse message says so (it left the window, or a move was reported late). It stops once the pointer
    // has left, or rests with the looks normal: a pointer left on the window costs nothing.
    bool HoverTimerWanted() const override
    {
        return Skinned() && m_buttons.IsActive() &&
               (m_buttons.Hovered() || m_buttons.Pressed() || (m_pointer && m_restingChecks < kRestingChecks));
    }
    void MaximizeAtStart() override;
    bool OnWindowCommand(WindowCommand command) override;

    core::Status SetProperty(std::string_view name, const PropertyValue& value, LoadContext& context) override;

private:
    const skin::SkinData& Skin() const { return m_skinData->Skin(); }
    const skin::FrameLayout& Layout(gfx::Size windowSize);
    Form* OwnerForm() const;

    TbsSkinData* m_skinData = nullptr;
    skin::BorderIcons m_icons;
    std::vector<skin::FrameObject> m_objects;
    skin::FrameLayout m_layout;
    bool m_layoutValid = false;
    skin::CaptionButtons m_buttons;
    // The checks of a pointer resting over the window that follow it for a second (at the platform's 50 ms).
    static constexpr int kRestingChecks = 20;
    std::optional<gfx::Point> m_pointer; // where it was last seen over the window; none when elsewhere
    int m_restingChecks = 0;             // the checks since it last moved or changed a look
    skin::FrameState m_state;
};

void RegisterFrameClass(ClassRegistry& registry);

} // namespace ui
