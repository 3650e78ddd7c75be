// Scales a picture that arrives row by row, top to bottom, into a bitmap of another size as the rows arrive, so
// that no bitmap of the source's size is ever needed. Portable: no platform headers (x86 vector code is chosen
// inside, with a plain C++ path that computes exactly the same numbers).
#pragma once

#include "gfx/Bitmap.h"

#include <cstdint>
#include <vector>

namespace gfx {

enum class ScaleFilter {
    // Each target pixel is the average of the source area it covers (a box filter; partly covered source
    // pixels count by their covered share), so detail is neither dropped nor aliased when shrinking. Weights
    // are fixed-point fractions of 1/32768; the result is within a fraction of a level of the exact average.
    Area,
    // Each target pixel repeats one source pixel, as StretchNearest picks it: for pictures that must keep to a
    // palette.
    Nearest,
};

class RowScaler {
public:
    // `target` is written row by row as soon as the source rows covering it have arrived; rows never reached
    // keep what they held.
    RowScaler(Size source, BitmapView target, ScaleFilter filter);

    // The next source row, `source.width` pixels. Extra rows beyond `source.height` are ignored.
    void AddRow(const Pixel* row);
    int RowsAdded() const { return m_rowsAdded; }
    // The first target row not written yet.
    int RowsEmitted() const { return m_nextTargetRow; }

private:
    void AddAreaRow(const Pixel* row);
    void SumDown(const Pixel* row, uint32_t weight, uint32_t nextWeight, bool intoNext);
    void AddNearestRow(const Pixel* row);
    void EmitAreaRow(int y);

    Size m_source;
    BitmapView m_target;
    ScaleFilter m_filter;
    int m_rowsAdded = 0;
    int m_nextTargetRow = 0;
    // Area: the open target row summed down its source rows, 4 channels of 1/128 level per source column, with
    // room for the padding taps below.
    std::vector<uint16_t> m_columnSums;
    std::vector<uint16_t> m_nextColumnSums; // the target row below, begun by a source row that spans both
    bool m_rowOpen = false;
    // Area: every target column takes m_taps consecutive source columns from m_firstColumn (weights of 1/32768
    // that add up to 32768; unused taps weigh 0), each weight repeated for the 4 channels: [column][tap][channel].
    int m_taps = 0;
    uint32_t m_rounding = 0;
    std::vector<uint32_t> m_firstColumn;
    std::vector<uint16_t> m_columnWeights;
    std::vector<int> m_nearestColumns; // Nearest: the source column of each target column
};

} // namespace gfx
