// The JPEG picture: libjpeg(-turbo) behind setjmp/longjmp error traps. libjpeg reports an error by calling
// error_exit, which must not return (its default calls exit()). Ours jumps back to the setjmp of the function
// that is running libjpeg, so only libjpeg's C frames and trivial callbacks may lie between the two: the
// functions below that run inside a trap hold no object with a destructor, and everything they fill that owns
// memory (the row scaler, the target bitmap) is made before the trap is armed.
#include "gfx/JpegPicture.h"

#include "gfx/Draw.h"
#include "gfx/RowScaler.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include <jpeglib.h>

#include <jerror.h>

namespace gfx {
namespace {

// Rows the decoder never reached before an error stay black, as in a freshly made device-independent bitmap.
constexpr Pixel kUndecoded = Rgb(0, 0, 0);
constexpr int kBlockSize = 8;          // samples per side of a DCT block
constexpr uint64_t kCoefficientBytes = 2;
// Huffman and quantisation tables, the marker reader, the decoder's modules: a few tens of KB; generous.
constexpr uint64_t kDecoderFixedBytes = 1024 * 1024;

enum class TrapCause { Decoder, TooManyScans, SizeChanged, Stopped, ReadFailed };

// The bytes the decoder reads at a time from the picture's source.
constexpr size_t kInputChunkBytes = 64 * 1024;

struct ErrorTrap {
    jpeg_error_mgr manager; // first member: libjpeg hands a pointer to it back to the callbacks
    std::jmp_buf jump;
    TrapCause cause;
    int code;
    // Asked at every progress report (each row, and each stretch of input while a scan is read): true stops.
    const StopRequest* stop;
    // Where a failed read leaves the source's message (ReadFailed), made before the trap is armed.
    std::string* readError;
};

// The decoder's input: the source read a chunk at a time into a buffer made before the trap is armed.
struct StreamInput {
    jpeg_source_mgr manager; // first member: libjpeg hands a pointer to it back to the callbacks
    const ByteSource* source;
    uint8_t* buffer; // kInputChunkBytes
    uint64_t next;   // where the next read starts
    bool started;    // some bytes have come
};

// One decompression with its error trap, scan counter and input. Plain data: value-initialised, never copied.
struct Decompressor {
    jpeg_decompress_struct cinfo;
    ErrorTrap trap;
    jpeg_progress_mgr progress;
    StreamInput input;
};

ErrorTrap* TrapOf(j_common_ptr cinfo) { return reinterpret_cast<ErrorTrap*>(cinfo->err); }

[[noreturn]] void Raise(j_common_ptr cinfo, TrapCause cause)
{
    ErrorTrap* trap = TrapOf(cinfo);
    trap->cause = cause;
    trap->code = cinfo->err->msg_code;
    std::longjmp(trap->jump, 1);
}

[[noreturn]] void OnError(j_common_ptr cinfo) { Raise(cinfo, TrapCause::Decoder); }
void OnMessage(j_common_ptr, int) {}
void OnOutput(j_common_ptr) {}

void OnProgress(j_common_ptr cinfo)
{
    if (const StopRequest* stop = TrapOf(cinfo)->stop; stop && *stop && (*stop)()) {
        Raise(cinfo, TrapCause::Stopped);
    }
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) {
        Raise(cinfo, TrapCause::TooManyScans);
    }
}

constexpr size_t kReadFailed = SIZE_MAX;

// Reads the next chunk: the count read (0 at the end), or kReadFailed with the message left in the trap. Its
// own objects are gone before it returns, so that the caller may jump out of libjpeg afterwards.
size_t ReadChunk(StreamInput* in, ErrorTrap* trap) noexcept
{
    try {
        const uint64_t size = in->source->Size();
        if (in->next >= size) {
            return 0;
        }
        const size_t want = size_t(std::min<uint64_t>(kInputChunkBytes, size - in->next));
        auto got = in->source->ReadAt(in->next, std::span<uint8_t>(in->buffer, want));
        if (got) {
            return std::min(got.Value(), want);
        }
        *trap->readError = got.ErrorMessage();
    } catch (...) {
        *trap->readError = "Not enough memory to read the JPEG picture";
    }
    return kReadFailed;
}

StreamInput* InputOf(j_decompress_ptr cinfo) { return reinterpret_cast<StreamInput*>(cinfo->src); }

void InitInput(j_decompress_ptr) {}
void TermInput(j_decompress_ptr) {}

// As libjpeg's own sources do: an empty source is an error; at the end of a source that has given bytes a
// warning (ignored) and an end-of-image marker, so that a cut file shows what it has.
boolean FillInput(j_decompress_ptr cinfo)
{
    StreamInput* in = InputOf(cinfo);
    const size_t got = ReadChunk(in, TrapOf(reinterpret_cast<j_common_ptr>(cinfo)));
    if (got == kReadFailed) {
        Raise(reinterpret_cast<j_common_ptr>(cinfo), TrapCause::ReadFailed);
    }
    if (got == 0) {
        if (!in->started) {
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        }
        WARNMS(cinfo, JWRN_JPEG_EOF);
        in->buffer[0] = 0xFF;
        in->buffer[1] = JPEG_EOI;
        in->manager.next_input_byte = in->buffer;
        in->manager.bytes_in_buffer = 2;
        return TRUE;
    }
    in->started = true;
    in->next += got;
    in->manager.next_input_byte = in->buffer;
    in->manager.bytes_in_buffer = got;
    return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count)
{
    StreamInput* in = InputOf(cinfo);
    if (count <= 0) {
        return;
    }
    while (count > long(in->manager.bytes_in_buffer)) {
        count -= long(in->manager.bytes_in_buffer);
        (void)FillInput(cinfo);
    }
    in->manager.next_input_byte += size_t(count);
    in->manager.bytes_in_buffer -= size_t(count);
}

// Made before the trap is armed: the source to read, a buffer for it and a place for a read's error.
void PrepareInput(Decompressor& d, const ByteSource& source, std::vector<uint8_t>& buffer, std::string& readError)
{
    buffer.resize(kInputChunkBytes);
    d.input.source = &source;
    d.input.buffer = buffer.data();
    d.trap.readError = &readError;
}

void ArmTrap(Decompressor& d)
{
    d.cinfo.err = jpeg_std_error(&d.trap.manager);
    d.trap.manager.error_exit = OnError;
    d.trap.manager.emit_message = OnMessage; // warnings (such as data ending early) are ignored
    d.trap.manager.output_message = OnOutput;
    d.progress.progress_monitor = OnProgress;
}

// Runs inside a trap: creates the decompressor, bounds it and reads the header up to the first scan.
void Open(Decompressor* d)
{
    jpeg_create_decompress(&d->cinfo);
    // A second guard behind the estimate: libjpeg refuses to allocate beyond it (it has no backing store).
    d->cinfo.mem->max_memory_to_use = long(std::min<uint64_t>(kMaxJpegMemory, LONG_MAX));
    d->cinfo.progress = &d->progress;
    StreamInput& in = d->input;
    in.manager.init_source = InitInput;
    in.manager.fill_input_buffer = FillInput;
    in.manager.skip_input_data = SkipInput;
    in.manager.resync_to_restart = jpeg_resync_to_restart;
    in.manager.term_source = TermInput;
    in.manager.next_input_byte = nullptr;
    in.manager.bytes_in_buffer = 0;
    in.next = 0;
    in.started = false;
    d->cinfo.src = &in.manager;
    jpeg_read_header(&d->cinfo, TRUE);
}

JpegColour ColourOf(J_COLOR_SPACE space)
{
    switch (space) {
    case JCS_GRAYSCALE:
        return JpegColour::Grey;
    case JCS_CMYK:
        return JpegColour::Cmyk;
    case JCS_YCCK:
        return JpegColour::Ycck;
    default:
        return JpegColour::Colour;
    }
}

bool ReadHeader(Decompressor* d, JpegHeader* header)
{
    if (setjmp(d->trap.jump) != 0) {
        jpeg_destroy_decompress(&d->cinfo);
        return false;
    }
    Open(d);
    const jpeg_decompress_struct& cinfo = d->cinfo;
    header->width = int(cinfo.image_width);
    header->height = int(cinfo.image_height);
    header->components = cinfo.num_components;
    header->greyScale = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    header->progressive = cinfo.progressive_mode != 0;
    header->multipleScans = jpeg_has_multiple_scans(&d->cinfo) != 0;
    header->colour = ColourOf(cinfo.jpeg_color_space);
    header->adobe = cinfo.saw_Adobe_marker != 0;
    for (int c = 0; c < std::min(cinfo.num_components, int(header->sampling.size())); ++c) {
        header->sampling[size_t(c)] = {cinfo.comp_info[c].h_samp_factor, cinfo.comp_info[c].v_samp_factor};
    }
    jpeg_destroy_decompress(&d->cinfo);
    return true;
}

// Full colour comes out of libjpeg-turbo as blue, green, red and a filler byte of 0xFF per pixel, which on a
// little-endian machine is exactly a 32-bit Pixel: rows go to the scaler as they are. CMYK rows are converted
// in place. Grey-scale pictures and palette displays get palette indices (236 colours at most) that are
// expanded first and then picked, not averaged, so that the picture keeps to its palette.
static_assert(std::endian::native == std::endian::little, "decoded rows are read as little-endian pixels");

bool IsCmyk(const JpegHeader& header)
{
    return header.colour == JpegColour::Cmyk || header.colour == JpegColour::Ycck;
}

bool UsesPalette(const JpegHeader& header, int displayBitsPerPixel)
{
    return !IsCmyk(header) && (header.greyScale || displayBitsPerPixel <= 8);
}

void SetOutputOptions(jpeg_decompress_struct* cinfo, bool palette, int denominator)
{
    cinfo->scale_num = 1;
    cinfo->scale_denom = unsigned(denominator);
    cinfo->do_block_smoothing = TRUE;
    cinfo->dct_method = JDCT_ISLOW;
    if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK) {
        cinfo->out_color_space = JCS_CMYK; // the one conversion libjpeg offers for ink; ours turns it into RGB
    } else if (palette) {
        cinfo->quantize_colors = TRUE;
        cinfo->desired_number_of_colors = kJpegPaletteColors;
        if (cinfo->jpeg_color_space != JCS_GRAYSCALE) {
            cinfo->out_color_space = JCS_RGB;
        }
    } else {
        cinfo->out_color_space = JCS_EXT_BGRX;
    }
}

