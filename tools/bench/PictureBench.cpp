// Native benchmark of the background picture: load + decode + stretch to the client area, against libjpeg-turbo
// decoding the same file in the same process with its own defaults (full size, integer transform, RGB rows into a
// buffer it reuses, as ours draws into the client area's). A third run per repetition, libjpeg-turbo decoding at
// the scale the picture picks without stretching, shows the floor the decoder's own work sets, and ours is paired
// with it too. Each repetition times the three back to back, each first in turn, on the same heap. Also writes
// synthetic test pictures. Linux only; asserts nothing.
#include "gfx/JpegPicture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int kClientWidth = 557;
constexpr int kClientHeight = 421;
constexpr int kDefaultRepetitions = 31;

using Clock = std::chrono::steady_clock;

double Milliseconds(const std::function<bool()>& run)
{
    const auto start = Clock::now();
    const bool ok = run();
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return ok ? elapsed : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<uint8_t> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Load, decode and stretch exactly as the main window's first repaint after a showing does. The picture takes
// over the buffer the file was read into, as the program's does: no copy.
bool LoadDecodeStretch(std::vector<uint8_t> bytes, gfx::Bitmap& client)
{
    gfx::JpegPicture picture;
    const auto loaded = picture.Load(std::move(bytes));
    const auto drawn = loaded.Ok() ? picture.Draw(client.View(), client.View().Bounds(), {}) : loaded;
    if (!drawn.Ok()) {
        std::fprintf(stderr, "picture failed: %s\n", drawn.ErrorMessage().c_str());
    }
    return drawn.Ok();
}

// libjpeg-turbo with every default: the whole picture at full size, as RGB rows, into `pixels`, which it keeps
// from one run to the next.
bool DecodeWithDefaults(const std::vector<uint8_t>& bytes, std::vector<JSAMPLE>& pixels, int denominator = 1)
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Scaled, the rows come as the picture takes them: blue, green, red, filler.
    if (denominator > 1) {
        cinfo.scale_denom = unsigned(denominator);
        cinfo.out_color_space = JCS_EXT_BGRX;
    }
    jpeg_start_decompress(&cinfo);
    const size_t stride = size_t(cinfo.output_width) * size_t(cinfo.output_components);
    pixels.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &pixels[size_t(cinfo.output_scanline) * stride];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return !pixels.empty();
}

