// 32-bit pixel buffers: an owning Bitmap and a non-owning BitmapView over any rows of 32-bit pixels (a Bitmap,
// or a platform's device-independent section). Pixels are 0xAARRGGBB, top-down; alpha is ignored.
#pragma once

#include "gfx/Geometry.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace gfx {

using Pixel = uint32_t;

constexpr Pixel Rgb(uint8_t r, uint8_t g, uint8_t b) { return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }
// Skin and Win32 colours keep red in the low byte, then green, then blue.
constexpr Pixel FromColorRef(uint32_t c) { return Rgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
constexpr uint32_t ToColorRef(Pixel p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); }
constexpr uint8_t RedOf(Pixel p) { return (p >> 16) & 0xFF; }
constexpr uint8_t GreenOf(Pixel p) { return (p >> 8) & 0xFF; }
constexpr uint8_t BlueOf(Pixel p) { return p & 0xFF; }

struct BitmapView {
    Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // in pixels
    // Drawing writes only inside this rectangle (as well as inside the bounds): a repaint of part of a window
    // hands its painters a view clipped to the invalid area, so that they leave every other pixel alone.
    Rect clip{0, 0, INT_MAX, INT_MAX};

    Pixel* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
    Pixel& At(int x, int y) const { return Row(y)[x]; }
    Rect Bounds() const { return {0, 0, width, height}; }
    // The pixels drawing may write: the bounds within the clip rectangle; an empty Rect{} when none.
    Rect Writable() const
    {
        const Rect r{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, width),
                     std::min(clip.bottom, height)};
        return (r.left >= r.right || r.top >= r.bottom) ? Rect{} : r;
    }
};

// The same pixels, with writes further restricted to `area`.
inline BitmapView ClippedTo(BitmapView view, Rect area)
{
    view.clip = {std::max(view.clip.left, area.left), std::max(view.clip.top, area.top),
                 std::min(view.clip.right, area.right), std::min(view.clip.bottom, area.bottom)};
    return view;
}

struct ConstBitmapView {
    const Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    ConstBitmapView() = default;
    ConstBitmapView(const Pixel* p, int w, int h, int s) : pixels(p), width(w), height(h), stride(s) {}
    ConstBitmapView(const BitmapView& v) : pixels(v.pixels), width(v.width), height(v.height), stride(v.stride) {}
    const Pixel* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
    Pixel At(int x, int y) const { return Row(y)[x]; }
    Rect Bounds() const { return {0, 0, width, height}; }
    bool Empty() const { return width <= 0 || height <= 0; }
};

// Owns its pixels; move-only so that a picture is never copied by accident.
class Bitmap {
public:
    // Pixels left as the allocation gives them, for a picture whose pixels are written before they are read:
    // memory that is never written (rows of a picture never drawn) is never touched.
    struct Unfilled {};

    Bitmap() = default;
    Bitmap(int width, int height, Pixel fill = 0) : Bitmap(width, height, Unfilled{})
    {
        std::fill_n(m_pixels.get(), Count(), fill);
    }
    Bitmap(int width, int height, Unfilled)
        : m_width(width), m_height(height), m_pixels(std::make_unique_for_overwrite<Pixel[]>(Count()))
    {
    }
    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    Bitmap Clone() const
    {
        Bitmap b(m_width, m_height, Unfilled{});
        std::copy_n(m_pixels.get(), Count(), b.m_pixels.get());
        return b;
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_width <= 0 || m_height <= 0; }
    Pixel At(int x, int y) const { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }
    Pixel& At(int x, int y) { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }
    BitmapView View() { return {m_pixels.get(), m_width, m_height, m_width}; }
    ConstBitmapView View() const { return {m_pixels.get(), m_width, m_height, m_width}; }
    std::span<const Pixel> Pixels() const { return {m_pixels.get(), Count()}; }

private:
    size_t Count() const { return Empty() ? 0 : size_t(m_width) * size_t(m_height); }

    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<Pixel[]> m_pixels;
};

} // namespace gfx
