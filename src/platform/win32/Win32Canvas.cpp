// The DIB-backed canvas every window paints through, and regions made of rectangles.
#include "platform/win32/Win32Host.h"

#include <algorithm>

namespace win32 {

DibCanvas::DibCanvas(Win32Host& host, HDC reference, int width, int height)
    : m_host(host), m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_dc(CreateCompatibleDC(reference))
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = m_width;
    info.bmiHeader.biHeight = -m_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_bitmap = UniqueBitmap(CreateDIBSection(m_dc.Get(), &info, DIB_RGB_COLORS, &m_bits, nullptr, 0));
    if (m_bitmap) {
        m_previous = SelectObject(m_dc.Get(), m_bitmap.Get());
    }
}

DibCanvas::~DibCanvas()
{
    if (m_previous) {
        SelectObject(m_dc.Get(), m_previous);
    }
}

gfx::BitmapView DibCanvas::Pixels()
{
    GdiFlush();
    return {static_cast<gfx::Pixel*>(m_bits), m_width, m_height, m_width};
}

gfx::Size DibCanvas::MeasureText(const gfx::Font& font, std::wstring_view text) { return m_host.MeasureText(font, text); }

void DibCanvas::DrawClippedText(const gfx::Font& font, std::wstring_view text, gfx::Point origin, gfx::Pixel color,
                                gfx::Rect clip)
{
    SelectGuard select(m_dc.Get(), m_host.FontFor(font));
    SetBkMode(m_dc.Get(), TRANSPARENT);
    SetTextColor(m_dc.Get(), gfx::ToColorRef(color));
    const RECT r{clip.left, clip.top, clip.right, clip.bottom};
    ExtTextOutW(m_dc.Get(), origin.x, origin.y, ETO_CLIPPED, &r, text.data(), static_cast<UINT>(text.size()), nullptr);
}

UniqueRegion RegionFromRectangles(const std::vector<gfx::Rect>& rectangles)
{
    UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    for (const gfx::Rect& r : rectangles) {
        UniqueRegion part(CreateRectRgn(r.left, r.top, r.right, r.bottom));
        CombineRgn(region.Get(), region.Get(), part.Get(), RGN_OR);
    }
    return region;
}

} // namespace win32
