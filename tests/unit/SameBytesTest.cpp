// The chunked comparison of a stream with bytes in memory: equal streams pass whatever the chunk and read sizes,
// and one changed byte anywhere, a shorter or longer stream or a read error fail it.
#include "core/SameBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// A stream over `data` that hands out at most `readSize` bytes a call and fails on the call `failAt` (0: never).
core::ChunkReader Stream(const std::vector<uint8_t>& data, size_t readSize, int failAt = 0)
{
    return [&data, readSize, failAt, offset = size_t(0), calls = 0](uint8_t* into, size_t size) mutable
               -> std::optional<size_t> {
        if (++calls == failAt) {
            return std::nullopt;
        }
        const size_t n = std::min({size, readSize, data.size() - offset});
        std::copy_n(data.begin() + ptrdiff_t(offset), n, into);
        offset += n;
        return n;
    };
}

TEST(SameBytes, OnlyAStreamOfExactlyTheBytesMatches)
{
    std::vector<uint8_t> bytes(1000);
    std::iota(bytes.begin(), bytes.end(), uint8_t(7));
    auto changedAt = [&](size_t at) {
        std::vector<uint8_t> data = bytes;
        data[at] ^= 0x01;
        return data;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        bool same;
    };
    const Case cases[] = {
        {"the same bytes", bytes, true},
        {"first byte changed", changedAt(0), false},
        {"a byte changed at a chunk's start", changedAt(64), false},
        {"a byte changed in the middle", changedAt(517), false},
        {"last byte changed", changedAt(999), false},
        {"one byte shorter", {bytes.begin(), bytes.end() - 1}, false},
        {"one byte longer", [&] { auto d = bytes; d.push_back(0); return d; }(), false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        for (const size_t readSize : {size_t(1), size_t(7), size_t(64), size_t(4096)}) {
            EXPECT_EQ(core::StreamHoldsBytes(Stream(c.stream, readSize), bytes, 64), c.same)
                << c.name << ", " << readSize << " bytes a read";
        }
    }
    const std::vector<uint8_t> none;
    EXPECT_TRUE(core::StreamHoldsBytes(Stream(none, 64), {}, 64)) << "an empty stream holds no bytes";
    for (const int failAt : {1, 3, 17}) {
        EXPECT_FALSE(core::StreamHoldsBytes(Stream(bytes, 64, failAt), bytes, 64)) << "read error at call " << failAt;
    }
}

} // namespace
