// How faithful the shown background is: for a photo-like and a sharp synthetic picture at several picture and
// window sizes (the maximised window's included), the picture as drawn is compared with a high-quality
// reference, the full-size decode (floating-point transform) shrunk by exact area averaging in floating point.
// The drawing at a reduced DCT scale must come at least as close to it as drawing the full-size decode with
// dropped and repeated pixels did.
#include "gfx/Draw.h"
#include "gfx/JpegPicture.h"
#include "PixelsOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

using gfx::Bitmap;
using gfx::Pixel;

enum class Kind { Photo, Sharp };

// Smooth interfering waves with fine noise on top, as in a photograph.
Pixel PhotoPixel(int x, int y)
{
    uint8_t channels[3];
    for (int c = 0; c < 3; ++c) {
        const double smooth = std::sin(x * (0.011 + 0.003 * c)) + std::sin(y * (0.017 - 0.004 * c)) +
                              std::sin((x + y) * 0.007 + c);
        const double detail = ((x * 7919 + y * 104729 + c * 31) % 61) / 61.0 - 0.5;
        channels[c] = uint8_t(std::clamp(128 + 40 * smooth + 24 * detail, 0.0, 255.0));
    }
    return gfx::Rgb(channels[0], channels[1], channels[2]);
}

// One-pixel lines, a fine checkerboard and hard-edged blocks: everything that aliases when pixels are dropped.
Pixel SharpPixel(int x, int y)
{
    if (x % 7 == 0 || y % 11 == 0) {
        return gfx::Rgb(20, 20, 20);
    }
    if ((x / 64 + y / 64) % 3 == 0) {
        return ((x ^ y) & 1) != 0 ? gfx::Rgb(250, 250, 250) : gfx::Rgb(30, 60, 200);
    }
    return (x / 40) % 2 == 0 ? gfx::Rgb(230, 200, 40) : gfx::Rgb(200, 30, 40);
}

std::vector<uint8_t> Encode(Kind kind, int width, int height)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            const Pixel p = kind == Kind::Photo ? PhotoPixel(x, y) : SharpPixel(x, y);
            row[size_t(x) * 3] = gfx::RedOf(p);
            row[size_t(x) * 3 + 1] = gfx::GreenOf(p);
            row[size_t(x) * 3 + 2] = gfx::BlueOf(p);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> file(buffer, buffer + size);
    std::free(buffer);
    jpeg_destroy_compress(&cinfo);
    return file;
}

// The whole picture at full size with the floating-point transform, as the launcher used to decode it.
Bitmap DecodeFull(const std::vector<uint8_t>& file)
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    Bitmap full(int(cinfo.output_width), int(cinfo.output_height));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(full.View().Row(int(cinfo.output_scanline)));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return full;
}

// Exact area averaging in double precision: target pixel x covers source [x * sw / tw, (x + 1) * sw / tw).
std::vector<double> AreaAverage(const Bitmap& source, int width, int height)
{
    const double sx = double(source.Width()) / width;
    const double sy = double(source.Height()) / height;
    auto weights = [](double from, double to, int limit) {
        std::vector<std::pair<int, double>> w;
        for (int i = int(std::floor(from)); i < std::min(limit, int(std::ceil(to))); ++i) {
            const double covered = std::min(to, i + 1.0) - std::max(from, double(i));
            if (covered > 0) {
                w.emplace_back(i, covered);
            }
        }
        return w;
    };
    std::vector<std::vector<std::pair<int, double>>> columns;
    for (int x = 0; x < width; ++x) {
        columns.push_back(weights(x * sx, (x + 1) * sx, source.Width()));
    }
    std::vector<double> out(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        const auto rows = weights(y * sy, (y + 1) * sy, source.Height());
        for (int x = 0; x < width; ++x) {
            double sum[3] = {};
            double total = 0;
            for (const auto& [sy0, wy] : rows) {
                for (const auto& [sx0, wx] : columns[size_t(x)]) {
                    const Pixel p = source.At(sx0, sy0);
                    sum[0] += wx * wy * gfx::RedOf(p);
                    sum[1] += wx * wy * gfx::GreenOf(p);
                    sum[2] += wx * wy * gfx::BlueOf(p);
                    total += wx * wy;
                }
            }
            for (int c = 0; c < 3; ++c) {
                out[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)] = sum[c] / total;
            }
        }
    }
    return out;
}

double MeanError(gfx::ConstBitmapView shown, const std::vector<double>& reference)
{
    double sum = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const Pixel p = shown.At(x, y);
            const double* r = &reference[(size_t(y) * size_t(shown.width) + size_t(x)) * 3];
            sum += std::abs(gfx::RedOf(p) - r[0]) + std::abs(gfx::GreenOf(p) - r[1]) + std::abs(gfx::BlueOf(p) - r[2]);
        }
    }
    return sum / (double(shown.width) * shown.height * 3);
}

struct QualityCase {
    const char* name;
    Kind kind;
    gfx::Size picture;
    gfx::Size client;
    int denominator; // the DCT scale 1/n that covers the client
};

