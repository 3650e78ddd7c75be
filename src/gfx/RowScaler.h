// Scales a picture that arrives row by row, top to bottom, into a bitmap of another size as the rows arrive, so
// that no bitmap of the source's size is ever needed. Portable: no platform headers.
#pragma once

#include "gfx/Bitmap.h"

#include <cstdint>
#include <vector>

namespace gfx {

enum class ScaleFilter {
    // Each target pixel is the exact average of the source area it covers (a box filter; partly covered source
    // pixels count by their covered share), so detail is neither dropped nor aliased when shrinking.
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

private:
    struct Contribution {
        uint32_t target;
        uint32_t source;
        uint32_t weight;
    };
    void AddAreaRow(const Pixel* row);
    void AddNearestRow(const Pixel* row);
    void EmitAreaRow(int y);

    Size m_source;
    BitmapView m_target;
    ScaleFilter m_filter;
    int m_rowsAdded = 0;
    int m_nextTargetRow = 0;
    std::vector<Contribution> m_columns;  // Area: every overlap of a source column with a target column
    std::vector<uint32_t> m_rowSums;      // Area: the current source row summed per target column, 3 channels
    std::vector<uint64_t> m_accumulated;  // Area: the open target row, 3 channels
    uint64_t m_reciprocal = 0;            // 2^48 / (source width * source height): the box's full weight
    std::vector<int> m_nearestColumns;    // Nearest: the source column of each target column
};

} // namespace gfx
