// The DIB-backed canvas every window paints through, and regions made of rectangles.
#include "platform/win32/Win32Host.h"

#include <algorithm>
#include <cstdint>

namespace win32 {

// Width and height are raised to at least 1, so a zero-sized window still gets a bitmap; the band
// starts as the whole bitmap, shown as the whole picture.
DibCanvas::DibCanvas(Win32Host& host, HDC reference, int width, int height)
    : m_host(host), m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_whole{m_width, m_height},
      m_band{0, 0, m_width, m_height},
      m_dc(CreateCompatibleDC(reference))
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = m_width;
    // A negative height makes the DIB top-down: pixel (x, y) of the bitmap sits at m_bits + y *
    // m_width + x, which Pixels relies on.
    info.bmiHeader.biHeight = -m_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // If the DIB cannot be made, nothing is selected and m_previous stays unset, so the destructor
    // selects nothing back.
    m_bitmap = UniqueBitmap(CreateDIBSection(m_dc.Get(), &info, DIB_RGB_COLORS, &m_bits, nullptr, 0));
    if (m_bitmap) {
        m_previous = SelectObject(m_dc.Get(), m_bitmap.Get());
    }
}

// Puts the DC's earlier bitmap back, so m_bitmap is no longer selected into it.
DibCanvas::~DibCanvas()
{
    if (m_previous) {
        SelectObject(m_dc.Get(), m_previous);
    }
}

void DibCanvas::ShowBand(gfx::Size whole, gfx::Rect band)
{
    m_whole = whole;
    // The band is cut to the bitmap's size and to the picture. With an 800x600 bitmap and a
    // 1000x700 picture, band (0,600)-(1000,700) becomes (0,600)-(800,700), and bitmap row 0 holds
    // picture row 600.
    m_band = gfx::Rect::FromSize(band.left, band.top, std::min(band.Width(), m_width), std::min(band.Height(), m_height))
                 .Intersect({0, 0, whole.width, whole.height});
    if (m_band.Empty()) {
        m_band = {0, 0, 0, 0};
    }
}

gfx::BitmapView DibCanvas::Pixels()
{
    // Finishes pending GDI drawing, such as text, before the pixels are read or written directly.
    GdiFlush();
    if (m_band.Empty()) {
        return {static_cast<gfx::Pixel*>(m_bits), 0, 0, m_width};
    }
    // A view of the whole picture whose rows are addressed through the band's: only the band's pixels exist,
    // and the view's clip keeps every write inside them.
    const std::ptrdiff_t bandStart = static_cast<std::ptrdiff_t>(m_band.top) * m_width + m_band.left;
    // Origin is moved back by the band's offset, so picture pixel (band.left, band.top) lands on
    // m_bits[0]. For the band above, the offset is 600 * 800 pixels.
    auto* origin = reinterpret_cast<gfx::Pixel*>(reinterpret_cast<std::uintptr_t>(m_bits) -
                                                 static_cast<std::uintptr_t>(bandStart) * sizeof(gfx::Pixel));
    gfx::BitmapView view{origin, m_whole.width, m_whole.height, m_width};
    view.clip = m_band;
    return view;
}

gfx::Size DibCanvas::MeasureText(const gfx::Font& font, std::wstring_view text) { return m_host.MeasureText(font, text); }

void DibCanvas::DrawClippedText(const gfx::Font& font, std::wstring_view text, gfx::Point origin, gfx::Pixel color,
                                gfx::Rect clip)
{
    SelectGuard select(m_dc.Get(), m_host.FontFor(font));
    SetBkMode(m_dc.Get(), TRANSPARENT);
    SetTextColor(m_dc.Get(), gfx::ToColorRef(color));
    // The clip is cut to the band, then it and the origin are moved into bitmap coordinates by
    // subtracting the band's corner.
    const gfx::Rect inBand = clip.Intersect(m_band);
    if (inBand.Empty()) {
        return;
    }
    const RECT r{inBand.left - m_band.left, inBand.top - m_band.top, inBand.right - m_band.left,
                 inBand.bottom - m_band.top};
    ExtTextOutW(m_dc.Get(), origin.x - m_band.left, origin.y - m_band.top, ETO_CLIPPED, &r, text.data(),
                static_cast<UINT>(text.size()), nullptr);
}

// One shared buffer is lent to one painter at a time. It returns null while the buffer is lent or
// when it cannot be made, and the caller then makes its own.
DibCanvas* Win32Host::LendBackBuffer(HDC reference, gfx::Size size)
{
    if (m_backBufferLent) {
        return nullptr;
    }
    if (!m_backBuffer || m_backBuffer->Size().width < size.width || m_backBuffer->Size().height < size.height) {
        // It grows per side and never shrinks: 800x600 asked for 640x700 becomes 800x700.
        const gfx::Size grown{std::max(size.width, m_backBuffer ? m_backBuffer->Size().width : 0),
                              std::max(size.height, m_backBuffer ? m_backBuffer->Size().height : 0)};
        // The old DC and bitmap are freed before the larger ones are made.
        m_backBuffer.reset();
        m_backBuffer = std::make_unique<DibCanvas>(*this, reference, grown.width, grown.height);
    }
    if (!m_backBuffer->Valid()) {
        m_backBuffer.reset();
        return nullptr;
    }
    m_backBufferLent = true;
    m_backBuffer->ShowBand(size, {0, 0, size.width, size.height});
    return m_backBuffer.get();
}

BackBuffer::BackBuffer(Win32Host& host, HDC reference, gfx::Size size) : m_host(host)
{
    m_canvas = host.LendBackBuffer(reference, size);
    m_lent = m_canvas != nullptr;
    if (!m_canvas) {
        m_own = std::make_unique<DibCanvas>(host, reference, size.width, size.height);
        // If this canvas cannot be made either, m_canvas stays null.
        m_canvas = m_own->Valid() ? m_own.get() : nullptr;
    }
}

BackBuffer::~BackBuffer()
{
    // Only the shared buffer is handed back; an own canvas goes with m_own.
    if (m_lent) {
        m_host.ReturnBackBuffer();
    }
}

UniqueRegion RegionFromRectangles(const std::vector<gfx::Rect>& rectangles)
{
    // The union starts empty, so an empty list gives an empty region.
    UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    for (const gfx::Rect& r : rectangles) {
        UniqueRegion part(CreateRectRgn(r.left, r.top, r.right, r.bottom));
        CombineRgn(region.Get(), region.Get(), part.Get(), RGN_OR);
    }
    return region;
}

} // namespace win32
