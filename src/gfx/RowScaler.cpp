// The streaming scaler. Both axes are measured in units of 1 / (source size * target size) of the picture's
// extent, in which every source and every target pixel has a whole-number width: source pixel i spans
// [i * targetWidth, (i + 1) * targetWidth) and target pixel x spans [x * sourceWidth, (x + 1) * sourceWidth), so
// the overlaps are exact integers and every target pixel's weights add up to exactly the source size.
#include "gfx/RowScaler.h"

#include <algorithm>
#include <cassert>

namespace gfx {
namespace {

constexpr int kReciprocalShift = 48;

// The column of the source that StretchNearest would pick for target column x.
int NearestSource(int x, int targetSize, int sourceSize)
{
    return int(int64_t(x) * sourceSize / targetSize);
}

} // namespace

RowScaler::RowScaler(Size source, BitmapView target, ScaleFilter filter)
    : m_source(source), m_target(target), m_filter(filter)
{
    assert(source.width > 0 && source.height > 0 && target.width > 0 && target.height > 0 && "empty scaling");
    if (filter == ScaleFilter::Nearest) {
        m_nearestColumns.resize(size_t(target.width));
        for (int x = 0; x < target.width; ++x) {
            m_nearestColumns[size_t(x)] = NearestSource(x, target.width, source.width);
        }
        return;
    }
    const uint64_t sourceUnit = uint64_t(target.width); // width of a source column
    const uint64_t targetUnit = uint64_t(source.width); // width of a target column
    uint64_t position = 0;
    uint32_t i = 0;
    uint32_t x = 0;
    m_columns.reserve(size_t(source.width) + size_t(target.width));
    while (i < uint32_t(source.width) && x < uint32_t(target.width)) {
        const uint64_t sourceEnd = (i + 1) * sourceUnit;
        const uint64_t targetEnd = (x + 1) * targetUnit;
        const uint64_t end = std::min(sourceEnd, targetEnd);
        m_columns.push_back({x, i, uint32_t(end - position)});
        position = end;
        i += end == sourceEnd;
        x += end == targetEnd;
    }
    m_rowSums.resize(size_t(target.width) * 3);
    m_accumulated.resize(size_t(target.width) * 3);
    m_reciprocal = (uint64_t(1) << kReciprocalShift) / (uint64_t(source.width) * uint64_t(source.height));
}

void RowScaler::AddRow(const Pixel* row)
{
    if (m_rowsAdded >= m_source.height) {
        return;
    }
    if (m_filter == ScaleFilter::Nearest) {
        AddNearestRow(row);
    } else {
        AddAreaRow(row);
    }
    ++m_rowsAdded;
}

void RowScaler::AddNearestRow(const Pixel* row)
{
    while (m_nextTargetRow < m_target.height &&
           NearestSource(m_nextTargetRow, m_target.height, m_source.height) == m_rowsAdded) {
        Pixel* out = m_target.Row(m_nextTargetRow);
        for (int x = 0; x < m_target.width; ++x) {
            out[x] = row[m_nearestColumns[size_t(x)]];
        }
        ++m_nextTargetRow;
    }
}

void RowScaler::AddAreaRow(const Pixel* row)
{
    std::fill(m_rowSums.begin(), m_rowSums.end(), 0u);
    uint32_t* sums = m_rowSums.data();
    for (const Contribution& c : m_columns) {
        const Pixel p = row[c.source];
        uint32_t* sum = sums + size_t(c.target) * 3;
        sum[0] += c.weight * RedOf(p);
        sum[1] += c.weight * GreenOf(p);
        sum[2] += c.weight * BlueOf(p);
    }
    // This source row spans [rowStart, rowEnd); target row y spans [y * source height, (y + 1) * source height).
    const uint64_t targetUnit = uint64_t(m_source.height);
    const uint64_t rowStart = uint64_t(m_rowsAdded) * uint64_t(m_target.height);
    const uint64_t rowEnd = rowStart + uint64_t(m_target.height);
    while (m_nextTargetRow < m_target.height) {
        const uint64_t targetStart = uint64_t(m_nextTargetRow) * targetUnit;
        const uint64_t targetEnd = targetStart + targetUnit;
        const uint64_t weight = std::min(rowEnd, targetEnd) - std::max(rowStart, targetStart);
        for (size_t k = 0; k < m_accumulated.size(); ++k) {
            m_accumulated[k] += weight * sums[k];
        }
        if (targetEnd > rowEnd) {
            break; // the target row goes on into the next source row
        }
        EmitAreaRow(m_nextTargetRow++);
        if (targetEnd == rowEnd) {
            break;
        }
    }
}

void RowScaler::EmitAreaRow(int y)
{
    constexpr uint64_t kHalf = uint64_t(1) << (kReciprocalShift - 1);
    Pixel* out = m_target.Row(y);
    for (int x = 0; x < m_target.width; ++x) {
        uint64_t* sum = &m_accumulated[size_t(x) * 3];
        const auto channel = [&](int c) { return uint8_t(std::min<uint64_t>(255, (sum[c] * m_reciprocal + kHalf) >> kReciprocalShift)); };
        out[x] = Rgb(channel(0), channel(1), channel(2));
        sum[0] = sum[1] = sum[2] = 0;
    }
}

} // namespace gfx
