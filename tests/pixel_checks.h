/*
 * Reads one pixel of an RgbaImage and compares it with a float colour. PixelAt leaves out alpha,
 * and Near returns an AssertionResult so that a failed EXPECT_TRUE prints both colours.
 */
#pragma once
// Pixel reads and colour comparisons for screenshot tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "engine/math/color.h"
#include "engine/render/gl/png_file.h"

namespace pixel_checks {

struct Rgb {
  int r, g, b;
};

inline Rgb PixelAt(const eng::RgbaImage& image, int x, int yFromTop) {
  const std::uint8_t* p = image.At(x, yFromTop);
  return {p[0], p[1], p[2]};
}

/// Each channel within `tolerance` of the colour's 8-bit value.
inline ::testing::AssertionResult Near(Rgb got, eng::Color want, int tolerance = 3) {
  // The cast cuts off, so adding a half rounds to nearest: 0.5 becomes 128, and a tolerance of 3
  // accepts 125 to 131.
  const int r = static_cast<int>(want.r * 255 + 0.5f), g = static_cast<int>(want.g * 255 + 0.5f),
            b = static_cast<int>(want.b * 255 + 0.5f);
  if (std::abs(got.r - r) <= tolerance && std::abs(got.g - g) <= tolerance && std::abs(got.b - b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b << ") is not within "
                                       << tolerance << " of (" << r << ", " << g << ", " << b << ")";
}

}  // namespace pixel_checks