void ExpandPalette(const jpeg_decompress_struct& cinfo, const JSAMPLE* indices, Pixel* out)
{
    const JSAMPARRAY map = cinfo.colormap;
    const bool grey = cinfo.out_color_components == 1;
    for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
        const int i = indices[x];
        out[x] = grey ? Rgb(map[0][i], map[0][i], map[0][i]) : Rgb(map[0][i], map[1][i], map[2][i]);
    }
}

// The four ink bytes of each pixel replaced by the pixel they give, in place.
void ConvertCmykRow(JSAMPROW row, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x) {
        const JSAMPLE* ink = row + size_t(x) * 4;
        const Pixel p = CmykToPixel(ink[0], ink[1], ink[2], ink[3], inverted);
        std::memcpy(row + size_t(x) * 4, &p, sizeof p);
    }
}

struct DecodeJob {
    const JpegHeader* header;
    bool palette;
    int denominator;
    Size output; // the size the scale gives, computed before the trap is armed
    RowScaler* scaler;
};

// Runs inside a trap: reads every row and hands it to the scaler, which counts them, so that an error keeps the
// rows before it.
void ReadRows(jpeg_decompress_struct* cinfo, const DecodeJob& job)
{
    const auto common = reinterpret_cast<j_common_ptr>(cinfo);
    const bool indexed = cinfo->quantize_colors;
    const bool cmyk = cinfo->out_color_space == JCS_CMYK;
    // The row starts one pixel into its buffer, off the 16-byte grid: the decoder's vector colour conversion
    // writes an aligned row with stores that bypass the cache, and the scaler, reading the row right after, would
    // then wait on memory for every line of it (measured: the scaler spent most of its time in that wait).
    JSAMPARRAY buffer = (*cinfo->mem->alloc_sarray)(common, JPOOL_IMAGE, (cinfo->output_width + 1) * 4, 1);
    JSAMPROW pixels = buffer[0] + 4;
    JSAMPARRAY indices = indexed ? (*cinfo->mem->alloc_sarray)(common, JPOOL_IMAGE, cinfo->output_width, 1)
                                 : nullptr;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = indexed ? indices[0] : pixels;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
            return; // our source never suspends; stop rather than spin if it ever did
        }
        if (indexed) {
            ExpandPalette(*cinfo, indices[0], reinterpret_cast<Pixel*>(pixels));
        } else if (cmyk) {
            ConvertCmykRow(pixels, cinfo->output_width, job.header->adobe);
        }
        job.scaler->AddRow(reinterpret_cast<const Pixel*>(pixels));
    }
}

