// Fill, blit, tile and nearest-neighbour stretch: placement, clipping and never writing outside the target.
#include "gfx/Draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using gfx::Bitmap;
using gfx::Pixel;
using gfx::Point;
using gfx::Rect;

// Pictures are written as rows of letters: each letter is one distinct colour, '.' is the untouched
// background, so a misplaced copy shows as a wrong letter.
constexpr Pixel kBackground = 0xFF000000u;

// Every letter but '.' becomes a colour whose red channel holds the letter's byte and whose other
// two channels are 0x40 and 0x80, so LetterOf can read the letter back; '.' maps to the background
// itself.
Pixel Letter(char c) { return c == '.' ? kBackground : gfx::Rgb(uint8_t(c), 0x40, 0x80); }

// Reverses Letter: the background reads as '.', a pixel whose low 16 bits are 0x4080 reads as its
// red channel, and any pixel no letter could have made reads as '?'.
char LetterOf(Pixel p) { return p == kBackground ? '.' : (p & 0xFFFF) == 0x4080 ? char(gfx::RedOf(p)) : '?'; }

Bitmap FromRows(std::initializer_list<std::string> rows)
{
    // The width comes from the first row, so every row is expected to be as long as the first.
    Bitmap bitmap(int(rows.begin()->size()), int(rows.size()));
    int y = 0;
    for (const std::string& row : rows) {
        for (int x = 0; x < int(row.size()); ++x) {
            bitmap.At(x, y) = Letter(row[size_t(x)]);
        }
        ++y;
    }
    return bitmap;
}

// One text line per pixel row, each ended by '\n', so a whole picture compares as a single string
// and a failed expectation prints it in full.
std::string Rows(gfx::ConstBitmapView view)
{
    std::string text;
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            text += LetterOf(view.At(x, y));
        }
        text += '\n';
    }
    return text;
}

// A target inside a larger buffer whose border is a sentinel colour: any write outside the target shows there.
class GuardedTarget {
public:
    // Width of the sentinel border on every side of the target; a write that strays up to three
    // pixels past an edge lands in it.
    static constexpr int kGuard = 3;
    // Its low 16 bits are not 0x4080 and it differs from the background, so any letter or
    // background written into the guard is counted.
    static constexpr Pixel kSentinel = 0x12345678u;

    // The buffer is the target plus kGuard on each side, all sentinel at first; only the inner
    // view is then filled with the background, so untouched target pixels read as '.' while the
    // border keeps the sentinel.
    GuardedTarget(int width, int height) : m_buffer(width + 2 * kGuard, height + 2 * kGuard, kSentinel)
    {
        gfx::Fill(View(), View().Bounds(), kBackground);
    }
    gfx::BitmapView View()
    {
        gfx::BitmapView all = m_buffer.View();
        // Starts kGuard pixels in from the buffer's corner and keeps the whole buffer's stride, so
        // each row of the view steps over the guard columns and a write just past the view's edges
        // lands in guard pixels.
        return {&all.At(kGuard, kGuard), all.width - 2 * kGuard, all.height - 2 * kGuard, all.stride};
    }
    int GuardPixelsChanged() const
    {
        int changed = 0;
        for (int y = 0; y < m_buffer.Height(); ++y) {
            for (int x = 0; x < m_buffer.Width(); ++x) {
                // A pixel is guard when it lies in the kGuard-wide band on any side; each such
                // pixel that no longer holds the sentinel adds one.
                const bool inside = x >= kGuard && y >= kGuard && x < m_buffer.Width() - kGuard &&
                                    y < m_buffer.Height() - kGuard;
                changed += !inside && m_buffer.At(x, y) != kSentinel;
            }
        }
        return changed;
    }

private:
    Bitmap m_buffer;
};

const Bitmap& Source()
{
    // Built once and shared by the cases: a 3 x 2 picture, ABC over DEF, whose letters show which
    // source pixel went where.
    static const Bitmap source = FromRows({"ABC", "DEF"});
    return source;
}

TEST(GfxDraw, FillClipsToTarget)
{
    GuardedTarget target(4, 3);
    // Rect is left, top, right, bottom with the right and bottom edges excluded: columns 2 to 8
    // and rows -5 to 1 clip to columns 2 and 3 of rows 0 and 1.
    gfx::Fill(target.View(), {2, -5, 9, 2}, Letter('X'));
    EXPECT_EQ(Rows(target.View()), "..XX\n"
                                   "..XX\n"
                                   "....\n");
    EXPECT_EQ(target.GuardPixelsChanged(), 0);
}

