// A bitmap's pixels as a vector, for comparisons that print what differs.
#pragma once

#include "gfx/Bitmap.h"

#include <vector>

inline std::vector<gfx::Pixel> PixelsOf(const gfx::Bitmap& bitmap)
{
    const auto pixels = bitmap.Pixels();
    return {pixels.begin(), pixels.end()};
}
