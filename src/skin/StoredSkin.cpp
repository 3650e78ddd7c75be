// Reads and writes the stored skin's picture stream. Every length comes from untrusted bytes and is checked
// against what remains before it is used. Portable: no platform headers, no BMP decoding.
#include "skin/StoredSkin.h"

#include <string>
#include <utility>

namespace skin {
namespace {

// Length of the BMP file header; Bmp needs this many bytes before it reads the signature and the
// size field at offset 2.
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kMinBmpSize = kFileHeaderSize + 40; // file header and BITMAPINFOHEADER
// On read, only 0 means a picture follows; any other flag byte is taken as empty, so 1 is just
// what the writer emits.
constexpr uint8_t kPresentFlag = 0;
constexpr uint8_t kEmptyFlag = 1;

// Assembles four bytes least significant first: bytes 10 00 00 00 give 16. The caller must have
// checked that four bytes remain.
uint32_t ReadLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Appends the low byte first, so 3 becomes 03 00 00 00, matching ReadLe32.
void WriteLe32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// Names the picture in an error: a role, or an active picture by its index (index >= 0).
struct PictureName {
    const char* role;
    int index = -1;
    // With the default index of -1 the text is the role alone; {"Active picture", 2} gives "Active
    // picture 2".
    std::string Text() const { return index < 0 ? std::string(role) : std::string(role) + " " + std::to_string(index); }
};

// Joins the name and the problem, for example "Frame mask is not a BMP file".
core::Error Fail(const PictureName& what, const char* problem) { return core::Error{what.Text() + " " + problem}; }

// Walks the stream forward only. m_pos never passes m_data.size(), because each read checks
// Remaining() before it advances, so Remaining() cannot underflow.
class StreamReader {
public:
    explicit StreamReader(std::span<const uint8_t> data) : m_data(data) {}

    size_t Remaining() const { return m_data.size() - m_pos; }

    core::Result<uint8_t> Flag(const PictureName& what)
    {
        if (Remaining() < 1) {
            return Fail(what, "flag is missing");
        }
        return m_data[m_pos++];
    }

    // Returns a view of one whole BMP file and moves past it. Its length is taken from bfSize and
    // is checked against what remains.
    core::Result<std::span<const uint8_t>> Bmp(const PictureName& what)
    {
        if (Remaining() < kFileHeaderSize) {
            return Fail(what, "is truncated in its BMP file header");
        }
        const uint8_t* start = m_data.data() + m_pos;
        if (start[0] != 'B' || start[1] != 'M') {
            return Fail(what, "is not a BMP file");
        }
        const uint32_t size = ReadLe32(start + 2);
        // Rejecting sizes below the two headers also rules out a zero or tiny bfSize, so every
        // picture read moves m_pos forward by at least 54 bytes.
        if (size < kMinBmpSize) {
            return Fail(what, "has a BMP size smaller than its headers");
        }
        if (size > Remaining()) {
            return Fail(what, "runs past the end of the stored pictures");
        }
        m_pos += size;
        return std::span<const uint8_t>(start, size);
    }

