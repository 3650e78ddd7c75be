// The JPEG picture on pictures made here with libjpeg's compressor: decoding, stretching, each kind of damage
// and the limits against decompression bombs. Expected codes come from jerror.h, not from numbers written here.
#include "gfx/Bmp.h"
#include "gfx/ByteSource.h"
#include "gfx/JpegPicture.h"
#include "PixelsOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <jpeglib.h>

#include <jerror.h>

namespace {

using gfx::Bitmap;
using gfx::Pixel;
using gfx::Rgb;

// Baseline is one sequential scan, Progressive is libjpeg's simple progression, and
// OneHundredTwentyEight uses ManyScanScript.
enum class Scans { Baseline, Progressive, OneHundredTwentyEight };
// Grey writes one component, taken from the red channel; Rgb writes three.
enum class Colour { Rgb, Grey };

// 1 DC scan and its refinement, then every AC coefficient alone, first at half precision and then refined:
// a valid progressive script of 128 scans for one component.
std::vector<jpeg_scan_info> ManyScanScript()
{
    std::vector<jpeg_scan_info> script;
    // Fields in jpeg_scan_info order: component count, component indexes, first and last
    // coefficient, then the bit positions Ah and Al; this first DC scan sends all but the lowest
    // bit (Al = 1).
    script.push_back({1, {0}, 0, 0, 0, 1});
    // DC refinement: Ah = 1, Al = 0 sends the remaining bit.
    script.push_back({1, {0}, 0, 0, 1, 0});
    // One scan for each AC coefficient 1 to 63; with the 63 refinements below and the two DC scans
    // that makes 2 + 63 + 63 = 128. Every scan names component 0 only, so the script suits a
    // one-component picture, as both its uses are.
    for (int k = 1; k < 64; ++k) {
        script.push_back({1, {0}, k, k, 0, 1});
    }
    for (int k = 1; k < 64; ++k) {
        script.push_back({1, {0}, k, k, 1, 0});
    }
    return script;
}

// A small JPEG writer on libjpeg's compressor, so that the tests make their own pictures.
std::vector<uint8_t> EncodeJpeg(const Bitmap& picture, Scans scans, Colour colour = Colour::Rgb)
{
    // libjpeg's standard error manager, whose error exit ends the process, so an encoding failure
    // stops the test run rather than returning.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer itself and reports its address and length through buffer
    // and size; it is copied out and released with std::free below.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    const int components = colour == Colour::Grey ? 1 : 3;
    cinfo.image_width = JDIMENSION(picture.Width());
    cinfo.image_height = JDIMENSION(picture.Height());
    cinfo.input_components = components;
    cinfo.in_color_space = colour == Colour::Grey ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before it; quality
    // 95 keeps flat colours within the tolerance the checks allow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    // Declared outside the branch because cinfo.scan_info only points at it, and libjpeg reads the
    // script during jpeg_start_compress and the writes that follow.
    const std::vector<jpeg_scan_info> script = ManyScanScript();
    if (scans == Scans::Progressive) {
        jpeg_simple_progression(&cinfo);
    } else if (scans == Scans::OneHundredTwentyEight) {
        cinfo.scan_info = script.data();
        cinfo.num_scans = int(script.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    // One row of interleaved samples; for a grey picture only each pixel's red channel is written,
    // which is exact for GreyRamp whose channels are equal.
    std::vector<JSAMPLE> row(size_t(picture.Width() * components));
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Pixel p = picture.At(x, int(cinfo.next_scanline));
            const uint8_t channels[] = {gfx::RedOf(p), gfx::GreenOf(p), gfx::BlueOf(p)};
            std::copy_n(channels, components, &row[size_t(x * components)]);
        }
        JSAMPROW rows[] = {row.data()};
        // Each written row advances next_scanline, which ends the loop after the last row.
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The bytes are copied into a vector before the buffer is freed and the compressor destroyed.
    std::vector<uint8_t> file(buffer, buffer + size);
    std::free(buffer);
    jpeg_destroy_compress(&cinfo);
    return file;
}

constexpr Pixel kRed = Rgb(255, 0, 0);
constexpr Pixel kGreen = Rgb(0, 255, 0);
constexpr Pixel kBlue = Rgb(0, 0, 255);
constexpr Pixel kWhite = Rgb(255, 255, 255);

// 64 × 48 in four flat quadrants: red, green / blue, white.
Bitmap Quadrants()
{
    // Quadrant edges lie at x = 32 and y = 24; the tests sample well inside each quadrant, away
    // from the blur JPEG adds at colour edges.
    Bitmap picture(64, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            picture.At(x, y) = y < 24 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite);
        }
    }
    return picture;
}

// A horizontal grey ramp over all 256 levels.
Bitmap GreyRamp()
{
    // Column x has grey level x, so a decoded pixel in column 200 should be close to grey 200.
    Bitmap picture(256, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 256; ++x) {
            picture.At(x, y) = Rgb(uint8_t(x), uint8_t(x), uint8_t(x));
        }
    }
    return picture;
}

// Builds the message the picture reports for a libjpeg error from a code in jerror.h.
std::string JpegError(int code) { return "JPEG error #" + std::to_string(code); }

int Distance(Pixel a, Pixel b)
{
    // The largest of the three channel differences, so a bound such as 24 limits each channel's
    // loss separately.
    return std::max({std::abs(gfx::RedOf(a) - gfx::RedOf(b)), std::abs(gfx::GreenOf(a) - gfx::GreenOf(b)),
                     std::abs(gfx::BlueOf(a) - gfx::BlueOf(b))});
}

// Offset of the `nth` (0-based) marker FF `code`; entropy-coded data stuffs every FF with 00, so a match is real.
size_t FindMarker(const std::vector<uint8_t>& file, uint8_t code, int nth = 0)
{
    // nth is decremented only when a marker matches, because && stops at the first false test, so
    // nth = 1 returns the second match.
    for (size_t i = 0; i + 1 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == code && nth-- == 0) {
            return i;
        }
    }
    // A missing marker marks the test failed but lets it go on, with offset 0.
    ADD_FAILURE() << "marker " << int(code) << " not found";
    return 0;
}

// Start-of-scan and end-of-image marker codes.
constexpr uint8_t kSos = 0xDA;
constexpr uint8_t kEoi = 0xD9;
// Filled into targets before drawing, so a pixel the drawing did not write keeps this value.
constexpr Pixel kUntouched = 0x00ABCDEFu;

