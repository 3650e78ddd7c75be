// The JPEG picture format, decoded with libjpeg(-turbo): header at load, pixels at the first drawing, decoded at
// the smallest DCT scale that still covers the target and area-averaged straight into a bitmap of the target's
// size. The file is untrusted: its whole cost in memory is estimated before anything large is allocated.
// Portable: no platform headers.
#pragma once

#include "gfx/Picture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace gfx {

// Limits against decompression bombs, checked on the header at load. No side longer than 32768 pixels, and no
// more than 64 Mi pixels (8192 x 8192): that bounds the time even a picture of no data at all takes to decode.
constexpr int kMaxJpegDimension = 32768;
constexpr uint64_t kMaxJpegPixels = uint64_t(64) * 1024 * 1024;
// Everything one picture may cost while it decodes: the file's bytes, the decoder's own buffers (a picture of
// several scans keeps every coefficient of the whole image, 2 bytes per sample) and the bitmap it is drawn
// into. The launcher itself peaks near 26 MB under Wine without a picture; with this it stays below 256 MB.
constexpr uint64_t kMaxJpegMemory = uint64_t(192) * 1024 * 1024;
// The file itself: while a new file is read the previous picture still holds its own.
constexpr uint64_t kMaxJpegFileBytes = uint64_t(64) * 1024 * 1024;
// The largest target the load-time estimate reserves room for: a window maximised on a 4K screen.
constexpr Size kJpegReservedTarget{3840, 2160};
// Each progressive scan revisits the whole picture; a file of thousands of tiny scans would keep the decoder
// busy for minutes. libjpeg-turbo's own fuzzers stop at the same count.
constexpr int kMaxJpegScans = 100;

// Colour quantisation for grey-scale pictures and palette displays.
constexpr int kJpegPaletteColors = 236;

enum class JpegColour { Grey, Colour, Cmyk, Ycck };

struct JpegSampling {
    int horizontal = 1;
    int vertical = 1;
};

struct JpegHeader {
    int width = 0;
    int height = 0;
    int components = 0;
    bool greyScale = false;
    bool progressive = false;
    // More than one scan (progressive, or components in separate scans): the decoder keeps all coefficients.
    bool multipleScans = false;
    JpegColour colour = JpegColour::Colour;
    // An Adobe marker: CMYK and YCCK values are stored inverted (255 is no ink), as Adobe's tools write them.
    bool adobe = false;
    std::array<JpegSampling, 4> sampling{};
};

// The DCT scale 1/n (n = 1, 2, 4 or 8) the picture is decoded at for a target of this size: the smallest whose
// result still covers the target in both directions, or 1/1 when even the full size does not.
int JpegScaleDenominator(Size picture, Size target);

enum class JpegOutput { FullColour, Palette };

// An upper bound of the bytes decoding the picture into a target of this size holds at its peak: the file, the
// decoder's coefficient, row and quantisation buffers, and ours (the target-size bitmap and scaling rows).
uint64_t JpegDecodeCost(const JpegHeader& header, uint64_t fileBytes, Size target, JpegOutput output);

// The 32-bit pixel that CMYK ink values give on the screen; `inverted` as stored by Adobe's tools.
Pixel CmykToPixel(uint8_t c, uint8_t m, uint8_t y, uint8_t k, bool inverted);

class JpegPicture final : public Picture {
public:
    core::Status Load(std::vector<uint8_t> bytes) override;
    // Keeps the source and reads it again at every decoding, a chunk at a time.
    core::Status Open(std::shared_ptr<const ByteSource> source) override;
    bool Empty() const override;
    Size GetSize() const override;
    core::Status Draw(BitmapView target, Rect dstRect, const DrawContext& context) override;

    bool NeedsDecode(Size size, const DrawContext& context) const override;
    // Decodes ahead of a Draw, for a target of this size on this display, without drawing. The first Draw after
    // a load, of exactly that size and display, then draws the result and returns this decoding's status, as if
    // it had decoded itself; a first Draw of any other size or display decodes afresh, as without the
    // preparation. Ahead of a later Draw (a new size) it decodes quietly, as that Draw would. If it throws, or
    // `stop` asks it to stop, every later Draw draws and reports as if it had never been called.
    void Prepare(Size size, const DrawContext& context, const StopRequest& stop = {}) override;

    const JpegHeader& Header() const { return m_header; }
    // The source as opened; nothing before a successful load.
    const std::shared_ptr<const ByteSource>& Source() const { return m_source; }
    // The picture as last drawn, already at the size of its target; empty before the first Draw or when
    // nothing could be decoded.
    ConstBitmapView Shown() const { return m_shown.View(); }
    // The denominator of the DCT scale of the last decoding (0 before the first).
    int LastScaleDenominator() const { return m_lastDenominator; }
    // What the source holds (the compressed bytes, for a source in memory) and the shown bitmap: all the picture
    // holds between drawings.
    uint64_t HeldBytes() const;

private:
    struct Prepared {
        Size size;
        int displayBitsPerPixel = 0;
        core::Status status = core::Success();
    };

    // Thrown out of a decoding that its stop request stopped.
    struct Stopped {};
    core::Status Decode(Size size, const DrawContext& context, const StopRequest* stop = nullptr);
    core::Status DecodeFirst(Size size, const DrawContext& context, const StopRequest* stop = nullptr);
    // The status a first Draw of this size and display returns from the preparation, or nothing when it must
    // decode itself (after the prepared result has been dropped).
    std::optional<core::Status> TakePrepared(Size size, const DrawContext& context);
    void ResetToLoaded();
    bool SourceEmpty() const;
    void ScaleShown(Size size, bool palette);

    std::shared_ptr<const ByteSource> m_source;
    // The source was found written to since it was opened: it is not read again.
    bool m_sourceChanged = false;
    JpegHeader m_header;
    bool m_decodePending = false;
    // The first decoding failed before any row: there is nothing to draw at any size until the next load.
    bool m_undecodable = false;
    int m_shownBitsPerPixel = 0;
    int m_lastDenominator = 0;
    Bitmap m_shown;
    std::optional<Prepared> m_prepared;
};

std::unique_ptr<Picture> CreateJpegPicture();

// Registers "jpeg" and "jpg" as "JPEG Image File", as the program's start-up does.
void RegisterJpegFormat(PictureFormats& formats);

} // namespace gfx