bool DecodeInto(Decompressor* d, const DecodeJob& job)
{
    if (setjmp(d->trap.jump) != 0) {
        jpeg_destroy_decompress(&d->cinfo);
        return false;
    }
    Open(d);
    SetOutputOptions(&d->cinfo, job.palette, job.denominator);
    jpeg_start_decompress(&d->cinfo);
    // The scaler was sized from the header read at load; the same bytes cannot give another size.
    if (int(d->cinfo.output_width) != job.output.width || int(d->cinfo.output_height) != job.output.height) {
        Raise(reinterpret_cast<j_common_ptr>(&d->cinfo), TrapCause::SizeChanged);
    }
    ReadRows(&d->cinfo, job);
    jpeg_finish_decompress(&d->cinfo);
    jpeg_destroy_decompress(&d->cinfo);
    return true;
}

core::Error ErrorOf(const ErrorTrap& trap)
{
    switch (trap.cause) {
    case TrapCause::TooManyScans:
        return {"JPEG picture has more than " + std::to_string(kMaxJpegScans) + " scans"};
    case TrapCause::SizeChanged:
        return {"JPEG picture changed its size while decoding"};
    case TrapCause::Stopped:
        return {"JPEG decoding stopped"};
    case TrapCause::ReadFailed:
        return {*trap.readError};
    case TrapCause::Decoder:
        break;
    }
    return {"JPEG error #" + std::to_string(trap.code)};
}

