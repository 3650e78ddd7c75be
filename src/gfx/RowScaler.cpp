// The streaming scaler. Both axes are measured in units of 1 / (source size * target size) of the picture's
// extent, in which every source and every target pixel has a whole-number width, so each overlap is an exact
// integer. Area weights are that overlap as a fraction of the target pixel in 1/32768, rounded along a running
// sum so that every target pixel's weights add up to exactly 32768. A row is first summed down (each source row
// once, into 1/128 level per channel), and each finished target row then across; both in 16-bit lanes with the
// product's high half, 4 channels of 2 pixels at a time where SSE2 is there.
#include "gfx/RowScaler.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define GFX_ROWSCALER_SSE2 1
#include <cpuid.h>
#include <emmintrin.h>
#define GFX_TARGET_SSE2 __attribute__((target("sse2")))
#endif

namespace gfx {
namespace {

constexpr uint32_t kWeightOne = 32768;
// Summed down a column, a channel is kept in 1/128 level; summed across, in 1/64 level (the high half of the
// 16 x 16-bit product halves it once more): 255 * 64 leaves room in 16 bits for the rounding.
constexpr int kAcrossShift = 6;
constexpr uint32_t kAlpha = 0xFF000000u;

// The column of the source that StretchNearest would pick for target column x.
int NearestSource(int x, int targetSize, int sourceSize)
{
    return int(int64_t(x) * sourceSize / targetSize);
}

// The share of a target pixel of `extent` units up to `offset` units into it, in 1/32768, rounded.
uint32_t Share(uint64_t offset, uint64_t extent) { return uint32_t((offset * kWeightOne + extent / 2) / extent); }

// One source row weighted by `weight` and added to (or, for a target row's first source row, stored into) the
// column sums. The same arithmetic as the vector path below, lane for lane.
void SumDownPlain(const Pixel* row, int width, uint32_t weight, bool add, uint16_t* sums, int from)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(row);
    for (int k = from * 4; k < width * 4; ++k) {
        const auto term = uint16_t(((uint32_t(bytes[k]) << 8) * weight) >> 16);
        sums[k] = add ? uint16_t(sums[k] + term) : term;
    }
}

// Target pixel `x` of a row: its taps' column sums times their weights, summed across.
Pixel AcrossPixel(const uint16_t* sums, uint32_t first, const uint16_t* weights, int taps, uint32_t rounding)
{
    uint32_t out = kAlpha;
    for (int c = 0; c < 3; ++c) {
        uint32_t sum = 0;
        for (int t = 0; t < taps; ++t) {
            sum += (uint32_t(sums[(first + uint32_t(t)) * 4 + uint32_t(c)]) * weights[t * 4]) >> 16;
        }
        out |= std::min<uint32_t>(255, (sum + rounding) >> kAcrossShift) << (8 * c);
    }
    return out;
}

void SumAcrossPlain(const uint16_t* sums, const uint32_t* firsts, const uint16_t* weights, int taps, int width,
                    uint32_t rounding, Pixel* out)
{
    for (int x = 0; x < width; ++x) {
        out[x] = AcrossPixel(sums, firsts[x], weights + size_t(x) * size_t(taps) * 4, taps, rounding);
    }
}

#ifdef GFX_ROWSCALER_SSE2
bool HasSse2()
{
#ifdef __x86_64__
    return true;
#else
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_SSE2) != 0;
#endif
}

const bool kHasSse2 = HasSse2();

// Each byte into the high half of a 16-bit lane: the high half of its product with the weight is then the
// channel times the weight in 1/128 level.
GFX_TARGET_SSE2 inline void SumDownStep(__m128i pixels, __m128i w, bool add, uint16_t* sums)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i low = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, pixels), w);
    __m128i high = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, pixels), w);
    __m128i* out = reinterpret_cast<__m128i*>(sums);
    if (add) {
        low = _mm_add_epi16(low, _mm_loadu_si128(out));
        high = _mm_add_epi16(high, _mm_loadu_si128(out + 1));
    }
    _mm_storeu_si128(out, low);
    _mm_storeu_si128(out + 1, high);
}