    core::Result<int32_t> Count()
    {
        if (Remaining() < 4) {
            return core::Error{"Active picture count is missing"};
        }
        // Read as unsigned and then taken as signed, so bytes FF FF FF FF become -1 and are
        // refused below instead of becoming a huge count.
        const auto count = static_cast<int32_t>(ReadLe32(m_data.data() + m_pos));
        m_pos += 4;
        if (count < 0) {
            return core::Error{"Active picture count is negative"};
        }
        if (count > kMaxActivePictures) {
            return core::Error{"Active picture count is too large"};
        }
        return count;
    }

private:
    std::span<const uint8_t> m_data;
    size_t m_pos = 0;
};

// A flag other than 0 resets out and reads nothing more; a present flag must be followed by a
// complete BMP file.
core::Status ReadRolePicture(StreamReader& reader, const PictureName& what, std::optional<std::span<const uint8_t>>& out)
{
    auto flag = reader.Flag(what);
    if (!flag) {
        // Passes the reader's message on unchanged, so it still names the picture.
        return core::Error{flag.ErrorMessage()};
    }
    if (flag.Value() != kPresentFlag) {
        out.reset();
        return core::Success();
    }
    auto bmp = reader.Bmp(what);
    if (!bmp) {
        return core::Error{bmp.ErrorMessage()};
    }
    out = bmp.TakeValue();
    return core::Success();
}

core::Status ReadActivePictures(StreamReader& reader, std::vector<std::span<const uint8_t>>& out)
{
    auto count = reader.Count();
    if (!count) {
        return core::Error{count.ErrorMessage()};
    }
    // The count is already limited to 0..kMaxActivePictures, so this reserve never asks for more
    // than 256 entries, even from a damaged stream.
    out.reserve(size_t(count.Value()));
    for (int32_t i = 0; i < count.Value(); ++i) {
        // The index in the name lets an error point to the active picture that failed, counting
        // from 0.
        auto bmp = reader.Bmp({"Active picture", int(i)});
        if (!bmp) {
            return core::Error{bmp.ErrorMessage()};
        }
        out.push_back(bmp.TakeValue());
    }
    return core::Success();
}

void WriteRolePicture(std::vector<uint8_t>& out, const std::optional<std::vector<uint8_t>>& picture)
{
    // Writes the flag that ReadRolePicture expects: 0 and the file's bytes as they are, or 1 and
    // nothing.
    out.push_back(picture ? kPresentFlag : kEmptyFlag);
    if (picture) {
        out.insert(out.end(), picture->begin(), picture->end());
    }
}

} // namespace

core::Result<StoredPictureViews> LocateStoredPictures(std::span<const uint8_t> stream)
{
    StreamReader reader(stream);
    StoredPictureViews pictures;
    using RoleMember = std::optional<std::span<const uint8_t>> StoredPictureViews::*;
    // The order here must match WriteStoredPictures: frame, inactive frame, mask. Each entry pairs
    // the error name with the field it fills.
    const std::pair<const char*, RoleMember> roles[] = {{"Frame picture", &StoredPictureViews::frame},
                                                        {"Inactive frame picture", &StoredPictureViews::inactiveFrame},
                                                        {"Frame mask", &StoredPictureViews::mask}};
    for (const auto& [what, member] : roles) {
        if (auto status = ReadRolePicture(reader, {what}, pictures.*member); !status) {
            return core::Error{status.ErrorMessage()};
        }
    }
    if (auto status = ReadActivePictures(reader, pictures.active); !status) {
        return core::Error{status.ErrorMessage()};
    }
    // A stream that parses up to here but has bytes left over is refused rather than partly
    // accepted.
    if (reader.Remaining() != 0) {
        return core::Error{"Stored pictures have bytes after the last picture"};
    }
    return pictures;
}

core::Result<StoredPictures> ParseStoredPictures(std::span<const uint8_t> stream)
{
    // Parses first, so nothing is copied unless the whole stream is valid.
    auto located = LocateStoredPictures(stream);
    if (!located) {
        return core::Error{located.ErrorMessage()};
    }
    const StoredPictureViews& views = located.Value();
    auto copy = [](const std::optional<std::span<const uint8_t>>& view) -> std::optional<std::vector<uint8_t>> {
        if (!view) {
            return std::nullopt;
        }
        return std::vector<uint8_t>(view->begin(), view->end());
    };
    StoredPictures pictures{copy(views.frame), copy(views.inactiveFrame), copy(views.mask), {}};
    for (const auto& view : views.active) {
        pictures.active.emplace_back(view.begin(), view.end());
    }
    return pictures;
}

std::vector<uint8_t> WriteStoredPictures(const StoredPictures& pictures)
{
    std::vector<uint8_t> out;
    WriteRolePicture(out, pictures.frame);
    WriteRolePicture(out, pictures.inactiveFrame);
    WriteRolePicture(out, pictures.mask);
    // The count is written unchecked; a list longer than kMaxActivePictures gives a stream that
    // Count refuses on reading.
    WriteLe32(out, static_cast<uint32_t>(pictures.active.size()));
    for (const auto& bmp : pictures.active) {
        // Files are appended as given; the reader finds where each one ends only from its own
        // bfSize.
        out.insert(out.end(), bmp.begin(), bmp.end());
    }
    return out;
}

} // namespace skin
