// The streaming area scaler against the exact area average worked out in double precision, for shrinking,
// enlarging and uneven sizes, and fed row by row as a decoder delivers them.
#include "gfx/RowScaler.h"
#include "PixelsOf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using gfx::Bitmap;
using gfx::Pixel;

// Hard edges, a one-pixel checkerboard and full-range ramps: every weight shows in the result.
Pixel SourcePixel(int x, int y)
{
    const bool checker = ((x ^ y) & 1) != 0;
    return gfx::Rgb(uint8_t(x * 37 + y * 11), checker ? 255 : 0, (x / 3 + y / 5) % 2 != 0 ? 250 : 3);
}

// Target pixel x covers source [x * sw / tw, (x + 1) * sw / tw), partly covered pixels by their share.
double ExactChannel(const Bitmap& source, int tw, int th, int x, int y, int shift)
{
    const double sx = double(source.Width()) / tw;
    const double sy = double(source.Height()) / th;
    double sum = 0;
    for (int j = int(std::floor(y * sy)); j < source.Height() && j < (y + 1) * sy; ++j) {
        const double wy = std::min((y + 1) * sy, j + 1.0) - std::max(y * sy, double(j));
        for (int i = int(std::floor(x * sx)); i < source.Width() && i < (x + 1) * sx; ++i) {
            const double wx = std::min((x + 1) * sx, i + 1.0) - std::max(x * sx, double(i));
            sum += wx * wy * ((source.At(i, j) >> shift) & 0xFF);
        }
    }
    return sum / (sx * sy);
}

TEST(RowScaler, AreaAverageIsWithinALevelOfTheExactAverage)
{
    struct Case {
        gfx::Size source;
        gfx::Size target;
    };
    const Case cases[] = {
        {{960, 540}, {557, 421}}, // the launcher's picture decoded at 1/2, into its client area
        {{1000, 750}, {557, 421}},
        {{64, 48}, {557, 421}},   // enlarged
        {{7, 5}, {3, 2}},         // uneven widths, an odd target width
        {{3, 2}, {7, 5}},
        {{1001, 3}, {17, 1}},     // many taps per target pixel
        {{5, 9}, {5, 9}},         // the same size
        {{1, 1}, {3, 3}},
        {{9, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        Bitmap source(c.source.width, c.source.height);
        for (int y = 0; y < c.source.height; ++y) {
            for (int x = 0; x < c.source.width; ++x) {
                source.At(x, y) = SourcePixel(x, y);
            }
        }
        Bitmap target(c.target.width, c.target.height, 0x12345678);
        gfx::RowScaler scaler(c.source, target.View(), gfx::ScaleFilter::Area);
        for (int y = 0; y < c.source.height; ++y) {
            scaler.AddRow(source.View().Row(y));
        }
        EXPECT_EQ(scaler.RowsEmitted(), c.target.height);
        double worst = 0;
        double total = 0;
        int opaque = 0;
        for (int y = 0; y < c.target.height; ++y) {
            for (int x = 0; x < c.target.width; ++x) {
                opaque += (target.At(x, y) >> 24) == 0xFF;
                for (const int shift : {0, 8, 16}) {
                    const double error = ((target.At(x, y) >> shift) & 0xFF) -
                                         ExactChannel(source, c.target.width, c.target.height, x, y, shift);
                    worst = std::max(worst, std::abs(error));
                    total += error;
                }
            }
        }
        const int pixels = c.target.width * c.target.height;
        const auto name = std::to_string(c.source.width) + "x" + std::to_string(c.source.height) + " to " +
                          std::to_string(c.target.width) + "x" + std::to_string(c.target.height);
        EXPECT_LT(worst, 1.0) << name << ": rounded to the nearest level, give or take its fixed-point error";
        if (pixels >= 1000) { // enough pixels for the rounding of each to average out
            EXPECT_LT(std::abs(total / (pixels * 3)), 0.05) << name << ": no bias up or down";
        }
        EXPECT_EQ(opaque, pixels) << name;
    }
}

TEST(RowScaler, PlainColourStaysExactlyThatColour)
{
    for (const Pixel colour : {gfx::Rgb(0, 0, 0), gfx::Rgb(255, 255, 255), gfx::Rgb(1, 128, 254)}) {
        Bitmap source(960, 540, colour);
        Bitmap target(557, 421);
        gfx::RowScaler scaler({960, 540}, target.View(), gfx::ScaleFilter::Area);
        for (int y = 0; y < 540; ++y) {
            scaler.AddRow(source.View().Row(y));
        }
        EXPECT_EQ(PixelsOf(target), std::vector<Pixel>(size_t(557) * 421, colour)) << std::hex << colour;
    }
}

// Rows stop coming (the decoder failed): the target rows already covered are written, the rest keep what they
// held.
TEST(RowScaler, RowsNotReachedKeepTheirPixels)
{
    constexpr Pixel kUntouched = 0x00ABCDEF;
    Bitmap source(40, 30, gfx::Rgb(10, 20, 30));
    Bitmap target(20, 10, kUntouched);
    gfx::RowScaler scaler({40, 30}, target.View(), gfx::ScaleFilter::Area);
    for (int y = 0; y < 10; ++y) {
        scaler.AddRow(source.View().Row(y));
    }
    EXPECT_EQ(scaler.RowsEmitted(), 3);
    EXPECT_EQ(target.At(19, 2), gfx::Rgb(10, 20, 30));
    EXPECT_EQ(target.At(0, 3), kUntouched);
    EXPECT_EQ(target.At(19, 9), kUntouched);
}

} // namespace