int Benchmark(const char* path, int repetitions)
{
    const std::vector<uint8_t> bytes = ReadFile(path);
    gfx::JpegPicture probe;
    if (const auto loaded = probe.Load(bytes); !loaded.Ok()) {
        std::fprintf(stderr, "%s: %s\n", path, loaded.ErrorMessage().c_str());
        return 1;
    }
    gfx::Bitmap client(kClientWidth, kClientHeight);
    (void)probe.Draw(client.View(), client.View().Bounds(), {});
    const int denominator = probe.LastScaleDenominator();
    // The file's bytes as read, for ours to take over; refilled outside the timing (the anchor reads from the
    // caller's buffer, so copying it would be time neither side spends).
    std::vector<uint8_t> fileBuffer;
    std::vector<JSAMPLE> anchorPixels;
    std::vector<JSAMPLE> floorPixels;
    const std::function<bool()> runs[] = {
        [&] { return LoadDecodeStretch(std::move(fileBuffer), client); },
        [&] { return DecodeWithDefaults(bytes, anchorPixels); },
        [&] { return DecodeWithDefaults(bytes, floorPixels, denominator); },
    };
    fileBuffer = bytes;
    for (const auto& run : runs) { // a warm-up of each, so that none pays for the first touch of heap or code
        (void)run();
    }
    std::vector<double> times[3], ratios, floorRatios, overFloor;
    for (int i = 0; i < repetitions; ++i) {
        double t[3] = {};
        for (int k = 0; k < 3; ++k) { // each takes its turn at going first
            const int which = (i + k) % 3;
            if (which == 0) {
                fileBuffer = bytes;
            }
            t[which] = Milliseconds(runs[which]);
        }
        if (t[0] < 0 || t[1] <= 0 || t[2] < 0) {
            return 1;
        }
        for (int k = 0; k < 3; ++k) {
            times[k].push_back(t[k]);
        }
        ratios.push_back(t[0] / t[1]);
        floorRatios.push_back(t[2] / t[1]);
        overFloor.push_back(t[0] / t[2]);
    }
    const std::vector<double>& ours = times[0];
    const std::vector<double>& anchor = times[1];
    std::vector<double> repaint;
    for (int i = 0; i < repetitions; ++i) {
        repaint.push_back(Milliseconds([&] { return probe.Draw(client.View(), client.View().Bounds(), {}).Ok(); }));
    }

    std::printf("%s: %d x %d, %s, %zu bytes; %d repetitions, warm heap, each run first in turn\n", path,
                probe.GetSize().width, probe.GetSize().height, probe.Header().progressive ? "progressive" : "baseline", bytes.size(),
                repetitions);
    std::printf("  %-58s %9.2f ms (decoded at 1/%d)\n", "load + decode + stretch to 557 x 421, median",
                Median(ours), probe.LastScaleDenominator());
    std::printf("  %-58s %9.2f ms\n", "libjpeg-turbo with its defaults (full size, RGB), median", Median(anchor));
    std::printf("  %-58s %9.3f min, %.3f median\n", "ratio ours / libjpeg-turbo, per pair",
                *std::min_element(ratios.begin(), ratios.end()), Median(ratios));
    std::printf("  %-58s %9.2f ms, ratio %.3f min, %.3f median\n", "floor: libjpeg-turbo alone at our scale, median",
                Median(times[2]), *std::min_element(floorRatios.begin(), floorRatios.end()), Median(floorRatios));
    std::printf("  %-58s %9.3f min, %.3f median\n", "ratio ours / the floor, per pair",
                *std::min_element(overFloor.begin(), overFloor.end()), Median(overFloor));
    std::printf("  %-58s %9.3f ms\n", "a repaint afterwards (copy of the shown pixels), median", Median(repaint));
    return 0;
}

// A synthetic photograph: smooth interfering waves with fine detail on top, so that both the low and the
// high frequencies carry data, as in a real background picture.
uint8_t Channel(int x, int y, int channel)
{
    const double fx = x * (0.011 + 0.003 * channel);
    const double fy = y * (0.017 - 0.004 * channel);
    const double smooth = std::sin(fx) + std::sin(fy) + std::sin((x + y) * 0.007 + channel);
    const double detail = ((x * 7919 + y * 104729 + channel * 31) % 61) / 61.0 - 0.5;
    return uint8_t(std::clamp(128 + 40 * smooth + 24 * detail, 0.0, 255.0));
}

int MakePicture(const char* path, int width, int height, bool progressive)
{
    if (width < 1 || height < 1 || width > 65500 || height > 65500) {
        std::fprintf(stderr, "picture size must be 1 to 65500 pixels each way\n");
        return 2;
    }
    FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        std::perror(path);
        return 1;
    }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width * 3; ++x) {
            row[size_t(x)] = Channel(x / 3, int(cinfo.next_scanline), x % 3);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(out);
    return 0;
}

void Usage()
{
    std::fprintf(stderr, "usage: picture_bench FILE.jpg [REPETITIONS]\n"
                         "       picture_bench --make OUT.jpg WIDTH HEIGHT [--progressive]\n");
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 4 && args[0] == "--make") {
        const bool progressive = args.size() > 4 && args[4] == "--progressive";
        return MakePicture(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), progressive);
    }
    if (args.empty() || args[0].starts_with("--")) {
        Usage();
        return 2;
    }
    const int repetitions = args.size() > 1 ? std::max(1, std::atoi(argv[2])) : kDefaultRepetitions;
    return Benchmark(argv[1], repetitions);
}
