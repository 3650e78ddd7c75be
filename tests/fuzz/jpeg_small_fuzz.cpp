// libFuzzer target for the JPEG decoder's depth at small sizes: what loads and is at most 64 x 64 pixels is
// drawn as the image control draws it in full colour, at the first drawing, again at the same size (a copy) and
// at another size (decoded again). One input in sixteen, picked by its length, is drawn once more for a palette
// display: the two-pass colour quantiser costs many times a decoding, and would otherwise take nearly all the
// time. The real limits are jpeg_fuzz's. Links the portable core and the instrumented libjpeg-turbo.
#include "gfx/JpegPicture.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr int kLargestSide = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gfx::JpegPicture picture;
    if (!picture.Load(std::vector<uint8_t>(data, data + size)).Ok()) {
        return 0;
    }
    if (picture.GetSize().width > kLargestSide || picture.GetSize().height > kLargestSide) {
        return 0;
    }
    const gfx::DrawContext fullColour{32};
    gfx::Bitmap target(37, 21);
    (void)picture.Draw(target.View(), {-3, 2, 30, 17}, fullColour);
    (void)picture.Draw(target.View(), {-3, 2, 30, 17}, fullColour);
    (void)picture.Draw(target.View(), target.View().Bounds(), fullColour);
    if (size % 16 == 0) {
        gfx::JpegPicture palette;
        (void)palette.Load(std::vector<uint8_t>(data, data + size));
        (void)palette.Draw(target.View(), {0, 0, 16, 9}, gfx::DrawContext{8});
    }
    return 0;
}