core::Error TooLarge(const JpegHeader& header)
{
    return {"JPEG picture is too large: " + std::to_string(header.width) + " x " + std::to_string(header.height) +
            " pixels"};
}

std::optional<core::Error> CheckLimits(const JpegHeader& header, uint64_t fileBytes)
{
    const uint64_t pixels = uint64_t(header.width) * uint64_t(header.height);
    if (header.width > kMaxJpegDimension || header.height > kMaxJpegDimension || pixels > kMaxJpegPixels ||
        JpegDecodeCost(header, fileBytes, kJpegReservedTarget, JpegOutput::FullColour) > kMaxJpegMemory) {
        return TooLarge(header);
    }
    return std::nullopt;
}

uint64_t DivRoundUp(uint64_t a, uint64_t b) { return (a + b - 1) / b; }
uint64_t RoundUp(uint64_t a, uint64_t b) { return DivRoundUp(a, b) * b; }

Size ScaledSize(Size picture, int denominator)
{
    return {int(DivRoundUp(uint64_t(picture.width), uint64_t(denominator))),
            int(DivRoundUp(uint64_t(picture.height), uint64_t(denominator)))};
}

// Rests a source when it goes out of scope.
struct RestAfter {
    const ByteSource* source;
    ~RestAfter()
    {
        if (source) {
            source->Rest();
        }
    }
};

} // namespace

int JpegScaleDenominator(Size picture, Size target)
{
    for (const int denominator : {8, 4, 2}) {
        const Size scaled = ScaledSize(picture, denominator);
        if (scaled.width >= target.width && scaled.height >= target.height) {
            return denominator;
        }
    }
    return 1;
}

