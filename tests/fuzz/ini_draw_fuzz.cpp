// libFuzzer target for the skin drawn from any definition: the bytes, split into lines, are loaded as a skin with
// small fixed pictures and every element is drawn at a few small places, so that hostile values reach the size
// rules and the drawing code. The parser alone is ini_fuzz. Links only the portable core.
#include "gfx/Bmp.h"
#include "gfx/RecordingCanvas.h"
#include "skin/ElementDraw.h"
#include "skin/SkinData.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

const skin::StoredPictures& FixedPictures()
{
    static const skin::StoredPictures pictures = [] {
        skin::StoredPictures p;
        p.frame = gfx::EncodeBmp32(gfx::Bitmap(30, 20, gfx::Rgb(1, 2, 3)).View());
        for (int i = 0; i < 3; ++i) {
            p.active.push_back(gfx::EncodeBmp32(gfx::Bitmap(40 + i, 30 - i, gfx::Rgb(10, 20, uint8_t(i))).View()));
        }
        return p;
    }();
    return pictures;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Split at LF only, so that stray CRs reach the reader inside lines.
    std::vector<std::string> lines;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    skin::SkinData skinData;
    skinData.Load(lines, FixedPictures());
    // Small places, one inside the canvas and one reaching out of it on every side: every clipping path.
    const gfx::Rect places[] = {{0, 0, 23, 11}, {-5, -5, 30, 19}};
    gfx::RecordingCanvas canvas({24, 16}, 0);
    for (const skin::Element& e : skinData.Elements()) {
        (void)skin::ApplySizeRule(e, {75, 21});
        for (const gfx::Rect& bounds : places) {
            skin::DrawButton(canvas, bounds, skinData, e, skin::ButtonLook::Hot, skin::Enabled::No, L"OK", 1);
            skin::DrawPanel(canvas, bounds, skinData, e);
            skin::DrawGauge(canvas, bounds, skinData, e, 0, 100, 50, 1);
        }
    }
    return 0;
}