// 557 x 421 is the launcher's client area; 1014 x 713 its maximised client on a 1024 x 768 desktop, 1910 x 1013 on
// a 1920 x 1080 one.
const QualityCase kCases[] = {
    {"photo 4480x3400 to 557x421", Kind::Photo, {4480, 3400}, {557, 421}, 8},
    {"sharp 1600x1200 to 200x150", Kind::Sharp, {1600, 1200}, {200, 150}, 8},
    {"photo 2400x1800 to 557x421", Kind::Photo, {2400, 1800}, {557, 421}, 4},
    {"sharp 2400x1800 to 557x421", Kind::Sharp, {2400, 1800}, {557, 421}, 4},
    {"photo 1920x1080 to 557x421", Kind::Photo, {1920, 1080}, {557, 421}, 2},
    {"sharp 1920x1080 to 557x421", Kind::Sharp, {1920, 1080}, {557, 421}, 2},
    {"photo 2400x1800 to maximised 1014x713", Kind::Photo, {2400, 1800}, {1014, 713}, 2},
    {"sharp 2400x1800 to maximised 1014x713", Kind::Sharp, {2400, 1800}, {1014, 713}, 2},
    {"sharp 2400x1800 to maximised 1910x1013", Kind::Sharp, {2400, 1800}, {1910, 1013}, 1},
    {"photo 1920x1080 to maximised 1014x713", Kind::Photo, {1920, 1080}, {1014, 713}, 1},
    {"sharp 1920x1080 to maximised 1014x713", Kind::Sharp, {1920, 1080}, {1014, 713}, 1},
    {"photo 640x480 to 557x421", Kind::Photo, {640, 480}, {557, 421}, 1},
    {"sharp 320x240 to 557x421", Kind::Sharp, {320, 240}, {557, 421}, 1},
};

TEST(JpegQuality, ShownPictureIsAtLeastAsCloseToTheReferenceAsTheFullDecodeWithDroppedPixels)
{
    std::printf("%-42s %5s %12s %12s\n", "picture to client", "scale", "error before", "error now");
    struct Made {
        Kind kind;
        gfx::Size size;
        std::vector<uint8_t> file;
        Bitmap full;
    };
    std::vector<Made> made; // each picture is made and decoded once
    for (const QualityCase& c : kCases) {
        auto found = std::find_if(made.begin(), made.end(),
                                  [&](const Made& m) { return m.kind == c.kind && m.size == c.picture; });
        if (found == made.end()) {
            std::vector<uint8_t> encoded = Encode(c.kind, c.picture.width, c.picture.height);
            Bitmap decoded = DecodeFull(encoded);
            made.push_back({c.kind, c.picture, std::move(encoded), std::move(decoded)});
            found = made.end() - 1;
        }
        const std::vector<uint8_t>& file = found->file;
        const Bitmap& full = found->full;
        const std::vector<double> reference = AreaAverage(full, c.client.width, c.client.height);

        Bitmap before(c.client.width, c.client.height);
        gfx::StretchNearest(before.View(), before.View().Bounds(), full.View(), full.View().Bounds());

        gfx::JpegPicture picture;
        ASSERT_TRUE(picture.Load(file).Ok()) << c.name;
        Bitmap now(c.client.width, c.client.height);
        ASSERT_TRUE(picture.Draw(now.View(), now.View().Bounds(), {}).Ok()) << c.name;
        EXPECT_EQ(picture.LastScaleDenominator(), c.denominator) << c.name;
        EXPECT_EQ(gfx::JpegScaleDenominator(c.picture, c.client), c.denominator) << c.name;

        const double errorBefore = MeanError(before.View(), reference);
        const double errorNow = MeanError(now.View(), reference);
        std::printf("%-42s  1/%d %12.3f %12.3f\n", c.name, c.denominator, errorBefore, errorNow);
        EXPECT_LE(errorNow, errorBefore) << c.name;
    }
}

// The window grows (maximise) and shrinks back: each size is decoded again from the bytes kept, at the scale that
// covers it, and equals a fresh picture drawn at that size.
TEST(JpegQuality, AnotherTargetSizeDecodesAgainAtItsOwnScale)
{
    const std::vector<uint8_t> file = Encode(Kind::Photo, 2400, 1800);
    gfx::JpegPicture picture;
    ASSERT_TRUE(picture.Load(file).Ok());
    struct Step {
        gfx::Size client;
        int denominator;
    };
    for (const Step& step : {Step{{557, 421}, 4}, Step{{1014, 713}, 2}, Step{{557, 421}, 4}, Step{{2000, 1700}, 1}}) {
        Bitmap target(step.client.width, step.client.height);
        ASSERT_TRUE(picture.Draw(target.View(), target.View().Bounds(), {}).Ok());
        EXPECT_EQ(picture.LastScaleDenominator(), step.denominator) << step.client.width;
        gfx::JpegPicture fresh;
        ASSERT_TRUE(fresh.Load(file).Ok());
        Bitmap expected(step.client.width, step.client.height);
        ASSERT_TRUE(fresh.Draw(expected.View(), expected.View().Bounds(), {}).Ok());
        EXPECT_TRUE(PixelsOf(target) == PixelsOf(expected)) << step.client.width << " x " << step.client.height;
        EXPECT_EQ(picture.HeldBytes(), file.size() + uint64_t(step.client.width) * step.client.height * 4)
            << "only the file and one bitmap of the window's size are kept";
    }
}

} // namespace
