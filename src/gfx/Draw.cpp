// Pixel operations on bitmap views. Coordinates arrive as int but offsets between them are computed in 64 bits,
// so rectangles far outside the bitmaps (or spanning the whole int range) clip correctly instead of overflowing.
#include "gfx/Draw.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gfx {
namespace {

WriteObserver* g_observer = nullptr;

void Wrote(const Pixel* first, int count)
{
    if (g_observer != nullptr) {
        g_observer->Wrote(first, count);
    }
}

bool IsEmpty(const ConstBitmapView& view) { return view.pixels == nullptr || view.width <= 0 || view.height <= 0; }

int64_t Extent(int low, int high) { return int64_t(high) - int64_t(low); }

// Copies `count` pixels per row for `rows` rows; walks bottom-up when the destination lies after the source in
// memory, so that overlapping moves within one bitmap stay correct.
void CopyRows(Pixel* dst, std::ptrdiff_t dstStride, const Pixel* src, std::ptrdiff_t srcStride, int count, int rows)
{
    const size_t bytes = size_t(count) * sizeof(Pixel);
    if (dst > src) {
        for (int y = rows - 1; y >= 0; --y) {
            std::memmove(dst + y * dstStride, src + y * srcStride, bytes);
            Wrote(dst + y * dstStride, count);
        }
        return;
    }
    for (int y = 0; y < rows; ++y) {
        std::memmove(dst + y * dstStride, src + y * srcStride, bytes);
        Wrote(dst + y * dstStride, count);
    }
}

// Source coordinate for each destination coordinate `first`..`first + count - 1` along one axis, or -1 where it
// falls outside the source. `dstLow` and `dstExtent` describe the destination rectangle, `srcLow` and
// `srcExtent` the source rectangle, `srcLimit` the source bitmap's size along the axis.
std::vector<int> NearestMap(int first, int count, int dstLow, int64_t dstExtent, int srcLow, int64_t srcExtent,
                            int srcLimit)
{
    std::vector<int> map(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Both factors are below 2^32, so the product fits in 64 unsigned bits.
        const uint64_t offset = uint64_t(int64_t(first) + i - dstLow);
        const int64_t source = int64_t(srcLow) + int64_t(offset * uint64_t(srcExtent) / uint64_t(dstExtent));
        map[size_t(i)] = (source >= 0 && source < srcLimit) ? int(source) : -1;
    }
    return map;
}

} // namespace

Rect ClipToArea(Rect rect, int width, int height) { return ClipToRect(rect, {0, 0, width, height}); }

Rect ClipToRect(Rect rect, Rect area)
{
    const Rect clipped{std::max(rect.left, area.left), std::max(rect.top, area.top), std::min(rect.right, area.right),
                       std::min(rect.bottom, area.bottom)};
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) {
        return {};
    }
    return clipped;
}

std::vector<Rect> Subtract(const std::vector<Rect>& area, Rect hole)
{
    std::vector<Rect> left;
    for (const Rect& r : area) {
        const Rect cut = ClipToRect(hole, r);
        if (cut.Empty()) {
            if (!r.Empty()) {
                left.push_back(r);
            }
            continue;
        }
        const Rect pieces[] = {{r.left, r.top, r.right, cut.top},
                               {r.left, cut.bottom, r.right, r.bottom},
                               {r.left, cut.top, cut.left, cut.bottom},
                               {cut.right, cut.top, r.right, cut.bottom}};
        for (const Rect& piece : pieces) {
            if (!piece.Empty()) {
                left.push_back(piece);
            }
        }
    }
    return left;
}

BitmapView SubView(BitmapView view, Rect rect)
{
    const Rect r = ClipToArea(rect, view.width, view.height);
    if (r.Empty() || view.pixels == nullptr) {
        return {};
    }
    // The clip goes along, moved with the origin; clipping it to `r` first keeps the move from overflowing.
    const Rect writable = ClipToRect(view.Writable(), r);
    const Rect clip = writable.Empty() ? Rect{} : writable.Offset(-r.left, -r.top);
    return {view.Row(r.top) + r.left, r.Width(), r.Height(), view.stride, clip};
}

ConstBitmapView SubView(ConstBitmapView view, Rect rect)
{
    const Rect r = ClipToArea(rect, view.width, view.height);
    if (r.Empty() || view.pixels == nullptr) {
        return {};
    }
    return {view.Row(r.top) + r.left, r.Width(), r.Height(), view.stride};
}

void Fill(BitmapView dst, Rect rect, Pixel color)
{
    if (dst.pixels == nullptr) {
        return;
    }
    const Rect area = ClipToRect(rect, dst.Writable());
    for (int y = area.top; y < area.bottom; ++y) {
        std::fill_n(dst.Row(y) + area.left, area.Width(), color);
        Wrote(dst.Row(y) + area.left, area.Width());
    }
}

