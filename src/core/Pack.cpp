// Packing and unpacking of built-in data. The packer finds matches greedily through a hash of the next four
// bytes; the unpacker trusts nothing in the packed bytes.
#include "core/Pack.h"

#include <algorithm>
#include <cstring>

namespace core {
namespace {

constexpr size_t kMinMatch = 4;
constexpr size_t kMaxDistance = 65535;
constexpr int kHashBits = 16;

uint32_t Hash(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return (v * 2654435761u) >> (32 - kHashBits);
}

void PutCount(std::vector<uint8_t>& out, size_t rest)
{
    for (; rest >= 255; rest -= 255) {
        out.push_back(255);
    }
    out.push_back(static_cast<uint8_t>(rest));
}

void PutSequence(std::vector<uint8_t>& out, const uint8_t* literals, size_t literalCount, size_t distance,
                 size_t matchLength)
{
    const size_t matchField = matchLength == 0 ? 0 : matchLength - kMinMatch;
    out.push_back(static_cast<uint8_t>((std::min<size_t>(literalCount, 15) << 4) | std::min<size_t>(matchField, 15)));
    if (literalCount >= 15) {
        PutCount(out, literalCount - 15);
    }
    out.insert(out.end(), literals, literals + literalCount);
    if (matchLength == 0) {
        return;
    }
    out.push_back(static_cast<uint8_t>(distance));
    out.push_back(static_cast<uint8_t>(distance >> 8));
    if (matchField >= 15) {
        PutCount(out, matchField - 15);
    }
}

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    bool AtEnd() const { return m_pos == m_bytes.size(); }
    size_t Remaining() const { return m_bytes.size() - m_pos; }
    bool Byte(uint8_t& out)
    {
        if (m_pos >= m_bytes.size()) {
            return false;
        }
        out = m_bytes[m_pos++];
        return true;
    }
    // A four-bit field and, when it is 15, its continuation bytes.
    bool Count(size_t field, size_t limit, size_t& out)
    {
        out = field;
        uint8_t more = 255;
        while (field == 15 && more == 255) {
            if (!Byte(more) || out > limit) {
                return false;
            }
            out += more;
        }
        return out <= limit;
    }
    bool Take(size_t count, const uint8_t*& out)
    {
        if (count > m_bytes.size() - m_pos) {
            return false;
        }
        out = m_bytes.data() + m_pos;
        m_pos += count;
        return true;
    }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
};

} // namespace

std::vector<uint8_t> Pack(std::span<const uint8_t> data)
{
    std::vector<uint8_t> out;
    std::vector<int64_t> last(size_t(1) << kHashBits, -1);
    size_t anchor = 0;
    size_t pos = 0;
    while (data.size() >= kMinMatch && pos <= data.size() - kMinMatch) {
        const uint32_t h = Hash(data.data() + pos);
        const int64_t candidate = last[h];
        last[h] = int64_t(pos);
        if (candidate < 0 || pos - size_t(candidate) > kMaxDistance ||
            std::memcmp(data.data() + candidate, data.data() + pos, kMinMatch) != 0) {
            ++pos;
            continue;
        }
        size_t length = kMinMatch;
        while (pos + length < data.size() && data[size_t(candidate) + length] == data[pos + length]) {
            ++length;
        }
        PutSequence(out, data.data() + anchor, pos - anchor, pos - size_t(candidate), length);
        pos += length;
        anchor = pos;
    }
    if (anchor < data.size() || data.empty()) {
        PutSequence(out, data.data() + anchor, data.size() - anchor, 0, 0);
    }
    return out;
}

Status UnpackInto(std::span<const uint8_t> packed, std::span<uint8_t> out)
{
    const size_t unpackedSize = out.size();
    size_t written = 0;
    Reader in(packed);
    do {
        uint8_t token = 0;
        size_t literalCount = 0;
        const uint8_t* literals = nullptr;
        if (!in.Byte(token) || !in.Count(token >> 4, unpackedSize - written, literalCount) ||
            !in.Take(literalCount, literals)) {
            return Error{"Packed data is damaged: literals run past the end"};
        }
        if (literalCount <= 16 && unpackedSize - written >= 16 && in.Remaining() >= 16 - literalCount) {
            // Short runs, the common case, are copied 16 bytes at a time: there is room on both sides, and the
            // bytes past the run are written again by what follows.
            std::memcpy(out.data() + written, literals, 16);
            written += literalCount;
        } else if (literalCount > 0) {
            std::memcpy(out.data() + written, literals, literalCount);
            written += literalCount;
        }
        if (written == unpackedSize) {
            break;
        }
        uint8_t low = 0, high = 0;
        size_t matchLength = 0;
        if (!in.Byte(low) || !in.Byte(high) || !in.Count(token & 15, unpackedSize - written, matchLength)) {
            return Error{"Packed data is damaged: a match is cut short"};
        }
        const size_t distance = size_t(low) | (size_t(high) << 8);
        matchLength += kMinMatch;
        if (distance == 0 || distance > written || matchLength > unpackedSize - written) {
            return Error{"Packed data is damaged: a match reaches outside the data"};
        }
        uint8_t* to = out.data() + written;
        if (distance >= 16 && unpackedSize - written - matchLength >= 16) {
            // Far enough back that no 16-byte piece reads what it writes; the last piece may run past the match
            // into room that later bytes fill.
            for (size_t done = 0; done < matchLength; done += 16) {
                std::memcpy(to + done, to + done - distance, 16);
            }
        } else if (distance == 1) {
            std::memset(to, to[-1], matchLength); // a run of one byte, the commonest in flat pictures
        } else {
            // An overlapping match repeats its first `distance` bytes. What is copied so far repeats them too, so
            // each copy may take from twice as far back: a run of 24-bit pixels costs a few copies, not one per
            // pixel. The step stays a multiple of the distance and never exceeds what has been written.
            size_t step = distance;
            for (size_t done = 0; done < matchLength; done += step, step *= 2) {
                std::memcpy(to + done, to + done - step, std::min(step, matchLength - done));
            }
        }
        written += matchLength;
    } while (written < unpackedSize);
    if (!in.AtEnd()) {
        return Error{"Packed data is damaged: bytes after the end"};
    }
    return Success();
}

Result<std::vector<uint8_t>> Unpack(std::span<const uint8_t> packed, size_t unpackedSize)
{
    std::vector<uint8_t> out(unpackedSize);
    if (auto status = UnpackInto(packed, out); !status) {
        return Error{status.ErrorMessage()};
    }
    return out;
}

} // namespace core
