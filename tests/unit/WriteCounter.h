// Counting the writes of a painting per pixel, for tests that check that a repaint keeps to its clip and writes
// no pixel twice.
#pragma once

#include "gfx/Bitmap.h"
#include "gfx/Draw.h"

#include <cstddef>
#include <vector>

namespace painttest {

// No drawing produces this colour (alpha 0): a pixel that still holds it was never written.
constexpr gfx::Pixel kSentinel = 0x00123457u;

// Counts writes per pixel of one bitmap (rows without gaps); writes elsewhere (into other bitmaps) are counted
// apart.
class WriteCounter final : public gfx::WriteObserver {
public:
    explicit WriteCounter(gfx::ConstBitmapView bitmap)
        : m_first(bitmap.pixels), m_width(bitmap.stride), m_counts(size_t(bitmap.stride) * size_t(bitmap.height), 0)
    {
    }
    void Wrote(const gfx::Pixel* first, int count) override
    {
        const std::ptrdiff_t at = first - m_first;
        if (at < 0 || at + count > std::ptrdiff_t(m_counts.size())) {
            ++m_elsewhere;
            return;
        }
        for (int i = 0; i < count; ++i) {
            ++m_counts[size_t(at + i)];
        }
    }
    int At(int x, int y) const { return m_counts[size_t(y) * size_t(m_width) + size_t(x)]; }
    int Elsewhere() const { return m_elsewhere; }

private:
    const gfx::Pixel* m_first;
    int m_width;
    std::vector<int> m_counts;
    int m_elsewhere = 0;
};

} // namespace painttest