gfx::JpegPicture LoadOrFail(std::vector<uint8_t> file)
{
    gfx::JpegPicture picture;
    // A failed load is recorded as a test failure, but the picture is still returned so the test
    // runs on.
    const auto status = picture.Load(std::move(file));
    EXPECT_TRUE(status.Ok()) << status.ErrorMessage();
    return picture;
}

TEST(JpegPicture, DrawsStretchedToExactlyTheRect)
{
    for (const Scans scans : {Scans::Baseline, Scans::Progressive}) {
        const char* name = scans == Scans::Baseline ? "baseline" : "progressive";
        gfx::JpegPicture picture = LoadOrFail(EncodeJpeg(Quadrants(), scans));
        EXPECT_EQ(picture.GetSize(), (gfx::Size{64, 48})) << name;
        EXPECT_EQ(picture.Header().progressive, scans == Scans::Progressive) << name;
        EXPECT_FALSE(picture.Empty()) << name;

        // 557 x 421 is far larger than the 64 x 48 picture and no multiple of it, so the stretch
        // repeats source pixels unevenly.
        Bitmap target(557, 421, kUntouched);
        const auto drawn = picture.Draw(target.View(), target.View().Bounds(), {});
        ASSERT_TRUE(drawn.Ok()) << name << ": " << drawn.ErrorMessage();
        const gfx::ConstBitmapView shown = picture.Shown();
        ASSERT_EQ(shown.width, 557) << name;
        ASSERT_EQ(shown.height, 421) << name;
        EXPECT_EQ(picture.LastScaleDenominator(), 1) << name << ": smaller than the target, decoded at full size";
        // Sample points near the quadrant centres: 139 and 417 are about a quarter and three
        // quarters of 557, 105 and 315 of 421.
        EXPECT_LE(Distance(target.At(139, 105), kRed), 24) << name;
        EXPECT_LE(Distance(target.At(417, 105), kGreen), 24) << name;
        EXPECT_LE(Distance(target.At(139, 315), kBlue), 24) << name;
        EXPECT_LE(Distance(target.At(417, 315), kWhite), 24) << name;
        int wrong = 0;
        for (int y = 0; y < 421; ++y) {
            for (int x = 0; x < 557; ++x) {
                wrong += target.At(x, y) != shown.At(x, y);
            }
        }
        EXPECT_EQ(wrong, 0) << name << ": the target shows exactly the shown bitmap";

        // A rectangle partly outside the target: only its inside is drawn, at its place.
        Bitmap small(40, 50, kUntouched);
        // A 40 x 30 rect whose left half lies off the target: target (15, 15) is rect (35, 5), in
        // the green quadrant, and (5, 35) is rect (25, 25), in the white one; row 9 lies above the
        // rect's top at 10, and column 20 is its excluded right edge.
        ASSERT_TRUE(picture.Draw(small.View(), {-20, 10, 20, 40}, {}).Ok()) << name;
        EXPECT_EQ(small.At(0, 9), kUntouched) << name << ": above the rectangle";
        EXPECT_EQ(small.At(20, 20), kUntouched) << name << ": right of the rectangle";
        EXPECT_LE(Distance(small.At(15, 15), kGreen), 24) << name;
        EXPECT_LE(Distance(small.At(5, 35), kWhite), 24) << name;
    }
}

TEST(JpegPicture, GreyScaleAndPaletteDisplaysGetAtMost236Colours)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        // 8 bits per pixel stands for a palette display, 32 for full colour.
        int displayBitsPerPixel;
        bool grey;
    };
    const Case cases[] = {
        {"grey-scale picture", EncodeJpeg(GreyRamp(), Scans::Baseline, Colour::Grey), 32, true},
        {"colour picture on an 8-bit display", EncodeJpeg(Quadrants(), Scans::Baseline), 8, false},
        {"colour ramp on an 8-bit display", EncodeJpeg(GreyRamp(), Scans::Progressive), 8, false},
    };
    for (const Case& c : cases) {
        gfx::JpegPicture picture = LoadOrFail(c.file);
        Bitmap target(picture.GetSize().width, picture.GetSize().height);
        ASSERT_TRUE(picture.Draw(target.View(), target.View().Bounds(), {c.displayBitsPerPixel}).Ok()) << c.name;
        const gfx::ConstBitmapView decoded = picture.Shown();
        std::set<Pixel> colours;
        int coloured = 0;
        for (int y = 0; y < decoded.height; ++y) {
            for (int x = 0; x < decoded.width; ++x) {
                const Pixel p = decoded.At(x, y);
                colours.insert(p);
                coloured += gfx::RedOf(p) != gfx::GreenOf(p) || gfx::GreenOf(p) != gfx::BlueOf(p);
            }
        }
        // At most 236 colours either way, and more than three so the picture was not collapsed to
        // a few; a grey picture must also stay grey, and column 200 of the ramp must read close to
        // grey 200.
        EXPECT_LE(colours.size(), 236u) << c.name;
        EXPECT_GT(colours.size(), 3u) << c.name;
        if (c.grey) {
            EXPECT_EQ(coloured, 0) << c.name;
            EXPECT_LE(Distance(decoded.At(200, 4), Rgb(200, 200, 200)), 8) << c.name;
        }
    }
}

TEST(JpegPicture, EmptyFileLoadsAndFailsOnceAtTheFirstDrawing)
{
    gfx::JpegPicture picture;
    // An empty file passes the load; the missing data is only found when the first drawing
    // decodes.
    ASSERT_TRUE(picture.Load({}).Ok());
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(picture.GetSize(), (gfx::Size{0, 0}));

    Bitmap target(8, 8, kUntouched);
    const auto first = picture.Draw(target.View(), target.View().Bounds(), {});
    ASSERT_FALSE(first.Ok());
    EXPECT_EQ(first.ErrorMessage(), JpegError(JERR_INPUT_EMPTY));
    EXPECT_TRUE(picture.Draw(target.View(), target.View().Bounds(), {}).Ok()) << "the error comes once";
    // 64 = 8 x 8: the failed drawing wrote no pixel.
    EXPECT_EQ(PixelsOf(target), std::vector<Pixel>(64, kUntouched));
}

