// A small byte-oriented LZ77 packing for data built into the program (the stored skin's pictures): packing is a
// build step, unpacking happens once at start-up, checks every length and offset, and never writes out of bounds.
#pragma once

#include "core/Result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace core {

// Layout: tokens until the output is complete. A token is one byte, the literal count in its high four bits and
// the match length minus 4 in its low four; a field of 15 continues in bytes that add 0..255 each, the last one
// below 255. The literals follow the token's literal count; a match follows unless the output is complete: a
// 16-bit little-endian distance (1 .. bytes written so far), then the match length's continuation bytes.
std::vector<uint8_t> Pack(std::span<const uint8_t> data);

// Unpacks to exactly `unpackedSize` bytes, or fails on any inconsistency.
Result<std::vector<uint8_t>> Unpack(std::span<const uint8_t> packed, size_t unpackedSize);
// The same into memory the caller provides, exactly `out.size()` bytes; on failure its contents are unspecified.
Status UnpackInto(std::span<const uint8_t> packed, std::span<uint8_t> out);

} // namespace core