// Follows libjpeg-turbo's allocations: the coefficient arrays of a picture of several scans (jdcoefct.c: every
// component's blocks, padded to its sampling factors, 64 coefficients of 2 bytes each), the whole-picture
// buffer of two-pass colour quantisation (jdpostct.c), and the row buffers of the main controller, upsampler
// and colour converter, bounded here by twelve rows of each component's full-size blocks and four rows of
// output; plus the file, the target bitmap and our scaling rows.
uint64_t JpegDecodeCost(const JpegHeader& header, uint64_t fileBytes, Size target, JpegOutput output)
{
    const int denominator = JpegScaleDenominator({header.width, header.height}, target);
    const Size scaled = ScaledSize({header.width, header.height}, denominator);
    int maxH = 1;
    int maxV = 1;
    const int components = std::clamp(header.components, 1, int(header.sampling.size()));
    for (int c = 0; c < components; ++c) {
        maxH = std::max(maxH, header.sampling[size_t(c)].horizontal);
        maxV = std::max(maxV, header.sampling[size_t(c)].vertical);
    }
    uint64_t coefficients = 0;
    uint64_t rows = 0;
    for (int c = 0; c < components; ++c) {
        const JpegSampling s = header.sampling[size_t(c)];
        const uint64_t blocksWide = DivRoundUp(uint64_t(header.width) * uint64_t(s.horizontal), uint64_t(maxH) * kBlockSize);
        const uint64_t blocksHigh = DivRoundUp(uint64_t(header.height) * uint64_t(s.vertical), uint64_t(maxV) * kBlockSize);
        coefficients += RoundUp(blocksWide, uint64_t(s.horizontal)) * RoundUp(blocksHigh, uint64_t(s.vertical)) *
                        kBlockSize * kBlockSize * kCoefficientBytes;
        rows += RoundUp(blocksWide, uint64_t(s.horizontal)) * kBlockSize * uint64_t(s.vertical) * kBlockSize * 12 /
                uint64_t(denominator);
    }
    const uint64_t outputRow = uint64_t(scaled.width) * 4;
    rows += outputRow * uint64_t(maxV) * uint64_t(components) * 2 + outputRow * 4;
    uint64_t cost = fileBytes + kDecoderFixedBytes + rows;
    if (header.multipleScans) {
        cost += coefficients;
    }
    const bool quantised = output == JpegOutput::Palette && !header.greyScale && !IsCmyk(header);
    if (quantised) {
        cost += uint64_t(scaled.width) * uint64_t(scaled.height) * 3;
    }
    const uint64_t targetPixels = uint64_t(std::max(target.width, 1)) * uint64_t(std::max(target.height, 1));
    cost += targetPixels * sizeof(Pixel);
    // The scaler: two rows of column sums (8 bytes a column, plus as many padding columns as a target column has
    // taps: at most the scaled width + 3), and each target column's first tap and weights (8 bytes a tap, at most
    // scaled width / target width + 3 taps each, so twice the scaled width + 3 per target column in all).
    const uint64_t scaledWidth = uint64_t(scaled.width) + 3;
    const uint64_t targetWidth = uint64_t(std::max(target.width, 1)) + 1;
    cost += scaledWidth * 2 * 2 * 8 + (scaledWidth * 2 + targetWidth * 3) * 8 + targetWidth * 4;
    return cost;
}

Pixel CmykToPixel(uint8_t c, uint8_t m, uint8_t y, uint8_t k, bool inverted)
{
    // Stored inverted, each byte is already the share of light the ink lets through.
    const auto light = [inverted](uint8_t ink) { return unsigned(inverted ? ink : 255 - ink); };
    const unsigned black = light(k);
    const auto channel = [black](unsigned through) { return uint8_t((through * black + 127) / 255); };
    return Rgb(channel(light(c)), channel(light(m)), channel(light(y)));
}

core::Status JpegPicture::Load(std::vector<uint8_t> bytes) { return Open(MemorySource(std::move(bytes))); }

core::Status JpegPicture::Open(std::shared_ptr<const ByteSource> source)
{
    m_source.reset();
    m_sourceChanged = false;
    m_header = {};
    m_shown = Bitmap();
    m_decodePending = false;
    m_undecodable = false;
    m_lastDenominator = 0;
    m_prepared.reset();
    if (!source || source->Size() > kMaxJpegFileBytes) {
        return core::Error{"JPEG file is too large"};
    }
    JpegHeader header;
    if (source->Size() > 0) {
        std::vector<uint8_t> buffer;
        std::string readError;
        Decompressor d{};
        PrepareInput(d, *source, buffer, readError);
        ArmTrap(d);
        if (!ReadHeader(&d, &header)) {
            return ErrorOf(d.trap);
        }
        if (auto tooLarge = CheckLimits(header, source->Size())) {
            return *tooLarge;
        }
    }
    m_source = std::move(source);
    m_header = header;
    m_decodePending = true;
    return core::Success();
}