TEST(JpegPicture, HeaderErrorsFailTheLoad)
{
    const std::vector<uint8_t> good = EncodeJpeg(Quadrants(), Scans::Baseline);
    const size_t sos = FindMarker(good, kSos);
    // The first length bytes of the good file.
    auto cut = [&](size_t length) { return std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(length)); };
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int code;
    };
    // Each damage is met while the header is read, so Load itself fails with libjpeg's code and
    // the picture stays empty: a bitmap and a lone 0xFF lack the start-of-image marker, two bytes
    // hold only that marker, and a cut at the scan marker leaves a frame without a scan.
    const Case cases[] = {
        {"a bitmap", gfx::EncodeBmp32(Quadrants().View()), JERR_NO_SOI},
        {"one byte", {0xFF}, JERR_NO_SOI},
        {"start-of-image marker only", cut(2), JERR_NO_IMAGE},
        {"cut in a table", cut(30), JERR_NO_IMAGE},
        {"cut before the scan", cut(sos), JERR_SOF_NO_SOS},
        {"cut in the scan header (the filler read as a component)", cut(sos + 6), JERR_BAD_COMPONENT_ID},
    };
    for (const Case& c : cases) {
        gfx::JpegPicture picture;
        const auto status = picture.Load(c.file);
        ASSERT_FALSE(status.Ok()) << c.name;
        EXPECT_EQ(status.ErrorMessage(), JpegError(c.code)) << c.name;
        EXPECT_TRUE(picture.Empty()) << c.name;
    }
}

TEST(JpegPicture, DataEndingEarlyGivesNoErrorAndAFullSizePicture)
{
    for (const Scans scans : {Scans::Baseline, Scans::Progressive}) {
        const std::vector<uint8_t> good = EncodeJpeg(Quadrants(), scans);
        const size_t sos = FindMarker(good, kSos);
        // Keeps the header and the first third of the scan data, which still holds the top rows.
        gfx::JpegPicture picture = LoadOrFail({good.begin(), good.begin() + ptrdiff_t(sos + (good.size() - sos) / 3)});
        Bitmap target(64, 48, kUntouched);
        const auto drawn = picture.Draw(target.View(), target.View().Bounds(), {});
        EXPECT_TRUE(drawn.Ok()) << drawn.ErrorMessage();
        EXPECT_EQ(picture.Shown().width, 64);
        EXPECT_EQ(picture.Shown().height, 48);
        EXPECT_LE(Distance(target.At(8, 4), kRed), 24) << "the part that arrived is shown";
    }
}

TEST(JpegPicture, ErrorAfterTheHeaderComesOnceAtTheFirstDrawingAndKeepsDecodedRows)
{
    // A quantisation table with the impossible index 5 after the last scan of a baseline picture: every row is
    // decoded before the decoder meets it.
    std::vector<uint8_t> baseline = EncodeJpeg(Quadrants(), Scans::Baseline);
    // A DQT segment: marker FF DB, then length 0x43 = 67, counting the two length bytes, the
    // precision-and-index byte 0x05 and the 64 one-byte entries the resize adds.
    std::vector<uint8_t> badTable = {0xFF, 0xDB, 0x00, 0x43, 0x05};
    badTable.resize(badTable.size() + 64, 1);
    // Inserted just before the end-of-image marker, after all the scan data.
    baseline.insert(baseline.begin() + ptrdiff_t(FindMarker(baseline, kEoi)), badTable.begin(), badTable.end());

    gfx::JpegPicture picture = LoadOrFail(baseline);
    Bitmap target(64, 48, kUntouched);
    const auto first = picture.Draw(target.View(), target.View().Bounds(), {});
    ASSERT_FALSE(first.Ok());
    EXPECT_EQ(first.ErrorMessage(), JpegError(JERR_DQT_INDEX));
    // A fresh target, so the pixels checked next come from the second drawing alone.
    target = Bitmap(64, 48, kUntouched);
    EXPECT_TRUE(picture.Draw(target.View(), target.View().Bounds(), {}).Ok()) << "the error comes once";
    EXPECT_FALSE(picture.Empty());
    EXPECT_LE(Distance(target.At(48, 36), kWhite), 24) << "rows decoded before the error are drawn";
}

TEST(JpegPicture, ErrorBeforeAnyRowLeavesNothingToDraw)
{
    // The second scan of a progressive picture names a component that does not exist; a progressive picture
    // reads all its scans before the first row comes out.
    std::vector<uint8_t> progressive = EncodeJpeg(Quadrants(), Scans::Progressive);
    // A scan header holds the marker, two length bytes and the component count first, so offset 5
    // is the first component's id; 0x7F is no id the frame declares.
    progressive[FindMarker(progressive, kSos, 1) + 5] = 0x7F;

    gfx::JpegPicture picture = LoadOrFail(progressive);
    Bitmap target(16, 16, kUntouched);
    const auto first = picture.Draw(target.View(), target.View().Bounds(), {});
    ASSERT_FALSE(first.Ok());
    EXPECT_EQ(first.ErrorMessage(), JpegError(JERR_BAD_COMPONENT_ID));
    EXPECT_TRUE(picture.Draw(target.View(), target.View().Bounds(), {}).Ok());
    EXPECT_TRUE(picture.Empty());
    // 256 = 16 x 16: the failed drawing wrote no pixel.
    EXPECT_EQ(PixelsOf(target), std::vector<Pixel>(256, kUntouched));
}

// The small picture with its frame header claiming another size: a decompression bomb when large.
std::vector<uint8_t> ClaimingSize(int width, int height, Scans scans = Scans::Progressive)
{
    std::vector<uint8_t> file = EncodeJpeg(Quadrants(), scans);
    const size_t sof = FindMarker(file, scans == Scans::Baseline ? 0xC0 : 0xC2); // marker, length, precision, size
    // From offset 5 the frame header holds height, then width, each a 16-bit big-endian number;
    // only these change, so the scan data still describes 64 x 48.
    file[sof + 5] = uint8_t(height >> 8);
    file[sof + 6] = uint8_t(height);
    file[sof + 7] = uint8_t(width >> 8);
    file[sof + 8] = uint8_t(width);
    return file;
}

