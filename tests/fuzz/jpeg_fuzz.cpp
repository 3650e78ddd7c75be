// libFuzzer target for the JPEG picture: load, then draw as the image control does: the first drawing decodes
// (at the scale the target needs), the second copies what was shown, the third is a resized window that decodes
// again. Links the portable core and libjpeg-turbo built from Debian's source with the same sanitizers and
// coverage, so the fuzzer sees inside the decoder; the picture's own limits decide what gets decoded.
#include "gfx/JpegPicture.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gfx::JpegPicture picture;
    if (!picture.Load(std::vector<uint8_t>(data, data + size)).Ok()) {
        return 0;
    }
    // The decoder ignores bytes after the end of the picture, so the last byte can pick the palette path.
    const gfx::DrawContext context{size > 0 && (data[size - 1] & 1) != 0 ? 8 : 32};
    gfx::Bitmap target(97, 61);
    (void)picture.Draw(target.View(), {-3, 2, 40, 20}, context);
    (void)picture.Draw(target.View(), {-3, 2, 40, 20}, context);
    (void)picture.Draw(target.View(), target.View().Bounds(), context);
    return 0;
}
