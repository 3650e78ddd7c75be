// Frame geometry and composition: the composition table derived from [FORMINFO] and its painting. Portable:
// no platform headers, draws through gfx only.
#include "skin/FrameGeometry.h"

#include "gfx/Draw.h"

#include <algorithm>

namespace skin {
namespace {

using gfx::Rect;
using gfx::Size;

// Clamps into [0, size] inclusive, so a corner point may sit exactly on the picture's right or
// bottom edge: (500, -3) in a 300x200 picture becomes (300, 0).
gfx::Point ClampPoint(gfx::Point p, Size size)
{
    return {std::clamp(p.x, 0, size.width), std::clamp(p.y, 0, size.height)};
}

// Without a frame picture the skin's client rectangle is the best guess at the picture's extent.
Size PictureSizeOf(const SkinData& skin)
{
    // With no frame picture, a clientrect of 8,30,292,190 gives a 292x190 picture, so the right
    // and bottom margins come out as zero.
    if (const auto size = skin.FramePictureSize()) {
        return *size;
    }
    const Rect c = skin.FormInfo().clientRect;
    return {std::max(c.right, 0), std::max(c.bottom, 0)};
}

// A piece cut along one axis: source ranges [start, cut1), [cut1, cut2), [cut2, end) of the picture, and the
// window range [areaStart, areaEnd) they fill.
struct Cuts {
    int start, cut1, cut2, end;
    int areaStart, areaEnd;
};

// Pulls the cuts into the piece's range and keeps cut2 from coming before cut1. With start 0, end
// 300, cut1 350 and cut2 100, cut1 becomes 300 and cut2 becomes 300, so the repeated strip is
// empty and only the copied start remains.
Cuts Ordered(Cuts c)
{
    c.cut1 = std::clamp(c.cut1, c.start, c.end);
    c.cut2 = std::clamp(c.cut2, c.cut1, c.end);
    return c;
}

// Builds a rectangle from a range along the piece's axis and the fixed range across it.
struct Axis {
    // True when the piece runs along x, so `from` and `to` are columns and the across range is
    // rows; false swaps the two.
    bool horizontal;
    int acrossSourceFrom, acrossSourceTo;
    int acrossTargetFrom, acrossTargetTo;