// A progressive picture keeps all its coefficients while it decodes (2 bytes per sample; these are 4:2:0, so 3
// bytes per pixel), which the memory bound allows up to about 50 M pixels; a baseline picture needs none and is
// bounded by its pixel count. The file's own bytes count too.
TEST(JpegPicture, OversizedPicturesAreRefusedAtLoad)
{
    struct Case {
        int width;
        int height;
        Scans scans;
        std::string message;
    };
    // Baseline pictures are refused past 8192 x 8192 = 67108864 pixels: 8193 x 8192 and 32768 x
    // 2049 fail while 8192 x 8192 and 32768 x 2048 pass. Progressive ones fail at 8000 x 7500 and
    // pass at 8000 x 6000, and 32769 x 16 fails though 32768 x 16 passes. At 65535 libjpeg's own
    // dimension limit of 65500 is met first and its code comes back.
    const Case cases[] = {
        {16000, 16000, Scans::Progressive, "JPEG picture is too large: 16000 x 16000 pixels"},
        {65500, 65500, Scans::Progressive, "JPEG picture is too large: 65500 x 65500 pixels"},
        {32769, 16, Scans::Progressive, "JPEG picture is too large: 32769 x 16 pixels"},
        {8192, 8192, Scans::Progressive, "JPEG picture is too large: 8192 x 8192 pixels"},
        {8000, 7500, Scans::Progressive, "JPEG picture is too large: 8000 x 7500 pixels"},
        {8193, 8192, Scans::Baseline, "JPEG picture is too large: 8193 x 8192 pixels"},
        {32768, 2049, Scans::Baseline, "JPEG picture is too large: 32768 x 2049 pixels"},
        {65535, 16, Scans::Progressive, JpegError(JERR_IMAGE_TOO_BIG)},
    };
    for (const Case& c : cases) {
        gfx::JpegPicture picture;
        const auto status = picture.Load(ClaimingSize(c.width, c.height, c.scans));
        ASSERT_FALSE(status.Ok()) << c.message;
        EXPECT_EQ(status.ErrorMessage(), c.message);
        // A refused load leaves the size at 0 x 0.
        EXPECT_EQ(picture.GetSize(), (gfx::Size{0, 0})) << c.message;
    }
    struct Accepted {
        int width;
        int height;
        Scans scans;
    };
    for (const Accepted& c : {Accepted{8192, 8192, Scans::Baseline}, Accepted{32768, 2048, Scans::Baseline},
                              Accepted{8000, 6000, Scans::Progressive}, Accepted{32768, 16, Scans::Progressive}}) {
        gfx::JpegPicture picture;
        EXPECT_TRUE(picture.Load(ClaimingSize(c.width, c.height, c.scans)).Ok()) << c.width << " x " << c.height;
    }
    std::vector<uint8_t> padded = EncodeJpeg(Quadrants(), Scans::Baseline);
    padded.resize(gfx::kMaxJpegFileBytes + 1); // zeros after the end of the picture, which a decoder ignores
    gfx::JpegPicture picture;
    // The length alone is over the bound, so the load fails before any decoding.
    const auto status = picture.Load(std::move(padded));
    ASSERT_FALSE(status.Ok());
    EXPECT_EQ(status.ErrorMessage(), "JPEG file is too large");
}

TEST(JpegPicture, TooManyScansStopTheDecoder)
{
    // The limit of 100 scans is only met while decoding, so Load succeeds and the first drawing
    // fails.
    gfx::JpegPicture picture = LoadOrFail(EncodeJpeg(GreyRamp(), Scans::OneHundredTwentyEight, Colour::Grey));
    Bitmap target(4, 4, kUntouched);
    const auto first = picture.Draw(target.View(), target.View().Bounds(), {});
    ASSERT_FALSE(first.Ok());
    EXPECT_EQ(first.ErrorMessage(), "JPEG picture has more than 100 scans");
    // A progressive picture yields no row before its scans are read, so nothing was decoded.
    EXPECT_TRUE(picture.Empty());
}

// Print work stores ink: cyan, magenta, yellow and black. Adobe's tools store it inverted (255 is no ink) and say
// so with their marker; YCCK is such inverted ink, colour-transformed.
TEST(JpegPicture, InkTurnsIntoScreenColours)
{
    struct Case {
        const char* name;
        uint8_t c, m, y, k;
        Pixel expected;
    };
    const Case cases[] = {
        {"no ink", 0, 0, 0, 0, Rgb(255, 255, 255)},
        {"cyan", 255, 0, 0, 0, Rgb(0, 255, 255)},
        {"magenta", 0, 255, 0, 0, Rgb(255, 0, 255)},
        {"yellow", 0, 0, 255, 0, Rgb(255, 255, 0)},
        {"black", 0, 0, 0, 255, Rgb(0, 0, 0)},
        {"half black", 0, 0, 0, 128, Rgb(127, 127, 127)},
        {"cyan and magenta", 255, 255, 0, 0, Rgb(0, 0, 255)},
        {"magenta and yellow", 0, 255, 255, 0, Rgb(255, 0, 0)},
        {"light cyan over some black", 51, 0, 0, 102, Rgb(122, 153, 153)},
    };
    for (const Case& c : cases) {
        // The last argument says the ink is stored inverted; given 255 minus each value with it
        // set, the result must be the same. The cases fit red = (255 - c)(255 - k) / 255 and
        // likewise for the others: light cyan over black gives 204 * 153 / 255 = 122.4 for red,
        // shown as 122, and 255 * 153 / 255 = 153 for green and blue.
        EXPECT_EQ(gfx::CmykToPixel(c.c, c.m, c.y, c.k, false), c.expected) << c.name;
        EXPECT_EQ(gfx::CmykToPixel(uint8_t(255 - c.c), uint8_t(255 - c.m), uint8_t(255 - c.y), uint8_t(255 - c.k), true),
                  c.expected)
            << c.name << ", stored inverted";
    }
}

// Plain stores CMYK as given; AdobeInverted stores 255 minus each ink value with the marker; Ycck
// stores the same inverted ink converted to YCCK by the encoder.
enum class Ink { Plain, AdobeInverted, Ycck };

struct InkBlock {
    uint8_t c, m, y, k;
    Pixel screen;
};

// Four 16 x 16 blocks of flat ink side by side.
constexpr InkBlock kInkBlocks[] = {
    {255, 0, 0, 0, Rgb(0, 255, 255)},
    {0, 255, 255, 0, Rgb(255, 0, 0)},
    {0, 0, 255, 0, Rgb(255, 255, 0)},
    {0, 0, 0, 128, Rgb(127, 127, 127)},
};

std::vector<uint8_t> EncodeInk(Ink ink)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 64;
    cinfo.image_height = 16;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    if (ink == Ink::Ycck) {
        // The encoder converts the CMYK rows given to it into YCCK.
        jpeg_set_colorspace(&cinfo, JCS_YCCK);
    }
    cinfo.write_Adobe_marker = ink != Ink::Plain; // without it a decoder takes four components for plain CMYK
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // One row serves every scanline, since each block is flat from top to bottom.
    std::vector<JSAMPLE> row(64 * 4);
    for (int x = 0; x < 64; ++x) {
        const InkBlock& b = kInkBlocks[x / 16];
        const uint8_t values[] = {b.c, b.m, b.y, b.k};
        for (int i = 0; i < 4; ++i) {
            // Marked files hold inverted ink, 255 meaning none, so their rows store 255 minus each
            // value.
            row[size_t(x * 4 + i)] = ink == Ink::Plain ? values[i] : uint8_t(255 - values[i]);
        }
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> file(buffer, buffer + size);
    std::free(buffer);
    jpeg_destroy_compress(&cinfo);
    return file;
}

