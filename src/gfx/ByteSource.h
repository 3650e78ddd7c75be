// Where a picture's bytes come from while it decodes: the bytes in memory, or a file the platform reads a piece
// at a time, so that a large file never has to sit in memory whole. Portable: no platform headers.
#pragma once

#include "core/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace gfx {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The size when the source was opened; reads never go past it (a pipe that is never closed has none).
    virtual uint64_t Size() const = 0;
    // Reads into `into` from `offset`: the count read, less than asked only at the end. Callable from any
    // thread, several at once.
    virtual core::Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> into) const = 0;
    // Whether the bytes are still those the source was opened with: a file written to, replaced or removed
    // since is not.
    virtual bool Unchanged() const { return true; }
    // Lets go of what reading holds (an open file) until the next read: between decodings the program keeps
    // no file open, so that nobody is kept from replacing or removing it.
    virtual void Rest() const {}
    // What the source keeps in memory between reads.
    virtual uint64_t HeldBytes() const { return 0; }
};

std::shared_ptr<const ByteSource> MemorySource(std::vector<uint8_t> bytes);

} // namespace gfx
