// libFuzzer target for the JPEG picture's bounds, with the real limits: every input is loaded as the program
// loads wall.jpg, and whatever the load accepts must keep to the limits (sides, pixels, memory at the largest
// target). Pictures small enough to decode in a moment are then drawn once; the decoder's depth is
// jpeg_small_fuzz's. Links the portable core and libjpeg-turbo built from Debian's source with the same
// sanitizers and coverage, so the fuzzer sees inside the decoder.
#include "gfx/JpegPicture.h"

#include <cstddef>
#include <cstdint>

namespace {

// Decoding is what costs: only pictures up to this many pixels are drawn here.
constexpr uint64_t kDrawnPixels = 256 * 256;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gfx::JpegPicture picture;
    if (!picture.Load(std::vector<uint8_t>(data, data + size)).Ok()) {
        return 0;
    }
    const gfx::JpegHeader& header = picture.Header();
    const uint64_t pixels = uint64_t(header.width) * uint64_t(header.height);
    if (header.width > gfx::kMaxJpegDimension || header.height > gfx::kMaxJpegDimension ||
        pixels > gfx::kMaxJpegPixels ||
        gfx::JpegDecodeCost(header, size, gfx::kJpegReservedTarget, gfx::JpegOutput::FullColour) >
            gfx::kMaxJpegMemory) {
        __builtin_trap(); // the load accepted what its limits refuse
    }
    if (pixels > kDrawnPixels) {
        return 0;
    }
    gfx::Bitmap target(41, 23);
    (void)picture.Draw(target.View(), {-3, 2, 40, 20}, gfx::DrawContext{32});
    return 0;
}