// One source row into the open target row's sums (`weight`) and, when `nextSums` is given, at once into the
// next target row's, which it starts (`nextWeight`): a source row across a target row's bottom edge is read
// once.
GFX_TARGET_SSE2 void SumDownSse2(const Pixel* row, int width, uint32_t weight, bool add, uint16_t* sums,
                                 uint32_t nextWeight, uint16_t* nextSums)
{
    const __m128i w = _mm_set1_epi16(short(uint16_t(weight)));
    const __m128i nextW = _mm_set1_epi16(short(uint16_t(nextWeight)));
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        SumDownStep(pixels, w, add, sums + size_t(x) * 4);
        if (nextSums != nullptr) {
            SumDownStep(pixels, nextW, false, nextSums + size_t(x) * 4);
        }
    }
    SumDownPlain(row, width, weight, add, sums, x);
    if (nextSums != nullptr) {
        SumDownPlain(row, width, nextWeight, false, nextSums, x);
    }
}

// Two taps of one target pixel per step: the sums of two neighbouring columns are 16 neighbouring bytes. The
// halves of each pixel's total are added up with its neighbour's, so that two pixels are packed at once.
GFX_TARGET_SSE2 inline __m128i AcrossTwoTaps(const uint16_t* sums, const uint16_t* weights, int taps)
{
    __m128i sum = _mm_setzero_si128();
    for (int t = 0; t < taps; t += 2) {
        const __m128i columns = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + t * 4));
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + t * 4));
        sum = _mm_add_epi16(sum, _mm_mulhi_epu16(columns, w));
    }
    return sum;
}

GFX_TARGET_SSE2 void SumAcrossSse2(const uint16_t* sums, const uint32_t* firsts, const uint16_t* weights, int taps,
                                   int width, uint32_t rounding, Pixel* out)
{
    const __m128i round = _mm_set1_epi16(short(rounding));
    const __m128i alpha = _mm_set1_epi32(int(kAlpha));
    const size_t stride = size_t(taps) * 4;
    for (int x = 0; x < width; x += 2) {
        const __m128i left = AcrossTwoTaps(sums + size_t(firsts[x]) * 4, weights + size_t(x) * stride, taps);
        const __m128i right = AcrossTwoTaps(sums + size_t(firsts[x + 1]) * 4, weights + size_t(x + 1) * stride, taps);
        __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(left, right), _mm_unpackhi_epi64(left, right));
        sum = _mm_srli_epi16(_mm_add_epi16(sum, round), kAcrossShift);
        const __m128i pixels = _mm_or_si128(_mm_packus_epi16(sum, sum), alpha);
        if (x + 1 < width) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), pixels);
        } else {
            out[x] = Pixel(_mm_cvtsi128_si32(pixels));
        }
    }
}

#endif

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
    // Source column i spans [i * target width, (i + 1) * target width); target column x spans
    // [x * source width, (x + 1) * source width).
    const uint64_t sourceUnit = uint64_t(target.width);
    const uint64_t targetUnit = uint64_t(source.width);
    const auto firstOf = [&](uint64_t x) { return uint32_t(x * targetUnit / sourceUnit); };
    const auto endOf = [&](uint64_t x) { return uint32_t(((x + 1) * targetUnit + sourceUnit - 1) / sourceUnit); };
    for (uint64_t x = 0; x < uint64_t(target.width); ++x) {
        m_taps = std::max(m_taps, int(endOf(x) - firstOf(x)));
    }
    // Each term summed lost a fraction of its last unit, on average half a unit: of 1/128 level down a column
    // (halved again across) and of 1/64 level across. The rounding makes up for that on average.
    const uint32_t verticalTaps = uint32_t(source.height / target.height) + 2;
    m_rounding = (1u << (kAcrossShift - 1)) + (verticalTaps / 2 + uint32_t(m_taps) + 1) / 2;
    // Taps go in twos, as the vector path takes them. It writes target pixels in pairs too: an odd last one has a
    // partner of weight 0.
    m_taps = (m_taps + 1) / 2 * 2;
    const size_t paired = (size_t(target.width) + 1) / 2 * 2;
    m_firstColumn.assign(paired, 0);
    m_columnWeights.assign(paired * size_t(m_taps) * 4, 0);
    for (uint64_t x = 0; x < uint64_t(target.width); ++x) {
        const uint32_t first = firstOf(x);
        const uint64_t start = x * targetUnit;
        m_firstColumn[x] = first;
        for (uint32_t i = first; i < endOf(x); ++i) {
            const uint64_t from = std::max(uint64_t(i) * sourceUnit, start) - start;
            const uint64_t to = std::min(uint64_t(i + 1) * sourceUnit, start + targetUnit) - start;
            const auto weight = uint16_t(Share(to, targetUnit) - Share(from, targetUnit));
            uint16_t* lanes = &m_columnWeights[(x * size_t(m_taps) + (i - first)) * 4];
            std::fill(lanes, lanes + 4, weight);
        }
    }
    if (target.width % 2 != 0) {
        m_firstColumn.back() = m_firstColumn[size_t(target.width) - 1];
    }
    // The last columns' unused taps read up to m_taps - 1 columns past the source's end, with weight 0.
    m_columnSums.assign((size_t(source.width) + size_t(m_taps)) * 4, 0);
    m_nextColumnSums = m_columnSums;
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

