// Pixel operations on bitmap views: fill, copy, tile and nearest-neighbour stretch. Every operation clips to
// the source, the destination and the destination's clip rectangle, and never touches a pixel outside them.
// Portable: no platform headers.
#pragma once

#include "gfx/Bitmap.h"
#include "gfx/Geometry.h"

#include <vector>

namespace gfx {

// `rect` clipped to a width × height area at the origin; an empty Rect{} when nothing is left. Safe for any
// int coordinates (no overflow even for rectangles spanning the whole int range).
Rect ClipToArea(Rect rect, int width, int height);
// `rect` clipped to `area`, the same way.
Rect ClipToRect(Rect rect, Rect area);

// A view of the part of `view` inside `rect` (clipped); its pixel (0, 0) is `rect`'s clipped top-left. The
// view's clip rectangle comes along.
BitmapView SubView(BitmapView view, Rect rect);
ConstBitmapView SubView(ConstBitmapView view, Rect rect);

// `area` (disjoint rectangles) without `hole`, again as disjoint rectangles: what a painter still has to cover
// once something opaque, or a window that paints itself, has taken `hole`. Each rectangle leaves at most four:
// the full-width bands above and below the hole, then the parts left and right of it.
std::vector<Rect> Subtract(const std::vector<Rect>& area, Rect hole);

void Fill(BitmapView dst, Rect rect, Pixel color);

// Copies `srcRect` of `src` so that its top-left lands on `at`. Source pixels outside `src` are not copied and
// the others keep their place relative to `at`.
void Blit(BitmapView dst, Point at, ConstBitmapView src, Rect srcRect);

// Repeats `srcRect` (clipped to `src`) side by side and row under row from `dstRect`'s top-left corner; the last
// copies are cut at `dstRect`'s right and bottom edges.
void Tile(BitmapView dst, Rect dstRect, ConstBitmapView src, Rect srcRect);

// Scales `srcRect` to exactly cover `dstRect` by dropping or repeating pixels, without smoothing, as Win32's
// StretchBlt does in COLORONCOLOR mode: destination column x shows source column
// srcRect.left + floor((x - dstRect.left) * srcRect.Width() / dstRect.Width()), and the same for rows.
// Destination pixels whose source pixel lies outside `src` are left unchanged. Empty rectangles draw nothing.
void StretchNearest(BitmapView dst, Rect dstRect, ConstBitmapView src, Rect srcRect);

// Told of every pixel the operations above write, so that a test can check that a repaint writes nothing outside
// its clip and nothing twice. Set only by tests; the program paints on one thread and never sets one.
class WriteObserver {
public:
    virtual ~WriteObserver() = default;
    // `count` pixels from `first` on, in one row.
    virtual void Wrote(const Pixel* first, int count) = 0;
};

// Installs an observer for one scope and puts the previous one back.
class ScopedWriteObserver {
public:
    explicit ScopedWriteObserver(WriteObserver& observer);
    ~ScopedWriteObserver();
    ScopedWriteObserver(const ScopedWriteObserver&) = delete;
    ScopedWriteObserver& operator=(const ScopedWriteObserver&) = delete;

private:
    WriteObserver* m_previous;
};

} // namespace gfx
