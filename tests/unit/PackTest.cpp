// Packing of built-in data: what is packed unpacks to itself, whatever its shape, and damaged packed bytes are
// refused rather than read or written out of bounds.
#include "core/Pack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the text's characters as bytes, with no terminating zero, so text cases compare as byte
// vectors.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(Pack, UnpacksToWhatWasPacked)
{
    std::vector<uint8_t> noise(70000);
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    uint32_t seed = 12345;
    for (auto& b : noise) {
        seed = seed * 1103515245u + 12345u;
        // The top byte of each 32-bit state is used, since the low bits of this kind of generator
        // repeat with short periods.
        b = uint8_t(seed >> 24);
    }
    std::vector<uint8_t> farRepeat = noise; // a match further back than a distance can reach
    // The copied first 1000 bytes start 70000 bytes back from where they are appended.
    farRepeat.insert(farRepeat.end(), noise.begin(), noise.begin() + 1000);
    std::vector<uint8_t> picture; // rows of flat colour with a few edges, like the skin's pictures
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 500; ++x) {
            // Columns 0 to 99 hold 7, columns 100 to 299 hold 9 or 10 depending on whether the row
            // is even or odd, and columns 300 to 499 hold 200. That is 100,000 bytes made of a few
            // long runs per row.
            picture.push_back(uint8_t(x < 100 ? 7 : x < 300 ? 9 + (y & 1) : 200));
        }
    }
    const struct {
        const char* name;
        std::vector<uint8_t> data;
    } cases[] = {
        {"empty", {}},
        {"one byte", {42}},
        {"shorter than a match", Bytes("abc")},
        {"a long run (overlapping match)", std::vector<uint8_t>(100000, 0xAB)},
        {"long literals (counts of 15 and more)", std::vector<uint8_t>(noise.begin(), noise.begin() + 600)},
        {"noise", noise},
        {"repeat beyond the reach of a distance", farRepeat},
        {"text with repeats", Bytes("[button]\nskinrect=1,2,3,4\n[button2]\nskinrect=1,2,3,5\nskinrect=1,2,3,4\n")},
        {"picture-like", picture},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> packed = core::Pack(c.data);
        // Unpack is told the original length; each case must come back byte for byte.
        const auto unpacked = core::Unpack(packed, c.data.size());
        ASSERT_TRUE(unpacked.Ok()) << c.name << ": " << unpacked.ErrorMessage();
        EXPECT_EQ(unpacked.Value(), c.data) << c.name;
    }
    // The picture is 100,000 bytes, so its packed form must stay under 5,000.
    EXPECT_LT(core::Pack(picture).size(), picture.size() / 20) << "flat pictures pack well";
}

TEST(Pack, RefusesDamagedBytes)
{
    const std::vector<uint8_t> good = core::Pack(Bytes("abcdabcdabcdabcdXYZ"));
    // The 19-byte stream unpacks at its own size first, so the last two cases fail only because of
    // the size asked for.
    ASSERT_TRUE(core::Unpack(good, 19).Ok());
    const struct {
        const char* name;
        std::vector<uint8_t> packed;
        size_t size;
    } cases[] = {
        {"nothing at all", {}, 0},
        {"nothing for a size", {}, 4},
        {"literals past the end", {0x40, 'a', 'b'}, 4},
        {"more literals than the size", {0x30, 'a', 'b', 'c'}, 2},
        {"match before the start", {0x10, 'a', 0x02, 0x00}, 5},
        {"match of distance zero", {0x10, 'a', 0x00, 0x00}, 5},
        {"match cut short", {0x10, 'a', 0x01}, 5},
        {"match past the size", {0x12, 'a', 0x01, 0x00}, 5},
        {"endless literal count", {0xF0, 0xFF, 0xFF, 0xFF}, 1000},
        {"bytes after the end", {0x10, 'a', 0x00}, 1},
        {"a good stream for a larger size", good, 20},
        {"a good stream for a smaller size", good, 18},
    };
    for (const auto& c : cases) {
        // Only refusal is checked here, not which message is given.
        EXPECT_FALSE(core::Unpack(c.packed, c.size).Ok()) << c.name;
    }
}

} // namespace
