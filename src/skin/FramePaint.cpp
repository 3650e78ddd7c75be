// Paints the skinned frame, or the part of it inside the canvas's clip. Portable: no platform headers.
#include "skin/FramePaint.h"

#include "gfx/Draw.h"
#include "skin/FrameCaption.h"
#include "skin/FrameGeometry.h"

namespace skin {

void PaintFrame(gfx::Canvas& canvas, const SkinData& skin, const FrameLayout& layout, const CaptionButtons& buttons,
                WindowState state, std::wstring_view caption)
{
    const Active active = buttons.IsActive() ? Active::Yes : Active::No;
    const gfx::BitmapView window = canvas.Target();
    const gfx::Rect writable = window.Writable();
    if (writable.Empty() || gfx::ClipToRect(writable, layout.client) == writable) {
        return; // nothing of the frame to paint: the client area is not the frame's
    }
    // The frame goes everywhere but under the caption buttons, which cover their places whole.
    ComposeFrame(window, skin, active, CaptionButtonCover(skin, layout, buttons, state));
    if (const auto text = LayoutCaption(MeasureWith(canvas), layout, caption, active)) {
        DrawCaption(canvas, *text);
    }
    DrawCaptionButtons(window, skin, layout, buttons, state);
}

} // namespace skin
