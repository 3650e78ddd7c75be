// The background pictures the end-to-end tests put under the name wall.jpg: real JPEG files made with
// libjpeg, and damaged or foreign ones derived from them. No windows.h here: libjpeg's headers clash with it.
#pragma once

#include <cstdint>
#include <vector>

namespace e2e {

using Bytes = std::vector<std::uint8_t>;

struct Color {
    std::uint8_t red = 0, green = 0, blue = 0;
};

enum class JpegMode { Baseline, Progressive };

// A picture of one colour, so any pixel of the stretched background shows that colour.
Bytes SolidJpeg(int width, int height, Color color, JpegMode mode = JpegMode::Baseline);

// A progressive picture of a few hundred bytes whose frame header claims 16000 x 16000 pixels:
// decoding it as it claims would need gigabytes.
Bytes JpegBomb();

// A picture of a few hundred bytes whose frame header claims the size: its data ends long before that.
Bytes JpegClaiming(int width, int height, JpegMode mode);

// A real picture with detail everywhere (so its file and every scan are as large as a photograph's): a
// checkerboard of 8-pixel squares in two shades of the colour, with fine noise. 4:2:0, quality 90.
Bytes DetailedJpeg(int width, int height, Color color, JpegMode mode);

// A grey-scale picture of noise in 100 progressive scans (the most the program accepts) at quality 97: at
// 8192 x 5120 about as slow to decode as a picture within the limits gets with the encoder the tests have.
Bytes HeavyGreyJpeg(int width, int height);

// Alternating black and white columns, one pixel wide, in the left half; the colour in the right half. Shrunk
// with averaging the left half is an even grey; with dropped pixels it turns black, white or striped.
Bytes StripesAndColorJpeg(int width, int height, Color color);

// Print work: one colour of ink all over, CMYK or YCCK. Plain CMYK is stored as it is, without Adobe's marker;
// the other two store the ink inverted (255 is no ink) and carry the marker, as Adobe's tools write them.
enum class Ink { PlainCmyk, InvertedCmyk, Ycck };
struct CmykColor {
    std::uint8_t cyan = 0, magenta = 0, yellow = 0, black = 0;
};
Bytes CmykJpeg(int width, int height, CmykColor ink, Ink form);

// A progressive picture whose header is valid but whose second scan has impossible progression
// parameters, so the decoder fails only once it decodes the pixels.
Bytes JpegDamagedAfterHeader();

// A valid 1 x 1 Windows bitmap: another picture format stored under the JPEG name.
Bytes TinyBitmap();

// The decoder's own message codes, taken from the headers of the libjpeg the program links.
int JpegCodeNotJpeg();       // the file does not start with the start-of-image marker
int JpegCodeEmptyInput();    // the file is empty
int JpegCodeBadProgression();

}  // namespace e2e
