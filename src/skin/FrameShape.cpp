// Shapes from masks and their rectangles. Portable: no platform headers, draws through gfx only.
#include "skin/FrameShape.h"

#include "gfx/Draw.h"

#include <algorithm>

namespace skin {
namespace {

constexpr gfx::Pixel kInside = gfx::Rgb(0, 0, 0);

std::vector<Span> RowSpans(gfx::ConstBitmapView mask, int y)
{
    std::vector<Span> spans;
    const gfx::Pixel* row = mask.Row(y);
    int x = 0;
    while (x < mask.width) {
        while (x < mask.width && !MaskPixelInside(row[x])) {
            ++x;
        }
        const int left = x;
        while (x < mask.width && MaskPixelInside(row[x])) {
            ++x;
        }
        if (x > left) {
            spans.push_back({left, x});
        }
    }
    return spans;
}

// maskrectarea keeps its left and top; its right and bottom keep their distance from the picture's edges.
gfx::Rect AlwaysInside(const SkinData& skin, const FrameGeometry& geometry, gfx::Size window)
{
    const gfx::Rect area = skin.FormInfo().maskRectArea;
    if (area.Empty()) {
        return {};
    }
    const gfx::Point growth = geometry.Growth(window);
    return {area.left, area.top, area.right + growth.x, area.bottom + growth.y};
}

} // namespace

bool Shape::Contains(gfx::Point p) const
{
    if (p.y < 0 || p.y >= static_cast<int>(rows.size())) {
        return false;
    }
    const auto& spans = rows[static_cast<size_t>(p.y)];
    return std::any_of(spans.begin(), spans.end(), [&](const Span& s) { return p.x >= s.left && p.x < s.right; });
}

bool MaskPixelInside(gfx::Pixel p) { return (p & 0x00FFFFFFu) == 0; }

Shape ShapeFromMask(gfx::ConstBitmapView mask)
{
    Shape shape;
    shape.size = {std::max(mask.width, 0), std::max(mask.height, 0)};
    for (int y = 0; y < shape.size.height; ++y) {
        shape.rows.push_back(RowSpans(mask, y));
    }
    return shape;
}

// The mask matters only outside `alwaysInside`, which covers nearly all of a window: it is laid out over the
// rows above and below that rectangle and the parts of the rows beside it, never over the whole window (a
// window-sized bitmap costs a megabyte of fresh memory at the first showing, for a few rows and columns).
Shape LaidOutMaskShape(const gfx::Bitmap* mask, const FrameGeometry& geometry, gfx::Size window,
                       gfx::Rect alwaysInside)
{
    if (window.width <= 0 || window.height <= 0) {
        return {{std::max(window.width, 0), std::max(window.height, 0)}, {}};
    }
    const gfx::Rect whole{0, 0, window.width, window.height};
    gfx::Rect inner = alwaysInside.Intersect(whole);
    if (inner.Empty()) {
        inner = {0, window.height, 0, window.height}; // no rows beside it: all of them lie above
    }
    const auto laidOut = [&](gfx::Rect part) {
        gfx::Bitmap bitmap(std::max(part.Width(), 0), std::max(part.Height(), 0), kInside);
        if (mask && !bitmap.Empty()) {
            LayOutPicturePart(bitmap.View(), part, window, mask->View(), geometry);
        }
        return bitmap;
    };
    const gfx::Bitmap above = laidOut({0, 0, window.width, inner.top});
    const gfx::Bitmap below = laidOut({0, inner.bottom, window.width, window.height});
    const gfx::Bitmap left = laidOut({0, inner.top, inner.left, inner.bottom});
    const gfx::Bitmap right = laidOut({inner.right, inner.top, window.width, inner.bottom});
    Shape shape;
    shape.size = window;
    shape.rows.reserve(static_cast<size_t>(window.height));
    for (int y = 0; y < inner.top; ++y) {
        shape.rows.push_back(RowSpans(above.View(), y));
    }
    // A row beside the rectangle: its left part, the rectangle's width inside, its right part.
    gfx::Bitmap row(window.width, 1, kInside);
    for (int y = inner.top; y < inner.bottom; ++y) {
        gfx::Pixel* pixels = row.View().Row(0);
        std::copy_n(left.View().Row(y - inner.top), left.Width(), pixels);
        std::copy_n(right.View().Row(y - inner.top), right.Width(), pixels + inner.right);
        shape.rows.push_back(RowSpans(row.View(), 0));
    }
    for (int y = inner.bottom; y < window.height; ++y) {
        shape.rows.push_back(RowSpans(below.View(), y - inner.bottom));
    }
    return shape;
}

Shape MakeFrameShape(const SkinData& skin, gfx::Size window)
{
    const FrameGeometry geometry(skin);
    return LaidOutMaskShape(skin.MaskPicture(), geometry, window, AlwaysInside(skin, geometry, window));
}

std::vector<gfx::Rect> ShapeRectangles(const Shape& shape)
{
    std::vector<gfx::Rect> rects;
    size_t y = 0;
    while (y < shape.rows.size()) {
        size_t end = y + 1;
        while (end < shape.rows.size() && shape.rows[end] == shape.rows[y]) {
            ++end;
        }
        for (const Span& s : shape.rows[y]) {
            rects.push_back({s.left, static_cast<int>(y), s.right, static_cast<int>(end)});
        }
        y = end;
    }
    return rects;
}

} // namespace skin
