// Bytes held in memory as a source.
#include "gfx/ByteSource.h"

#include <algorithm>
#include <cstring>

namespace gfx {
namespace {

class Memory final : public ByteSource {
public:
    explicit Memory(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    uint64_t Size() const override { return m_bytes.size(); }
    core::Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> into) const override
    {
        // An offset at or past the end reads nothing and returns a count of 0, not an error.
        if (offset >= m_bytes.size()) {
            return size_t(0);
        }
        // Reads at most what remains after `offset`: for 10 bytes, offset 7 and 8 asked, it copies
        // 3.
        const size_t count = std::min<uint64_t>(into.size(), m_bytes.size() - offset);
        std::memcpy(into.data(), m_bytes.data() + offset, count);
        return count;
    }
    // Counts the vector's capacity, not its size, so spare allocation also counts as held.
    uint64_t HeldBytes() const override { return m_bytes.capacity(); }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace

std::shared_ptr<const ByteSource> MemorySource(std::vector<uint8_t> bytes)
{
    return std::make_shared<const Memory>(std::move(bytes));
}

} // namespace gfx