void Blit(BitmapView dst, Point at, ConstBitmapView src, Rect srcRect)
{
    if (IsEmpty(src) || IsEmpty(dst)) {
        return;
    }
    const Rect from = ClipToArea(srcRect, src.width, src.height);
    if (from.Empty()) {
        return;
    }
    // Where the clipped source lands, then that landing area clipped to the destination.
    const int64_t left = int64_t(at.x) + Extent(srcRect.left, from.left);
    const int64_t top = int64_t(at.y) + Extent(srcRect.top, from.top);
    const Rect writable = dst.Writable();
    const int64_t clipLeft = std::max<int64_t>(left, writable.left);
    const int64_t clipTop = std::max<int64_t>(top, writable.top);
    const int64_t clipRight = std::min<int64_t>(left + from.Width(), writable.right);
    const int64_t clipBottom = std::min<int64_t>(top + from.Height(), writable.bottom);
    if (clipLeft >= clipRight || clipTop >= clipBottom) {
        return;
    }
    const int srcX = from.left + int(clipLeft - left);
    const int srcY = from.top + int(clipTop - top);
    CopyRows(dst.Row(int(clipTop)) + clipLeft, dst.stride, src.Row(srcY) + srcX, src.stride,
             int(clipRight - clipLeft), int(clipBottom - clipTop));
}

void Tile(BitmapView dst, Rect dstRect, ConstBitmapView src, Rect srcRect)
{
    if (IsEmpty(src) || IsEmpty(dst)) {
        return;
    }
    const Rect unit = ClipToArea(srcRect, src.width, src.height);
    const Rect area = ClipToRect(dstRect, dst.Writable());
    if (unit.Empty() || area.Empty()) {
        return;
    }
    const int64_t tileWidth = unit.Width();
    const int64_t tileHeight = unit.Height();
    const int64_t phaseX = Extent(dstRect.left, area.left) % tileWidth;
    int srcY = unit.top + int(Extent(dstRect.top, area.top) % tileHeight);
    for (int y = area.top; y < area.bottom; ++y, srcY = srcY + 1 == unit.bottom ? unit.top : srcY + 1) {
        const Pixel* srcRow = src.Row(srcY) + unit.left;
        Pixel* dstRow = dst.Row(y);
        // The cut first copy and one whole copy come from the source; the rest of the row repeats what it
        // already holds from that whole copy on, in runs that double, so a narrow tile costs a few copies a row.
        int x = area.left;
        int count = int(std::min<int64_t>(tileWidth - phaseX, area.right - x));
        std::memmove(dstRow + x, srcRow + phaseX, size_t(count) * sizeof(Pixel));
        Wrote(dstRow + x, count);
        x += count;
        const int whole = x;
        if (x < area.right) {
            count = int(std::min<int64_t>(tileWidth, area.right - x));
            std::memmove(dstRow + x, srcRow, size_t(count) * sizeof(Pixel));
            Wrote(dstRow + x, count);
            x += count;
        }
        while (x < area.right) {
            count = std::min(x - whole, area.right - x);
            std::memcpy(dstRow + x, dstRow + whole, size_t(count) * sizeof(Pixel));
            Wrote(dstRow + x, count);
            x += count;
        }
    }
}

void StretchNearest(BitmapView dst, Rect dstRect, ConstBitmapView src, Rect srcRect)
{
    const int64_t dstWidth = Extent(dstRect.left, dstRect.right);
    const int64_t dstHeight = Extent(dstRect.top, dstRect.bottom);
    const int64_t srcWidth = Extent(srcRect.left, srcRect.right);
    const int64_t srcHeight = Extent(srcRect.top, srcRect.bottom);
    if (IsEmpty(src) || IsEmpty(dst) || dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) {
        return;
    }
    const Rect area = ClipToRect(dstRect, dst.Writable());
    if (area.Empty()) {
        return;
    }
    const std::vector<int> columns =
        NearestMap(area.left, area.Width(), dstRect.left, dstWidth, srcRect.left, srcWidth, src.width);
    const std::vector<int> rows =
        NearestMap(area.top, area.Height(), dstRect.top, dstHeight, srcRect.top, srcHeight, src.height);
    for (int y = 0; y < area.Height(); ++y) {
        if (rows[size_t(y)] < 0) {
            continue;
        }
        const Pixel* srcRow = src.Row(rows[size_t(y)]);
        Pixel* dstRow = dst.Row(area.top + y) + area.left;
        for (int x = 0; x < area.Width(); ++x) {
            const int sx = columns[size_t(x)];
            if (sx >= 0) {
                dstRow[x] = srcRow[sx];
                Wrote(dstRow + x, 1);
            }
        }
    }
}

ScopedWriteObserver::ScopedWriteObserver(WriteObserver& observer) : m_previous(g_observer) { g_observer = &observer; }

ScopedWriteObserver::~ScopedWriteObserver() { g_observer = m_previous; }

} // namespace gfx