    Rect Source(int from, int to) const
    {
        return horizontal ? Rect{from, acrossSourceFrom, to, acrossSourceTo}
                          : Rect{acrossSourceFrom, from, acrossSourceTo, to};
    }
    Rect Target(int from, int to) const
    {
        return horizontal ? Rect{from, acrossTargetFrom, to, acrossTargetTo}
                          : Rect{acrossTargetFrom, from, acrossTargetTo, to};
    }
};

// A copied part placed at [at, at + length), clipped to the piece; the source is cut by the same amount.
void AddCopy(std::vector<FrameSlice>& out, FramePiece piece, const Axis& axis, const Cuts& c, int from, int to,
             int at)
{
    // Skip drops the source pixels that fall before the clipped start, which keeps them aligned
    // with the target. For an end copy [280, 300) placed at areaEnd - 20 in a window 15 wide, at
    // is -5, the target is [0, 15) and the source is [285, 300).
    const int length = to - from;
    const int clippedStart = std::max(at, c.areaStart);
    const int clippedEnd = std::min(at + length, c.areaEnd);
    // Nothing is added for an empty source range, a part clipped away entirely, or a piece with no
    // thickness across, such as a side border in a window too short for it.
    if (length <= 0 || clippedEnd <= clippedStart || axis.acrossTargetTo <= axis.acrossTargetFrom) {
        return;
    }
    const int skip = clippedStart - at;
    const int kept = clippedEnd - clippedStart;
    out.push_back({piece, SliceFill::Copy, axis.Source(from + skip, from + skip + kept),
                   axis.Target(clippedStart, clippedEnd)});
}

void AddPiece(std::vector<FrameSlice>& out, FramePiece piece, const Axis& axis, Cuts c)
{
    // Tracing the caption band with picture width 300, lt.x 40, rt.x 260 and W 500: source [40,
    // 260) is repeated over [40, 460), source [260, 300) is copied to [460, 500) and source [0,
    // 40) is copied to [0, 40).
    c = Ordered(c);
    const int startLength = c.cut1 - c.start;
    const int endLength = c.end - c.cut2;
    const int repeatFrom = c.areaStart + startLength;
    const int repeatTo = c.areaEnd - endLength;
    // The repeat is left out when the strip between the corner points is empty or the two copied
    // ends leave no room between them.
    if (c.cut2 > c.cut1 && repeatTo > repeatFrom && axis.acrossTargetTo > axis.acrossTargetFrom) {
        out.push_back({piece, SliceFill::Repeat, axis.Source(c.cut1, c.cut2), axis.Target(repeatFrom, repeatTo)});
    }
    // The end is added before the start, so in a window too narrow for both, the start is painted
    // over the end.
    AddCopy(out, piece, axis, c, c.cut2, c.end, c.areaEnd - endLength);
    AddCopy(out, piece, axis, c, c.start, c.cut1, c.areaStart);
}

} // namespace

FrameGeometry::FrameGeometry(const SkinData& skin) : FrameGeometry(skin.FormInfo(), PictureSizeOf(skin)) {}

// A negative picture size counts as zero, so every clamp below has a valid range.
FrameGeometry::FrameGeometry(const FormInfo& info, gfx::Size pictureSize)
    : m_picture{std::max(pictureSize.width, 0), std::max(pictureSize.height, 0)}
{
    m_points = {ClampPoint(info.points.leftTop, m_picture), ClampPoint(info.points.rightTop, m_picture),
                ClampPoint(info.points.leftBottom, m_picture), ClampPoint(info.points.rightBottom, m_picture)};
    const Rect c = info.clientRect;
    // Each far edge is clamped from its near edge, so the client piece can be empty but never
    // inverted. A right edge left of the left edge becomes equal to it, and the margins then cover
    // the whole width.
    const int left = std::clamp(c.left, 0, m_picture.width);
    const int top = std::clamp(c.top, 0, m_picture.height);
    m_client = {left, top, std::clamp(c.right, left, m_picture.width), std::clamp(c.bottom, top, m_picture.height)};
}

Rect FrameGeometry::Margins() const
{
    // For a 300x200 picture with client piece 8,30,292,190, the margins are 8, 30, 8 and 10.
    return {m_client.left, m_client.top, m_picture.width - m_client.right, m_picture.height - m_client.bottom};
}

Size FrameGeometry::NonClientSize() const
{
    const Rect m = Margins();
    return {m.left + m.right, m.top + m.bottom};
}

// With the numbers above this is 300 x (200 - 160) = 300x40. The width is the full picture width,
// not the sum of the margins.
Size FrameGeometry::MinimumWindowSize() const { return {m_picture.width, m_picture.height - m_client.Height()}; }

Size FrameGeometry::EnforceMinimum(Size window) const
{
    const Size minimum = MinimumWindowSize();
    return {std::max(window.width, minimum.width), std::max(window.height, minimum.height)};
}

// With margins 8, 30, 8 and 10, a 640x480 client needs a 656x520 window.
Size FrameGeometry::WindowSizeForClient(Size client) const
{
    const Size frame = NonClientSize();
    return {client.width + frame.width, client.height + frame.height};
}

Rect FrameGeometry::ClientRect(Size window) const
{
    const Rect m = Margins();
    // A window 10 wide with 8-pixel side margins gives left 8 and right 2; the inverted result is
    // returned as an empty rectangle.
    const Rect r{m.left, m.top, window.width - m.right, window.height - m.bottom};
    return r.Empty() ? Rect{} : r;
}

gfx::Point FrameGeometry::Growth(Size window) const
{
    // A 500x400 window over a 300x200 picture gives (200, 200).
    return {window.width - m_picture.width, window.height - m_picture.height};
}

std::vector<FrameSlice> FrameSlices(const FrameGeometry& geometry, Size window)
{
    const Size p = geometry.PictureSize();
    const Rect c = geometry.PictureClientRect();
    const CornerPoints& pt = geometry.Points();
    const Rect m = geometry.Margins();
    const int W = window.width;
    const int H = window.height;
    // BandBottom is limited to the window height, and bottomTop never rises above it, so in a
    // short window the side borders get no height. With H 35, m.top 30 and m.bottom 10, the bottom
    // border starts at 30, not at 25.
    const int bandBottom = std::min(m.top, H);
    const int bottomTop = std::max(H - m.bottom, bandBottom);

    std::vector<FrameSlice> slices;
    slices.reserve(12); // each of the four pieces: a repeated middle and two copied ends
    // Axis: the source rows [0, c.top) go to window rows [0, bandBottom). Cuts: the picture's full
    // width with its corner-point cuts goes to window columns [0, W).
    AddPiece(slices, FramePiece::CaptionBand, {true, 0, c.top, 0, bandBottom},
             {0, pt.leftTop.x, pt.rightTop.x, p.width, 0, W});
    AddPiece(slices, FramePiece::LeftBorder, {false, 0, c.left, 0, std::min(m.left, W)},
             {c.top, pt.leftTop.y, pt.leftBottom.y, c.bottom, bandBottom, bottomTop});
    // The right border starts m.right from the window's right edge, but never at a negative
    // column.
    AddPiece(slices, FramePiece::RightBorder, {false, c.right, p.width, std::max(W - m.right, 0), W},
             {c.top, pt.rightTop.y, pt.rightBottom.y, c.bottom, bandBottom, bottomTop});
    AddPiece(slices, FramePiece::BottomBorder, {true, c.bottom, p.height, bottomTop, H},
             {0, pt.leftBottom.x, pt.rightBottom.x, p.width, 0, W});
    return slices;
}

void LayOutPicture(gfx::BitmapView window, gfx::ConstBitmapView picture, const FrameGeometry& geometry)
{
    const Size size{window.width, window.height};
    // The part is the whole window, so the offset in LayOutPicturePart is zero.
    LayOutPicturePart(window, {0, 0, size.width, size.height}, size, picture, geometry);
}

// Tiling starts at each target's own corner, so moving the targets with the part keeps every pixel as it is.
void LayOutPicturePart(gfx::BitmapView target, gfx::Rect part, Size window, gfx::ConstBitmapView picture,
                       const FrameGeometry& geometry)
{
    // Each area is shifted into the target's coordinates before tiling.
    const auto place = [&](gfx::Rect area, gfx::Rect source) {
        gfx::Tile(target, area.Offset(-part.left, -part.top), picture, source);
    };
    // The client area is tiled first. ClientRect is empty in a window too small for one, and then
    // only the frame pieces are painted.
    place(geometry.ClientRect(window), geometry.PictureClientRect());
    for (const FrameSlice& slice : FrameSlices(geometry, window)) {
        place(slice.target, slice.source);
    }
}

void ComposeFrame(gfx::BitmapView window, const SkinData& skin, Active active)
{
    ComposeFrame(window, skin, active, {});
}

void ComposeFrame(gfx::BitmapView window, const SkinData& skin, Active active, std::span<const gfx::Rect> holes)
{
    // The inactive picture is used only while inactive and only if the skin has one; otherwise the
    // frame picture is used.
    const gfx::Bitmap* picture = skin.FramePicture();
    if (active == Active::No && skin.InactiveFramePicture()) {
        picture = skin.InactiveFramePicture();
    }
    // Without a frame picture nothing is painted and the window keeps its pixels.
    if (!picture) {
        return;
    }
    // Holes are tested against the part of each slice that can actually be written, so a hole
    // outside the writable area does not force the slow path.
    const gfx::Rect writable = window.Writable();
    for (const FrameSlice& slice : FrameSlices(FrameGeometry(skin), {window.width, window.height})) {
        const gfx::Rect target = gfx::ClipToRect(slice.target, writable);
        if (target.Empty()) {
            continue;
        }
        const auto hit = [&](const gfx::Rect& hole) { return !gfx::ClipToRect(hole, target).Empty(); };
        if (std::none_of(holes.begin(), holes.end(), hit)) {
            gfx::Tile(window, slice.target, picture->View(), slice.source); // the usual case
            continue;
        }
        // The remaining parts are painted through views clipped to each of them, while
        // slice.target is still passed whole. The tiling origin therefore matches the unholed case
        // and the pixels line up at the hole edges.
        std::vector<gfx::Rect> parts{target};
        for (const gfx::Rect& hole : holes) {
            parts = gfx::Subtract(parts, hole);
        }
        for (const gfx::Rect& part : parts) {
            gfx::Tile(gfx::ClippedTo(window, part), slice.target, picture->View(), slice.source);
        }
    }
}

void PaintClientBackground(gfx::BitmapView client, const SkinData& skin)
{
    if (const gfx::Bitmap* picture = skin.FramePicture()) {
        // The geometry is rebuilt from the skin on each call, and the tiling starts at the client
        // view's own top-left.
        gfx::Tile(client, client.Bounds(), picture->View(), FrameGeometry(skin).PictureClientRect());
    }
}

} // namespace skin