TEST(GfxDraw, BlitClipsSourceAndDestination)
{
    struct Case {
        const char* name;
        Point at;
        Rect srcRect;
        const char* expected;
    };
    // The point is where the source rect's top-left lands: at {-2, -1} source pixel (2, 1), F,
    // lands at (0, 0), and a source rect from (-1, -1) still puts source (0, 0) at (1, 1). The
    // INT_MIN and INT_MAX case must draw nothing and write nothing outside the target.
    const Case cases[] = {
        {"whole source inside", {1, 1}, {0, 0, 3, 2}, ".....\n.ABC.\n.DEF.\n"},
        {"part of the source", {0, 0}, {1, 1, 3, 2}, "EF...\n.....\n.....\n"},
        {"cut at the right and bottom", {3, 2}, {0, 0, 3, 2}, ".....\n.....\n...AB\n"},
        {"cut at the left and top", {-2, -1}, {0, 0, 3, 2}, "F....\n.....\n.....\n"},
        {"source rect beyond the source keeps pixel places", {0, 0}, {-1, -1, 4, 3}, ".....\n.ABC.\n.DEF.\n"},
        {"entirely outside", {5, 0}, {0, 0, 3, 2}, ".....\n.....\n.....\n"},
        {"extreme coordinates", {INT_MIN, INT_MAX}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, ".....\n.....\n.....\n"},
    };
    for (const Case& c : cases) {
        GuardedTarget target(5, 3);
        gfx::Blit(target.View(), c.at, Source().View(), c.srcRect);
        EXPECT_EQ(Rows(target.View()), c.expected) << c.name;
        EXPECT_EQ(target.GuardPixelsChanged(), 0) << c.name;
    }
}

TEST(GfxDraw, BlitWithinOneBitmapHandlesOverlap)
{
    Bitmap bitmap = FromRows({"ABCD.", "EFGH.", "IJKL.", "....."});
    // Source and destination are the same bitmap, overlapping with a shift of one right and one
    // down; the expected rows equal a copy of the original ABCD/EFGH/IJKL block, so every pixel
    // must be read before the copy overwrites it.
    gfx::Blit(bitmap.View(), {1, 1}, bitmap.View(), {0, 0, 4, 3});
    EXPECT_EQ(Rows(bitmap.View()), "ABCD.\nEABCD\nIEFGH\n.IJKL\n");
}

TEST(GfxDraw, TileRepeatsFromTheTopLeftAndCutsAtTheEdges)
{
    struct Case {
        const char* name;
        Rect dstRect;
        Rect srcRect;
        const char* expected;
    };
    // Copies repeat from the destination rect's top-left, not the target's: with the rect at (-1,
    // -1), target (0, 0) is one column and one row into the first copy, source (1, 1), E. A source
    // rect past the source is clipped first ({2, 1, 9, 9} leaves only F), and an empty one draws
    // nothing.
    const Case cases[] = {
        {"cut at right and bottom", {0, 0, 7, 3}, {0, 0, 3, 2}, "ABCABCA\nDEFDEFD\nABCABCA\n"},
        {"inner rect", {1, 1, 6, 3}, {0, 0, 3, 2}, ".......\n.ABCAB.\n.DEFDE.\n"},
        {"phase kept when the rect starts off the target", {-1, -1, 7, 3}, {0, 0, 3, 2}, "EFDEFDE\nBCABCAB\nEFDEFDE\n"},
        {"one-pixel strip", {0, 0, 7, 3}, {1, 0, 2, 2}, "BBBBBBB\nEEEEEEE\nBBBBBBB\n"},
        {"cut first copy, then whole copies", {-1, 0, 7, 2}, {0, 0, 2, 1}, "BABABAB\nBABABAB\n.......\n"},
        {"source rect clipped to the source", {0, 0, 7, 1}, {2, 1, 9, 9}, "FFFFFFF\n.......\n.......\n"},
        {"empty source rect", {0, 0, 7, 3}, {2, 0, 2, 2}, ".......\n.......\n.......\n"},
        {"extreme destination", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 3, 2},
         // Column 0 lies 2^31 pixels from the rect's left: 2^31 % 3 == 2 and 2^31 % 2 == 0.
         "CABCABC\nFDEFDEF\nCABCABC\n"},
    };
    for (const Case& c : cases) {
        GuardedTarget target(7, 3);
        gfx::Tile(target.View(), c.dstRect, Source().View(), c.srcRect);
        EXPECT_EQ(Rows(target.View()), c.expected) << c.name;
        EXPECT_EQ(target.GuardPixelsChanged(), 0) << c.name;
    }
}

