// A drawing surface for the portable core: 32-bit pixels plus text, which only the host can render, and the
// clip rectangle of a partial repaint.
// The Win32 host backs it with a DIB section and GDI text; the null host renders text as solid boxes
// and records every call, so that tests can check what was written where.
#pragma once

#include "gfx/Bitmap.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace gfx {

enum class FontStyle : unsigned { Regular = 0, Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
constexpr FontStyle operator|(FontStyle a, FontStyle b) { return FontStyle(unsigned(a) | unsigned(b)); }
constexpr bool HasStyle(FontStyle set, FontStyle s) { return (unsigned(set) & unsigned(s)) != 0; }

// Character sets as Win32 numbers them; the core only passes them through.
constexpr int kDefaultCharset = 1;
constexpr int kGb2312Charset = 134;

struct Font {
    std::wstring name = L"Arial";
    int height = 14;           // negative: character height in pixels; positive: cell height
    FontStyle style = FontStyle::Regular;
    int charset = kDefaultCharset;
    friend bool operator==(const Font&, const Font&) = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    // The pixels to draw into; with a clip rectangle set, the view carries it, so that drawing through gfx
    // leaves every pixel outside it alone.
    BitmapView Target() { return m_clip ? ClippedTo(Pixels(), *m_clip) : Pixels(); }
    virtual Size MeasureText(const Font& font, std::wstring_view text) = 0;
    // Draws with a transparent background; `origin` is the top-left of the text cell; nothing outside `clip`
    // nor outside the canvas's clip rectangle (a text entirely outside the latter is not drawn at all).
    void DrawText(const Font& font, std::wstring_view text, Point origin, Pixel color, Rect clip)
    {
        if (m_clip) {
            clip = {std::max(clip.left, m_clip->left), std::max(clip.top, m_clip->top),
                    std::min(clip.right, m_clip->right), std::min(clip.bottom, m_clip->bottom)};
            if (clip.left >= clip.right || clip.top >= clip.bottom) {
                return;
            }
        }
        DrawClippedText(font, text, origin, color, clip);
    }

    // The area a partial repaint may touch, in the target's coordinates; nothing means the whole target.
    const std::optional<Rect>& Clip() const { return m_clip; }
    void SetClip(std::optional<Rect> clip) { m_clip = clip; }
    // Whether anything drawn inside `area` could show: painters skip whatever lies wholly outside the clip.
    bool Touches(Rect area) const
    {
        return !area.Empty() && (!m_clip || (area.left < m_clip->right && m_clip->left < area.right &&
                                             area.top < m_clip->bottom && m_clip->top < area.bottom));
    }

protected:
    virtual BitmapView Pixels() = 0;
    virtual void DrawClippedText(const Font& font, std::wstring_view text, Point origin, Pixel color, Rect clip) = 0;

private:
    std::optional<Rect> m_clip;
};

// Sets a canvas's clip rectangle for one scope and puts the previous one back.
class ScopedClip {
public:
    ScopedClip(Canvas& canvas, std::optional<Rect> clip) : m_canvas(canvas), m_previous(canvas.Clip())
    {
        m_canvas.SetClip(clip);
    }
    ~ScopedClip() { m_canvas.SetClip(m_previous); }
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;

private:
    Canvas& m_canvas;
    std::optional<Rect> m_previous;
};

} // namespace gfx