bool JpegPicture::SourceEmpty() const { return !m_source || m_source->Size() == 0; }

bool JpegPicture::Empty() const { return SourceEmpty() || m_undecodable || (!m_decodePending && m_shown.Empty()); }

Size JpegPicture::GetSize() const { return {m_header.width, m_header.height}; }

uint64_t JpegPicture::HeldBytes() const
{
    return (m_source ? m_source->HeldBytes() : 0) + uint64_t(m_shown.Width()) * uint64_t(m_shown.Height()) * sizeof(Pixel);
}

// Decodes into a new bitmap of `size`. The old one goes first, so that the two never need memory at once.
core::Status JpegPicture::Decode(Size size, const DrawContext& context, const StopRequest* stop)
{
    // Whatever the decoding comes to, the source is let go until the next one.
    const RestAfter rest{m_source.get()};
    const bool palette = UsesPalette(m_header, context.displayBitsPerPixel);
    if (m_lastDenominator != 0 && !m_sourceChanged && !m_source->Unchanged()) {
        m_sourceChanged = true;
    }
    if (m_sourceChanged) {
        ScaleShown(size, palette);
        m_shownBitsPerPixel = context.displayBitsPerPixel;
        return core::Success();
    }
    m_shown = Bitmap();
    std::vector<uint8_t> buffer;
    std::string readError;
    if (SourceEmpty()) {
        // libjpeg's own verdict on an empty file, raised from the same call as for any other input.
        const std::shared_ptr<const ByteSource> empty = MemorySource({});
        Decompressor d{};
        PrepareInput(d, *empty, buffer, readError);
        ArmTrap(d);
        DecodeJob job{&m_header, palette, 1, {}, nullptr};
        (void)DecodeInto(&d, job);
        m_undecodable = true;
        return ErrorOf(d.trap);
    }
    if (JpegDecodeCost(m_header, m_source->Size(), size, palette ? JpegOutput::Palette : JpegOutput::FullColour) >
        kMaxJpegMemory) {
        return TooLarge(m_header);
    }
    const Size picture = GetSize();
    const int denominator = JpegScaleDenominator(picture, size);
    Bitmap bitmap;
    try {
        bitmap = Bitmap(size.width, size.height, kUndecoded);
    } catch (const std::bad_alloc&) {
        return core::Error{"Not enough memory to decode the JPEG picture"};
    }
    const Size output = ScaledSize(picture, denominator);
    RowScaler scaler(output, bitmap.View(), palette ? ScaleFilter::Nearest : ScaleFilter::Area);
    DecodeJob job{&m_header, palette, denominator, output, &scaler};
    Decompressor d{};
    PrepareInput(d, *m_source, buffer, readError);
    ArmTrap(d);
    d.trap.stop = stop;
    const bool decoded = DecodeInto(&d, job);
    if (!decoded && d.trap.cause == TrapCause::Stopped) {
        throw Stopped();
    }
    m_lastDenominator = denominator;
    if (scaler.RowsAdded() > 0) {
        m_shown = std::move(bitmap);
        m_shownBitsPerPixel = context.displayBitsPerPixel;
    }
    if (!decoded) {
        return ErrorOf(d.trap);
    }
    return core::Success();
}

// The first decoding after a load: its error is the one to report, and without a single row there is nothing
// to draw at any size until the next load.
core::Status JpegPicture::DecodeFirst(Size size, const DrawContext& context, const StopRequest* stop)
{
    m_decodePending = false;
    core::Status status = Decode(size, context, stop);
    if (!status && m_shown.Empty()) {
        m_undecodable = true;
    }
    return status;
}

namespace {

Size AtLeastOnePixel(Size size) { return {std::max(size.width, 1), std::max(size.height, 1)}; }

} // namespace

bool JpegPicture::NeedsDecode(Size size, const DrawContext& context) const
{
    size = AtLeastOnePixel(size);
    if (m_prepared) {
        return m_prepared->size != size || m_prepared->displayBitsPerPixel != context.displayBitsPerPixel;
    }
    return m_decodePending || (!m_undecodable && !SourceEmpty() &&
                               (m_shown.Width() != size.width || m_shown.Height() != size.height ||
                                (m_shownBitsPerPixel <= 8) != (context.displayBitsPerPixel <= 8)));
}