TEST(JpegPicture, PrintWorkPicturesShowTheirColours)
{
    struct Case {
        const char* name;
        Ink ink;
        gfx::JpegColour colour;
        int displayBitsPerPixel;
    };
    const Case cases[] = {
        {"plain CMYK", Ink::Plain, gfx::JpegColour::Cmyk, 32},
        {"inverted CMYK with Adobe's marker", Ink::AdobeInverted, gfx::JpegColour::Cmyk, 32},
        {"YCCK", Ink::Ycck, gfx::JpegColour::Ycck, 32},
        {"inverted CMYK on a palette display", Ink::AdobeInverted, gfx::JpegColour::Cmyk, 8},
    };
    for (const Case& c : cases) {
        gfx::JpegPicture picture = LoadOrFail(EncodeInk(c.ink));
        // The header must report the stored colour space and whether the marker was present.
        EXPECT_EQ(picture.Header().colour, c.colour) << c.name;
        EXPECT_EQ(picture.Header().adobe, c.ink != Ink::Plain) << c.name;
        Bitmap target(128, 32, kUntouched);
        const auto drawn = picture.Draw(target.View(), target.View().Bounds(), {c.displayBitsPerPixel});
        ASSERT_TRUE(drawn.Ok()) << c.name << ": " << drawn.ErrorMessage();
        for (int i = 0; i < 4; ++i) {
            // The centre of block i: the 64 x 16 picture is drawn at twice its size, so each block
            // spans 32 columns and row 16 is the middle.
            const Pixel p = target.At(i * 32 + 16, 16);
            EXPECT_LE(Distance(p, kInkBlocks[i].screen), 24) << c.name << ", block " << i << ": " << std::hex << p;
        }
    }
}

// The estimate behind the memory bound. A picture of several scans adds its coefficients exactly (2 bytes per
// sample of every component, in blocks padded to the sampling factors); the rest follows the target's size.
TEST(JpegPicture, DecodeCostCountsCoefficientsOfPicturesWithSeveralScans)
{
    using gfx::JpegSampling;
    struct Case {
        const char* name;
        int width, height, components;
        std::array<JpegSampling, 4> sampling;
        uint64_t coefficientBytes;
    };
    // Sampling of 1 x 1, used for every component except the luma of the subsampled cases.
    const JpegSampling one{1, 1};
    // 8000 x 6000 at 4:2:0 holds 8000 * 6000 luma samples and two 4000 * 3000 chroma planes at 2
    // bytes each: 96 M + 2 * 24 M = 144 M bytes. For 1001 x 999 the 16 x 16 MCU rounds both sides
    // up to 63 MCUs, so luma has 126 x 126 blocks and each chroma 63 x 63, each block 64 samples
    // of 2 bytes.
    const Case cases[] = {
        {"8000 x 6000, 4:2:0", 8000, 6000, 3, {JpegSampling{2, 2}, one, one, one}, 144000000},
        {"8000 x 6000, 4:4:4", 8000, 6000, 3, {one, one, one, one}, 288000000},
        {"8000 x 6000, 4:2:2", 8000, 6000, 3, {JpegSampling{2, 1}, one, one, one}, 192000000},
        {"8192 x 8192, grey", 8192, 8192, 1, {one, one, one, one}, 134217728},
        {"4000 x 3000, CMYK", 4000, 3000, 4, {one, one, one, one}, 96000000},
        {"1001 x 999, 4:2:0 padded to whole blocks", 1001, 999, 3, {JpegSampling{2, 2}, one, one, one},
         126 * 126 * 128 + 2 * 63 * 63 * 128},
    };
    for (const Case& c : cases) {
        gfx::JpegHeader header;
        header.width = c.width;
        header.height = c.height;
        header.components = c.components;
        header.sampling = c.sampling;
        // The colour follows the component count, so the header agrees with the sampling given.
        header.colour = c.components == 4 ? gfx::JpegColour::Cmyk : c.components == 1 ? gfx::JpegColour::Grey
                                                                                      : gfx::JpegColour::Colour;
        header.greyScale = c.components == 1;
        for (const gfx::Size target : {gfx::Size{557, 421}, gfx::Size{1910, 1013}}) {
            gfx::JpegHeader several = header;
            several.multipleScans = true;
            // single is the cost with one scan; the same header marked as several scans must cost
            // exactly the coefficient bytes more, at either target.
            const uint64_t single = gfx::JpegDecodeCost(header, 1000, target, gfx::JpegOutput::FullColour);
            EXPECT_EQ(gfx::JpegDecodeCost(several, 1000, target, gfx::JpegOutput::FullColour) - single,
                      c.coefficientBytes)
                << c.name;
            const uint64_t targetBytes = uint64_t(target.width) * uint64_t(target.height) * 4;
            EXPECT_GE(single, 1000 + targetBytes) << c.name << ": the file and the target bitmap";
            EXPECT_LE(single, 1000 + targetBytes + 8 * 1024 * 1024) << c.name << ": row buffers stay small";
        }
    }

    // Scaling: the target picks the scale, and a palette display adds the quantiser's buffer of the scaled size.
    gfx::JpegHeader photo;
    photo.width = 1920;
    photo.height = 1080;
    photo.components = 3;
    photo.sampling = {JpegSampling{2, 2}, one, one, one};
    struct Scaled {
        gfx::Size target;
        uint64_t scaledPixels;
    };
    // In each case the scaled size is the smallest of full, half, quarter and eighth size that
    // still covers the target: 557 x 421 takes half, 960 x 540, since a quarter, 480 x 270, is
    // narrower than 557; 200 x 100 takes an eighth, 240 x 135; 1014 x 713 is wider than half and
    // keeps full size. The palette output adds 3 bytes per scaled pixel.
    for (const Scaled& s : {Scaled{{557, 421}, 960 * 540}, Scaled{{200, 100}, 240 * 135}, Scaled{{1014, 713}, 1920 * 1080},
                            Scaled{{400, 270}, 480 * 270}}) {
        EXPECT_EQ(gfx::JpegDecodeCost(photo, 0, s.target, gfx::JpegOutput::Palette) -
                      gfx::JpegDecodeCost(photo, 0, s.target, gfx::JpegOutput::FullColour),
                  s.scaledPixels * 3)
            << s.target.width;
    }
}

