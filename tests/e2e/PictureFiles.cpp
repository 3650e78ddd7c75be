// Makes and damages the JPEG files the end-to-end tests use; depends on libjpeg only, never on windows.h
// (the two headers disagree about `boolean`).
#include "PictureFiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>
#include <jerror.h>

namespace e2e {
namespace {

constexpr std::uint8_t kMarkerPrefix = 0xFF;
constexpr std::uint8_t kSof0 = 0xC0;  // start of a baseline frame
constexpr std::uint8_t kSof2 = 0xC2;  // start of a progressive frame
constexpr std::uint8_t kSos = 0xDA;   // start of a scan
constexpr int kBombSide = 16000;

// Only the program's input is damaged on purpose; a failure here is a broken test.
[[noreturn]] void ThrowOnError(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    throw std::runtime_error(message);
}

using RowMaker = void (*)(int y, int width, Color color, JSAMPLE* row);

void SolidRow(int, int width, Color color, JSAMPLE* row) {
    for (int x = 0; x < width; ++x) {
        row[x * 3] = color.red;
        row[x * 3 + 1] = color.green;
        row[x * 3 + 2] = color.blue;
    }
}

JSAMPLE Shade(int value, int offset) { return static_cast<JSAMPLE>(std::clamp(value + offset, 0, 255)); }

void DetailedRow(int y, int width, Color color, JSAMPLE* row) {
    for (int x = 0; x < width; ++x) {
        const int offset = (((x >> 3) + (y >> 3)) & 1) * 40 - 20 + ((x * 7919 + y * 104729) % 17) - 8;
        row[x * 3] = Shade(color.red, offset);
        row[x * 3 + 1] = Shade(color.green, offset);
        row[x * 3 + 2] = Shade(color.blue, offset);
    }
}

void StripesRow(int, int width, Color color, JSAMPLE* row) {
    for (int x = 0; x < width; ++x) {
        const bool stripes = x < width / 2;
        const JSAMPLE level = (x & 1) != 0 ? 255 : 0;
        row[x * 3] = stripes ? level : color.red;
        row[x * 3 + 1] = stripes ? level : color.green;
        row[x * 3 + 2] = stripes ? level : color.blue;
    }
}

// A compressor writing into memory, with the library's defaults for its size and colour space set; destroyed
// with its buffer whatever happens (the library's errors leave by exception).
class MemoryCompressor {
public:
    MemoryCompressor(int width, int height, int components, J_COLOR_SPACE space) {
        info.err = jpeg_std_error(&m_errors);
        m_errors.error_exit = ThrowOnError;
        jpeg_create_compress(&info);
        jpeg_mem_dest(&info, &m_buffer, &m_size);
        info.image_width = static_cast<JDIMENSION>(width);
        info.image_height = static_cast<JDIMENSION>(height);
        info.input_components = components;
        info.in_color_space = space;
        jpeg_set_defaults(&info);
    }
    MemoryCompressor(const MemoryCompressor&) = delete;
    MemoryCompressor& operator=(const MemoryCompressor&) = delete;
    ~MemoryCompressor() {
        jpeg_destroy_compress(&info);
        std::free(m_buffer);
    }

    Bytes Finish() {
        jpeg_finish_compress(&info);
        return Bytes(m_buffer, m_buffer + m_size);
    }

    jpeg_compress_struct info{};

private:
    jpeg_error_mgr m_errors{};
    unsigned char* m_buffer = nullptr;
    unsigned long m_size = 0;
};

Bytes Compress(int width, int height, Color color, JpegMode mode, RowMaker makeRow = SolidRow, int quality = 95) {
    MemoryCompressor compressor(width, height, 3, JCS_RGB);
    jpeg_compress_struct& info = compressor.info;
    jpeg_set_quality(&info, quality, TRUE);
    if (mode == JpegMode::Progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    JSAMPROW rows[] = {row.data()};
    int madeFor = -1;
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        if (makeRow != SolidRow || madeFor < 0) makeRow(y, width, color, row.data());
        madeFor = y;
        jpeg_write_scanlines(&info, rows, 1);
    }
    return compressor.Finish();
}

// Offset of the n-th (0-based) marker with this code. Entropy-coded data stuffs every FF byte with 00,
// so an FF followed by a marker code is always a real marker.
std::size_t FindMarker(const Bytes& bytes, std::uint8_t code, int index = 0) {
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == kMarkerPrefix && bytes[i + 1] == code && index-- == 0) return i;
    }
    throw std::runtime_error("marker not found in the generated JPEG");
}