void JpegPicture::Prepare(Size size, const DrawContext& context, const StopRequest& stop)
{
    size = AtLeastOnePixel(size);
    if ((stop && stop()) || !NeedsDecode(size, context)) {
        return;
    }
    if (m_prepared) {
        ResetToLoaded(); // prepared for another size: the first drawing is still to come
    }
    if (!m_decodePending) {
        // A new size after the first drawing: decoded quietly, as Draw would. Stopped, nothing is shown at any
        // size, and the next drawing decodes afresh.
        try {
            (void)Decode(size, context, &stop);
        } catch (const Stopped&) {
            m_shown = Bitmap();
        }
        return;
    }
    try {
        core::Status status = DecodeFirst(size, context, &stop);
        m_prepared = Prepared{size, context.displayBitsPerPixel, std::move(status)};
    } catch (const Stopped&) {
        ResetToLoaded();
    } catch (...) {
        ResetToLoaded(); // out of memory, say: the first drawing decodes (and meets it) itself
        throw;
    }
}

// The picture as last decoded, scaled to `size` the way a decoding scales its rows: all a file that has been
// written to since it was opened leaves to draw at a new size. Without memory for it, the old one stays.
void JpegPicture::ScaleShown(Size size, bool palette)
{
    if (m_shown.Empty() || (m_shown.Width() == size.width && m_shown.Height() == size.height)) {
        return;
    }
    Bitmap bitmap;
    try {
        bitmap = Bitmap(size.width, size.height, kUndecoded);
    } catch (const std::bad_alloc&) {
        return;
    }
    RowScaler scaler({m_shown.Width(), m_shown.Height()}, bitmap.View(),
                     palette ? ScaleFilter::Nearest : ScaleFilter::Area);
    for (int y = 0; y < m_shown.Height(); ++y) {
        scaler.AddRow(m_shown.View().Row(y));
    }
    m_shown = std::move(bitmap);
}

void JpegPicture::ResetToLoaded()
{
    m_prepared.reset();
    m_shown = Bitmap();
    m_undecodable = false;
    m_lastDenominator = 0;
    m_shownBitsPerPixel = 0;
    m_decodePending = true;
}

std::optional<core::Status> JpegPicture::TakePrepared(Size size, const DrawContext& context)
{
    if (!m_prepared) {
        return std::nullopt;
    }
    Prepared prepared = std::move(*m_prepared);
    m_prepared.reset();
    if (prepared.size == size && prepared.displayBitsPerPixel == context.displayBitsPerPixel) {
        return std::move(prepared.status);
    }
    // Not what this drawing needs: back to the state right after the load, so that it decodes and reports
    // exactly as it would have without the preparation.
    ResetToLoaded();
    return std::nullopt;
}

// The first drawing after a load decodes and reports what went wrong; later drawings copy the shown bitmap,
// or, for a target of another size (the window was resized), decode again from the source, quietly: the
// error, if any, was reported once already. A file written to since it was opened is not read again: the
// picture as last decoded is stretched to the new size instead.
core::Status JpegPicture::Draw(BitmapView target, Rect dstRect, const DrawContext& context)
{
    const Size size = AtLeastOnePixel({dstRect.Width(), dstRect.Height()});
    core::Status status = core::Success();
    if (auto prepared = TakePrepared(size, context)) {
        status = std::move(*prepared);
    } else if (m_decodePending) {
        status = DecodeFirst(size, context);
    } else if (!m_undecodable && !SourceEmpty() &&
               (m_shown.Width() != size.width || m_shown.Height() != size.height ||
                (m_shownBitsPerPixel <= 8) != (context.displayBitsPerPixel <= 8))) {
        (void)Decode(size, context);
    }
    if (dstRect.Width() > 0 && dstRect.Height() > 0) {
        Blit(target, {dstRect.left, dstRect.top}, m_shown.View(), m_shown.View().Bounds());
    }
    return status;
}

std::unique_ptr<Picture> CreateJpegPicture() { return std::make_unique<JpegPicture>(); }

void RegisterJpegFormat(PictureFormats& formats)
{
    formats.Register(L"jpeg", L"JPEG Image File", &CreateJpegPicture);
    formats.Register(L"jpg", L"JPEG Image File", &CreateJpegPicture);
}

} // namespace gfx
