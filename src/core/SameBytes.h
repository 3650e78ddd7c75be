// Whether a stream (a file, say) holds exactly the bytes already in memory, read a chunk at a time so that the
// check never needs a second whole copy. Portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace core {

// Fills up to `size` bytes at `into` and returns how many it filled: 0 at the end of the stream, nothing on an
// error.
using ChunkReader = std::function<std::optional<size_t>(uint8_t* into, size_t size)>;

// True when the stream ends exactly after bytes equal to `bytes`; any difference, a longer or shorter stream or
// a read error gives false. Reads at most `chunkBytes` at a time (short reads are fine).
bool StreamHoldsBytes(const ChunkReader& read, std::span<const uint8_t> bytes, size_t chunkBytes);

} // namespace core