void PutBigEndian16(Bytes& bytes, std::size_t offset, int value) {
    bytes.at(offset) = static_cast<std::uint8_t>(value >> 8);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

Bytes SolidJpeg(int width, int height, Color color, JpegMode mode) { return Compress(width, height, color, mode); }

Bytes JpegBomb() { return JpegClaiming(kBombSide, kBombSide, JpegMode::Progressive); }

Bytes JpegClaiming(int width, int height, JpegMode mode) {
    Bytes bytes = Compress(16, 16, {90, 140, 200}, mode);
    // SOF0 or SOF2: marker, length (2), sample precision (1), height (2), width (2).
    const std::size_t frame = FindMarker(bytes, mode == JpegMode::Progressive ? kSof2 : kSof0);
    PutBigEndian16(bytes, frame + 5, height);
    PutBigEndian16(bytes, frame + 7, width);
    return bytes;
}

Bytes DetailedJpeg(int width, int height, Color color, JpegMode mode) {
    return Compress(width, height, color, mode, DetailedRow, 90);
}

Bytes HeavyGreyJpeg(int width, int height) {
    // DC at half precision; AC coefficients 1 to 49 one scan each and the rest as one band, all at half
    // precision; then the DC refined, AC 1 to 47 refined one scan each and the rest as one band: 100 scans.
    std::vector<jpeg_scan_info> script;
    script.push_back({1, {0}, 0, 0, 0, 1});
    for (int k = 1; k <= 49; ++k) script.push_back({1, {0}, k, k, 0, 1});
    script.push_back({1, {0}, 50, 63, 0, 1});
    script.push_back({1, {0}, 0, 0, 1, 0});
    for (int k = 1; k <= 47; ++k) script.push_back({1, {0}, k, k, 1, 0});
    script.push_back({1, {0}, 48, 63, 1, 0});
    MemoryCompressor compressor(width, height, 1, JCS_GRAYSCALE);
    jpeg_compress_struct& info = compressor.info;
    jpeg_set_quality(&info, 97, TRUE);
    info.scan_info = script.data();
    info.num_scans = static_cast<int>(script.size());
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width));
    JSAMPROW rows[] = {row.data()};
    std::uint32_t noise = 12345;
    while (info.next_scanline < info.image_height) {
        for (JSAMPLE& sample : row) {
            noise = noise * 1664525u + 1013904223u;
            sample = static_cast<JSAMPLE>(noise >> 24);
        }
        jpeg_write_scanlines(&info, rows, 1);
    }
    return compressor.Finish();
}

Bytes StripesAndColorJpeg(int width, int height, Color color) {
    return Compress(width, height, color, JpegMode::Baseline, StripesRow);
}

Bytes CmykJpeg(int width, int height, CmykColor ink, Ink form) {
    MemoryCompressor compressor(width, height, 4, JCS_CMYK);
    jpeg_compress_struct& info = compressor.info;
    if (form == Ink::Ycck) jpeg_set_colorspace(&info, JCS_YCCK);
    info.write_Adobe_marker = form == Ink::PlainCmyk ? FALSE : TRUE;
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::uint8_t values[] = {ink.cyan, ink.magenta, ink.yellow, ink.black};
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 4);
    for (std::size_t i = 0; i < row.size(); ++i) {
        const std::uint8_t value = values[i % 4];
        row[i] = form == Ink::PlainCmyk ? value : static_cast<JSAMPLE>(255 - value);
    }
    JSAMPROW rows[] = {row.data()};
    while (info.next_scanline < info.image_height) jpeg_write_scanlines(&info, rows, 1);
    return compressor.Finish();
}

Bytes JpegDamagedAfterHeader() {
    Bytes bytes = Compress(64, 64, {90, 140, 200}, JpegMode::Progressive);
    // The header ends at the first scan; the second scan (an AC band of one component) is read only
    // while decoding. SOS: marker, length (2), component count (1), two bytes per component, then the
    // spectral start. A band that starts at 0 but ends past it is an impossible progression.
    const std::size_t scan = FindMarker(bytes, kSos, 1);
    const std::size_t components = bytes.at(scan + 4);
    bytes.at(scan + 5 + 2 * components) = 0;
    return bytes;
}

Bytes TinyBitmap() {
    // BITMAPFILEHEADER (14 bytes), BITMAPINFOHEADER (40 bytes), one 24-bit pixel padded to 4 bytes.
    static constexpr std::uint8_t kBitmap[] = {
        'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
        40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0,
        0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0x20, 0x80, 0xE0, 0,
    };
    static_assert(sizeof(kBitmap) == 58);
    return Bytes(std::begin(kBitmap), std::end(kBitmap));
}

int JpegCodeNotJpeg() { return JERR_NO_SOI; }
int JpegCodeEmptyInput() { return JERR_INPUT_EMPTY; }
int JpegCodeBadProgression() { return JERR_BAD_PROGRESSION; }

}  // namespace e2e
