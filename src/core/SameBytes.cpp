// The chunked comparison of a stream with bytes in memory.
#include "core/SameBytes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace core {

bool StreamHoldsBytes(const ChunkReader& read, std::span<const uint8_t> bytes, size_t chunkBytes)
{
    // At least one byte, so that a chunk size of 0 still lets each read make progress instead of
    // returning 0 and passing for the end of the stream.
    std::vector<uint8_t> chunk(std::max<size_t>(chunkBytes, 1));
    size_t done = 0;
    for (;;) {
        const std::optional<size_t> got = read(chunk.data(), chunk.size());
        if (!got || *got > chunk.size()) {
            return false;
        }
        if (*got == 0) {
            return done == bytes.size();
        }
        // `done` never exceeds `bytes.size()`, so the subtraction cannot wrap; a stream longer
        // than `bytes` fails here, at its first extra chunk.
        if (*got > bytes.size() - done || std::memcmp(chunk.data(), bytes.data() + done, *got) != 0) {
            return false;
        }
        done += *got;
    }
}

} // namespace core