// Decoding ahead of the first drawing must be invisible: a picture prepared for one size and display, then
// drawn, returns the same statuses and draws the same pixels as a picture that only ever drew, whatever the file
// and whether or not the first drawing is the one prepared for.
TEST(JpegPicture, PreparedPictureDrawsExactlyAsOneDrawnDirectly)
{
    const std::vector<uint8_t> baseline = EncodeJpeg(Quadrants(), Scans::Baseline);
    const size_t scan = FindMarker(baseline, kSos);
    // The damaged files of the tests above, so every outcome is compared: an error before any row,
    // an error after every row, a file cut in its scan, a load refused and a picture claiming far
    // more pixels than its data holds.
    std::vector<uint8_t> progressiveBadScan = EncodeJpeg(Quadrants(), Scans::Progressive);
    progressiveBadScan[FindMarker(progressiveBadScan, kSos, 1) + 5] = 0x7F;
    std::vector<uint8_t> badTableAfterRows = baseline;
    std::vector<uint8_t> badTable = {0xFF, 0xDB, 0x00, 0x43, 0x05};
    badTable.resize(badTable.size() + 64, 1);
    badTableAfterRows.insert(badTableAfterRows.begin() + ptrdiff_t(FindMarker(baseline, kEoi)), badTable.begin(),
                             badTable.end());
    struct File {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const File files[] = {
        {"baseline", baseline},
        {"progressive", EncodeJpeg(Quadrants(), Scans::Progressive)},
        {"grey-scale", EncodeJpeg(GreyRamp(), Scans::Baseline, Colour::Grey)},
        {"empty", {}},
        {"cut in the middle of the scan", {baseline.begin(), baseline.begin() + ptrdiff_t(scan + (baseline.size() - scan) / 2)}},
        {"error before any row", progressiveBadScan},
        {"error after every row", badTableAfterRows},
        {"not a JPEG", gfx::EncodeBmp32(Quadrants().View())},
        {"CMYK", EncodeInk(Ink::AdobeInverted)},
        {"bomb refused at load", ClaimingSize(16000, 16000)},
        {"claims 2000 x 1500 with almost no data", ClaimingSize(2000, 1500)},
    };
    // Every ahead picture is first prepared for 40 x 30 at 32 bits, whether or not the drawings
    // then use that size and display.
    const gfx::Size prepared{40, 30};
    const gfx::DrawContext preparedDisplay{32};
    struct Drawing {
        const char* name;
        gfx::Size size;
        int displayBitsPerPixel;
    };
    const Drawing drawings[] = {
        {"the prepared size", prepared, 32},
        {"another size", {100, 70}, 32},
        {"a palette display", prepared, 8},
        {"a 16-bit display", prepared, 16},
    };
    // The first drawing as the case says, then the same again, then a resized window. Ahead, each drawing that
    // would decode is prepared first, as the window does beside its drawing, and then only copies.
    auto drawSeries = [](gfx::JpegPicture& picture, const Drawing& d, bool ahead) {
        struct Result {
            bool ok;
            std::string message;
            std::vector<Pixel> pixels;
            bool empty;
            int denominator;
        };
        std::vector<Result> results;
        // Each series draws twice at the case's size, then at 70 x 52, so a repeated drawing and a
        // resize after it are compared too.
        for (const gfx::Size size : {d.size, d.size, gfx::Size{70, 52}}) {
            Bitmap target(size.width, size.height, kUntouched);
            const gfx::DrawContext display{d.displayBitsPerPixel};
            // The preparation runs only when NeedsDecode says the next drawing would decode, and
            // that drawing must then find nothing left to decode.
            if (ahead && picture.NeedsDecode(size, display)) {
                picture.Prepare(size, display);
                EXPECT_FALSE(picture.NeedsDecode(size, display)) << "still to decode after the preparation";
            }
            const auto status = picture.Draw(target.View(), target.View().Bounds(), display);
            EXPECT_FALSE(picture.NeedsDecode(size, display)) << "still to decode after the drawing";
            // Each drawing records its status, message, pixels, emptiness and scale denominator,
            // all of which must match the direct picture's series.
            results.push_back({status.Ok(), status.Ok() ? "" : status.ErrorMessage(), PixelsOf(target), picture.Empty(),
                               picture.LastScaleDenominator()});
        }
        return results;
    };
    for (const File& f : files) {
        for (const Drawing& d : drawings) {
            const std::string name = std::string(f.name) + ", drawn at " + d.name;
            gfx::JpegPicture direct;
            gfx::JpegPicture ahead;
            const auto directLoad = direct.Load(f.bytes);
            const auto aheadLoad = ahead.Load(f.bytes);
            // Both pictures must agree on the load; the preparation runs even when the load
            // failed.
            ASSERT_EQ(directLoad.Ok(), aheadLoad.Ok()) << name;
            ahead.Prepare(prepared, preparedDisplay);
            const auto expected = drawSeries(direct, d, false);
            const auto actual = drawSeries(ahead, d, true);
            for (size_t i = 0; i < expected.size(); ++i) {
                const std::string step = name + ", drawing " + std::to_string(i + 1);
                EXPECT_EQ(actual[i].ok, expected[i].ok) << step;
                EXPECT_EQ(actual[i].message, expected[i].message) << step;
                EXPECT_EQ(actual[i].empty, expected[i].empty) << step;
                EXPECT_EQ(actual[i].denominator, expected[i].denominator) << step;
                EXPECT_TRUE(actual[i].pixels == expected[i].pixels) << step << ": other pixels";
            }
        }
    }
}

// A preparation for a target too large to decode into fails, but the window is drawn at another size: that
// first drawing decodes and shows the picture as if nothing had been prepared.
TEST(JpegPicture, PreparationRefusedForItsSizeLeavesThePictureToTheFirstDrawing)
{
    const std::vector<uint8_t> file = ClaimingSize(2000, 1500);
    gfx::JpegPicture direct = LoadOrFail(file);
    gfx::JpegPicture ahead = LoadOrFail(file);
    // The claimed 2000 x 1500 loads, but an 8000 x 6000 target is refused when preparing; its
    // status is not checked here, only that the drawings that follow match.
    ahead.Prepare({8000, 6000}, {});
    for (const gfx::Size size : {gfx::Size{40, 30}, gfx::Size{70, 52}}) {
        const std::string name = std::to_string(size.width) + " x " + std::to_string(size.height);
        Bitmap expected(size.width, size.height, kUntouched);
        Bitmap actual(size.width, size.height, kUntouched);
        const auto directStatus = direct.Draw(expected.View(), expected.View().Bounds(), {});
        const auto aheadStatus = ahead.Draw(actual.View(), actual.View().Bounds(), {});
        EXPECT_TRUE(directStatus.Ok()) << name;
        EXPECT_TRUE(aheadStatus.Ok()) << name << ": " << (aheadStatus.Ok() ? "" : aheadStatus.ErrorMessage());
        EXPECT_FALSE(ahead.Empty()) << name;
        EXPECT_TRUE(PixelsOf(actual) == PixelsOf(expected)) << name;
    }
}

// A preparation asked to stop (the program ends, or the picture is no longer wanted) stops at the first time
// it asks, before the first row or in the middle of the decoding, and leaves the picture exactly as loaded: the
// first drawing then decodes and reports as if nothing had been prepared.
TEST(JpegPicture, StoppedPreparationStopsAtOnceAndLeavesThePictureAsLoaded)
{
    struct File {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> progressiveBadScan = EncodeJpeg(Quadrants(), Scans::Progressive);
    progressiveBadScan[FindMarker(progressiveBadScan, kSos, 1) + 5] = 0x7F;
    const File files[] = {
        {"baseline", EncodeJpeg(Quadrants(), Scans::Baseline)},
        {"progressive", EncodeJpeg(Quadrants(), Scans::Progressive)},
        {"128 scans, grey", EncodeJpeg(GreyRamp(), Scans::OneHundredTwentyEight, Colour::Grey)},
        {"error before any row", progressiveBadScan},
    };
    const gfx::Size size{40, 30};
    // The question on which the request says stop: the first (before any work), the second, a later one (the
    // damaged file fails at its fifth).
    for (const File& f : files) {
        for (const int stopAt : {1, 2, 4}) {
            const std::string name = std::string(f.name) + ", stopped at question " + std::to_string(stopAt);
            gfx::JpegPicture direct;
            gfx::JpegPicture ahead;
            ASSERT_TRUE(direct.Load(f.bytes).Ok()) << name;
            ASSERT_TRUE(ahead.Load(f.bytes).Ok()) << name;
            int asked = 0;
            // The callback is the question: it counts each call and answers stop once the count
            // reaches stopAt, so asked equals stopAt only when the preparation stops at once and
            // asks no more.
            ahead.Prepare(size, {}, [&] { return ++asked >= stopAt; });
            EXPECT_EQ(asked, stopAt) << name << ": not stopped when asked, or asked again after it said stop";
            EXPECT_EQ(ahead.LastScaleDenominator(), 0) << name << ": a decoding remains";
            // Two drawings each, so the error a first drawing reports and the quiet drawing after
            // it must both match.
            for (int drawing = 1; drawing <= 2; ++drawing) {
                const std::string step = name + ", drawing " + std::to_string(drawing);
                Bitmap expected(size.width, size.height, kUntouched);
                Bitmap actual(size.width, size.height, kUntouched);
                const auto directStatus = direct.Draw(expected.View(), expected.View().Bounds(), {});
                const auto aheadStatus = ahead.Draw(actual.View(), actual.View().Bounds(), {});
                EXPECT_EQ(aheadStatus.Ok(), directStatus.Ok()) << step;
                EXPECT_EQ(aheadStatus.Ok() ? "" : aheadStatus.ErrorMessage(),
                          directStatus.Ok() ? "" : directStatus.ErrorMessage())
                    << step;
                EXPECT_EQ(ahead.Empty(), direct.Empty()) << step;
                EXPECT_TRUE(PixelsOf(actual) == PixelsOf(expected)) << step << ": other pixels";
            }
            // Stopped again ahead of a new size: that drawing draws as without the preparation.
            const gfx::Size larger{70, 52};
            asked = 0;
            // Stopped again, now ahead of 70 x 52, after the picture has already been drawn at 40
            // x 30.
            ahead.Prepare(larger, {}, [&] { return ++asked >= stopAt; });
            Bitmap expected(larger.width, larger.height, kUntouched);
            Bitmap actual(larger.width, larger.height, kUntouched);
            EXPECT_EQ(ahead.Draw(actual.View(), actual.View().Bounds(), {}).Ok(),
                      direct.Draw(expected.View(), expected.View().Bounds(), {}).Ok())
                << name << ", new size";
            EXPECT_TRUE(PixelsOf(actual) == PixelsOf(expected)) << name << ", new size: other pixels";
        }
    }
}

// A file served a few bytes at a time, as a slow medium might: it can fail from an offset on, say that it has
// been written to since it was opened, and counts its reads and rests.
class ScriptedSource final : public gfx::ByteSource {
public:
    // piece is the most bytes one read returns, so a reader must keep asking until it has what it
    // needs.
    ScriptedSource(std::vector<uint8_t> bytes, size_t piece) : m_bytes(std::move(bytes)), m_piece(piece) {}
    uint64_t Size() const override { return m_bytes.size(); }
    core::Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> into) const override
    {
        ++reads;
        // A read at or past failFrom fails with the source's own message.
        if (offset >= failFrom) {
            return core::Error{"Cannot read file wall.jpg: the medium is gone"};
        }
        // The smallest of the piece limit, the space given, the file end and failFrom: with piece
        // 7, offset 100, ample space and failFrom 103, three bytes come back and the next read
        // fails.
        const uint64_t end = std::min<uint64_t>({offset + m_piece, offset + into.size(), m_bytes.size(), failFrom});
        std::copy(m_bytes.begin() + ptrdiff_t(offset), m_bytes.begin() + ptrdiff_t(end), into.begin());
        return size_t(end - offset);
    }
    // Setting changed makes the file count as written to since it was opened.
    bool Unchanged() const override { return !changed; }
    void Rest() const override { ++rests; }

    // UINT64_MAX means no read fails.
    uint64_t failFrom = UINT64_MAX;
    bool changed = false;
    // mutable because ReadAt and Rest are const yet count their calls.
    mutable int reads = 0;
    mutable int rests = 0;

private:
    std::vector<uint8_t> m_bytes;
    size_t m_piece;
};

// The same picture with a 100 KB application marker before its frame, which the decoder skips unread.
std::vector<uint8_t> WithLargeMarker(std::vector<uint8_t> file)
{
    // Two application segments, FF E5 and FF E6, each declaring 50000 bytes; the declared length
    // counts its own two bytes, so 49998 filler bytes follow each.
    std::vector<uint8_t> marker = {0xFF, 0xE5};
    const size_t length = 50000;
    for (int i = 0; i < 2; ++i) {
        marker.push_back(uint8_t(length >> 8));
        marker.push_back(uint8_t(length & 0xFF));
        marker.resize(marker.size() + length - 2, uint8_t(0x5A));
        if (i == 0) {
            marker.push_back(0xFF);
            marker.push_back(0xE6);
        }
    }
    // Inserted right after the two-byte start-of-image marker, ahead of every table and the frame.
    file.insert(file.begin() + 2, marker.begin(), marker.end());
    return file;
}

TEST(JpegSource, PiecesOfAnySizeDecodeAsTheWholeFileInMemory)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    const Case cases[] = {
        {"baseline", EncodeJpeg(Quadrants(), Scans::Baseline)},
        {"progressive", EncodeJpeg(Quadrants(), Scans::Progressive)},
        {"grey", EncodeJpeg(GreyRamp(), Scans::Baseline, Colour::Grey)},
        {"large marker skipped", WithLargeMarker(EncodeJpeg(Quadrants(), Scans::Progressive))},
    };
    for (const Case& c : cases) {
        gfx::JpegPicture whole = LoadOrFail(c.file);
        Bitmap expected(40, 30, kUntouched);
        ASSERT_TRUE(whole.Draw(expected.View(), expected.View().Bounds(), {}).Ok()) << c.name;
        // From one byte per read up to the whole file at once; each must draw pixel for pixel as
        // the picture loaded from memory does.
        for (const size_t piece : {size_t(1), size_t(7), size_t(4096), c.file.size()}) {
            const auto source = std::make_shared<ScriptedSource>(c.file, piece);
            gfx::JpegPicture picture;
            const auto opened = picture.Open(source);
            ASSERT_TRUE(opened.Ok()) << c.name << ", pieces of " << piece << ": " << opened.ErrorMessage();
            Bitmap actual(40, 30, kUntouched);
            const auto drawn = picture.Draw(actual.View(), actual.View().Bounds(), {});
            ASSERT_TRUE(drawn.Ok()) << c.name << ", pieces of " << piece << ": " << drawn.ErrorMessage();
            EXPECT_TRUE(PixelsOf(actual) == PixelsOf(expected)) << c.name << ", pieces of " << piece;
            // 4800 = 40 x 30 x 4: only the shown bitmap is held, none of the file's bytes.
            EXPECT_EQ(picture.HeldBytes(), 40u * 30u * 4u) << c.name << ": the file is not held";
        }
    }
}