TEST(GfxDraw, StretchNearestDropsAndRepeatsPixelsLikeStretchBlt)
{
    const Bitmap strip = FromRows({"ABCDEFG"});
    const Bitmap column = FromRows({"A", "B", "C"});
    struct Case {
        const char* name;
        const Bitmap& source;
        Rect srcRect;
        Rect dstRect;
        int targetWidth;
        int targetHeight;
        const char* expected;
    };
    // Column x of the destination rect takes source column floor(x * srcWidth / dstWidth):
    // enlarging 3 to 7 gives 0, 0, 0, 1, 1, 2, 2 (x = 3 gives 9 / 7 = 1), shrinking 7 to 3 gives
    // 0, 2, 4. With the rect starting at -2, target column 0 is rect column 2, C. Columns mapped
    // outside the source, and a reversed or empty rect, leave the target untouched.
    const Case cases[] = {
        {"enlarge 3 to 7", strip, {0, 0, 3, 1}, {0, 0, 7, 1}, 7, 1, "AAABBCC\n"},
        {"shrink 7 to 3", strip, {0, 0, 7, 1}, {0, 0, 3, 1}, 3, 1, "ACE\n"},
        {"same size", strip, {2, 0, 5, 1}, {1, 0, 4, 1}, 5, 1, ".CDE.\n"},
        {"vertical 3 to 5", column, {0, 0, 1, 3}, {0, 0, 2, 5}, 2, 5, "AA\nAA\nBB\nBB\nCC\n"},
        {"clipped target keeps the mapping of the whole rect", strip, {0, 0, 7, 1}, {-2, 0, 5, 1}, 3, 1, "CDE\n"},
        {"source rect beyond the source leaves those pixels", strip, {5, 0, 9, 1}, {0, 0, 4, 1}, 4, 1, "FG..\n"},
        {"empty destination", strip, {0, 0, 7, 1}, {3, 0, 3, 1}, 4, 1, "....\n"},
        {"reversed source", strip, {7, 0, 0, 1}, {0, 0, 4, 1}, 4, 1, "....\n"},
    };
    for (const Case& c : cases) {
        GuardedTarget target(c.targetWidth, c.targetHeight);
        gfx::StretchNearest(target.View(), c.dstRect, c.source.View(), c.srcRect);
        EXPECT_EQ(Rows(target.View()), c.expected) << c.name;
        EXPECT_EQ(target.GuardPixelsChanged(), 0) << c.name;
    }
}

TEST(GfxDraw, StretchNearestHasNoOverflowAtFullWidth)
{
    // Each pixel holds its own column number, so the target shows which source column was picked.
    constexpr int kWide = 65535;
    // Multiplying x by 65535 leaves the int range from x = 32769 on (32769 * 65535 = 2147516415),
    // so the column mapping must be computed wider than int.
    Bitmap source(kWide, 1);
    for (int x = 0; x < kWide; ++x) {
        source.At(x, 0) = Pixel(x);
    }
    struct Case {
        int targetWidth;
        int x;
        Pixel expectedColumn; // floor(x * 65535 / targetWidth)
    };
    // For example 39999 * 65535 / 40000 is 65533.36, so column 39999 of a 40000-wide target shows
    // source column 65533, and 1 * 65535 / 2 = 32767.5 gives 32767.
    const Case cases[] = {
        {kWide, 65534, 65534}, {40000, 39999, 65533}, {2, 1, 32767}, {65534, 65533, 65533}, {65534, 32767, 32767},
    };
    for (const Case& c : cases) {
        Bitmap target(c.targetWidth, 1);
        gfx::StretchNearest(target.View(), target.View().Bounds(), source.View(), source.View().Bounds());
        EXPECT_EQ(target.At(c.x, 0), c.expectedColumn) << c.targetWidth << " wide, column " << c.x;
    }
    // A 2^31 - 1 wide source rect over 65535 destination columns: only the first two land inside the source.
    Bitmap narrow(3, 1, 0xABCDEFu);
    // Column 1 maps to floor(2147483647 / 65535) = 32768 and column 2 to floor(4294967294 / 65535)
    // = 65536, past the source's last column 65534; doubling the width alone already leaves the
    // int range.
    gfx::StretchNearest(narrow.View(), {0, 0, kWide, 1}, source.View(), {0, 0, INT_MAX, 1});
    EXPECT_EQ(narrow.At(0, 0), Pixel(0));
    EXPECT_EQ(narrow.At(1, 0), Pixel(32768));
    EXPECT_EQ(narrow.At(2, 0), Pixel(0xABCDEFu)) << "source column 65536 is outside";
}

TEST(GfxDraw, SubViewIsClippedAndSharesPixels)
{
    Bitmap bitmap = FromRows({"ABC", "DEF"});
    // {1, 1, 9, 9} is clipped to the bitmap, leaving a one-row view of E and F that still points
    // into the bitmap's pixels, so filling the view changes the bitmap.
    const gfx::BitmapView view = gfx::SubView(bitmap.View(), {1, 1, 9, 9});
    EXPECT_EQ(Rows(view), "EF\n");
    gfx::Fill(view, view.Bounds(), Letter('X'));
    EXPECT_EQ(Rows(bitmap.View()), "ABC\nDXX\n");
    // A rect starting at column 3 of a 3-wide bitmap clips to zero width.
    EXPECT_EQ(gfx::SubView(bitmap.View(), {3, 0, 5, 2}).width, 0);
    // The extreme rect must clip to the whole 3 x 2 area without any width or height computation
    // overflowing.
    EXPECT_EQ(gfx::ClipToArea({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 3, 2), (Rect{0, 0, 3, 2}));
}

} // namespace