void RowScaler::SumDown(const Pixel* row, uint32_t weight, uint32_t nextWeight, bool intoNext)
{
    uint16_t* next = intoNext ? m_nextColumnSums.data() : nullptr;
#ifdef GFX_ROWSCALER_SSE2
    if (kHasSse2) {
        SumDownSse2(row, m_source.width, weight, m_rowOpen, m_columnSums.data(), nextWeight, next);
        return;
    }
#endif
    SumDownPlain(row, m_source.width, weight, m_rowOpen, m_columnSums.data(), 0);
    if (next != nullptr) {
        SumDownPlain(row, m_source.width, nextWeight, false, next, 0);
    }
}

void RowScaler::AddAreaRow(const Pixel* row)
{
    // This source row spans [rowStart, rowEnd); target row y spans [y * source height, (y + 1) * source height).
    const uint64_t targetUnit = uint64_t(m_source.height);
    const uint64_t rowStart = uint64_t(m_rowsAdded) * uint64_t(m_target.height);
    const uint64_t rowEnd = rowStart + uint64_t(m_target.height);
    while (m_nextTargetRow < m_target.height) {
        const uint64_t targetStart = uint64_t(m_nextTargetRow) * targetUnit;
        const uint64_t targetEnd = targetStart + targetUnit;
        const uint32_t weight = Share(std::min(rowEnd, targetEnd) - targetStart, targetUnit) -
                                Share(std::max(rowStart, targetStart) - targetStart, targetUnit);
        // Shrinking, a source row across a target row's bottom edge ends within the next target row: both
        // take their share in one pass.
        const bool straddles = targetEnd < rowEnd && m_nextTargetRow + 1 < m_target.height &&
                               targetEnd + targetUnit >= rowEnd;
        const uint32_t nextWeight = straddles ? Share(rowEnd - targetEnd, targetUnit) : 0;
        SumDown(row, weight, nextWeight, straddles);
        m_rowOpen = true;
        if (targetEnd > rowEnd) {
            break; // the target row goes on into the next source row
        }
        EmitAreaRow(m_nextTargetRow++);
        if (straddles) {
            std::swap(m_columnSums, m_nextColumnSums);
            m_rowOpen = true;
            if (targetEnd + targetUnit == rowEnd) {
                EmitAreaRow(m_nextTargetRow++);
            }
            break;
        }
        if (targetEnd == rowEnd) {
            break;
        }
    }
}

void RowScaler::EmitAreaRow(int y)
{
    const uint32_t rounding = m_rounding;
#ifdef GFX_ROWSCALER_SSE2
    if (kHasSse2) {
        SumAcrossSse2(m_columnSums.data(), m_firstColumn.data(), m_columnWeights.data(), m_taps, m_target.width,
                      rounding, m_target.Row(y));
        m_rowOpen = false;
        return;
    }
#endif
    SumAcrossPlain(m_columnSums.data(), m_firstColumn.data(), m_columnWeights.data(), m_taps, m_target.width,
                   rounding, m_target.Row(y));
    m_rowOpen = false;
}

} // namespace gfx