TEST(JpegSource, AFailedReadIsTheLoadsErrorInTheHeaderAndTheFirstDrawingsAfterIt)
{
    const std::vector<uint8_t> file = EncodeJpeg(Quadrants(), Scans::Baseline);
    const std::string gone = "Cannot read file wall.jpg: the medium is gone";
    const size_t sos = FindMarker(file, kSos);

    auto early = std::make_shared<ScriptedSource>(file, 64);
    // Failing from byte 10 cuts off the header, so Open itself fails with the source's message.
    early->failFrom = 10;
    gfx::JpegPicture refused;
    const auto opened = refused.Open(early);
    ASSERT_FALSE(opened.Ok());
    EXPECT_EQ(opened.ErrorMessage(), gone);

    auto late = std::make_shared<ScriptedSource>(file, 64);
    // Failing halfway through the scan data lets Open read the whole header; the failure comes at
    // the first drawing, once, and rows decoded before it, the red top left among them, are drawn.
    late->failFrom = sos + (file.size() - sos) / 2;
    gfx::JpegPicture picture;
    ASSERT_TRUE(picture.Open(late).Ok());
    Bitmap target(64, 48, kUntouched);
    const auto first = picture.Draw(target.View(), target.View().Bounds(), {});
    ASSERT_FALSE(first.Ok());
    EXPECT_EQ(first.ErrorMessage(), gone);
    EXPECT_TRUE(picture.Draw(target.View(), target.View().Bounds(), {}).Ok()) << "the error comes once";
    EXPECT_LE(Distance(target.At(8, 4), kRed), 24) << "rows decoded before the failure are drawn";
}

TEST(JpegSource, IsLetGoAfterEachDecodingAndNotReadAgainOnceChanged)
{
    const auto source = std::make_shared<ScriptedSource>(EncodeJpeg(Quadrants(), Scans::Baseline), 4096);
    gfx::JpegPicture picture;
    ASSERT_TRUE(picture.Open(source).Ok());
    EXPECT_EQ(source->rests, 0) << "kept from the load to the first decoding";
    Bitmap small(32, 24, kUntouched);
    ASSERT_TRUE(picture.Draw(small.View(), small.View().Bounds(), {}).Ok());
    // The first decoding ends by letting the source rest.
    EXPECT_EQ(source->rests, 1);

    // A new size: decoded again from the source, which is let go again.
    Bitmap large(64, 48, kUntouched);
    const int readsBefore = source->reads;
    ASSERT_TRUE(picture.Draw(large.View(), large.View().Bounds(), {}).Ok());
    // A new size decodes again, reading the source anew.
    EXPECT_GT(source->reads, readsBefore);
    EXPECT_EQ(source->rests, 2);

    // Written to since: the picture as last decoded is stretched to the next size, and nothing is read.
    source->changed = true;
    const int readsWhenChanged = source->reads;
    Bitmap wide(128, 96, kUntouched);
    const auto drawn = picture.Draw(wide.View(), wide.View().Bounds(), {});
    ASSERT_TRUE(drawn.Ok()) << drawn.ErrorMessage();
    EXPECT_EQ(source->reads, readsWhenChanged);
    ASSERT_EQ(picture.Shown().width, 128);
    ASSERT_EQ(picture.Shown().height, 96);
    EXPECT_LE(Distance(wide.At(20, 20), kRed), 24);
    EXPECT_LE(Distance(wide.At(100, 20), kGreen), 24);
    EXPECT_LE(Distance(wide.At(20, 80), kBlue), 24);
    EXPECT_LE(Distance(wide.At(100, 80), kWhite), 24);
    source->changed = false;
    // Clearing changed does not make the picture read again: the drawing at 64 x 48 is served
    // without any read.
    ASSERT_TRUE(picture.Draw(large.View(), large.View().Bounds(), {}).Ok());
    EXPECT_EQ(source->reads, readsWhenChanged) << "once changed, never read again";
}

TEST(JpegPicture, RegisteredAsJpegAndJpg)
{
    gfx::PictureFormats formats;
    gfx::RegisterJpegFormat(formats);
    // Lookup goes by the file name's extension; both spellings must give a JpegPicture.
    for (const wchar_t* name : {L"wall.jpg", L"wall.jpeg"}) {
        auto picture = formats.CreateFor(name);
        ASSERT_TRUE(picture.Ok());
        EXPECT_NE(dynamic_cast<gfx::JpegPicture*>(picture.Value().get()), nullptr);
    }
}

} // namespace
