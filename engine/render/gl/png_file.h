#pragma once
// RGBA images to PNG files, for screenshots.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

/// An 8-bit RGBA image stored top row first.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  /// Pixel (x, y) with y = 0 at the top; out-of-range coordinates are a programming error.
  const std::uint8_t* At(int x, int y) const { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

/// Writes the image as an 8-bit RGBA PNG. Returns false (and leaves no partial file) when the file
/// cannot be written; `error` then says why.
bool WritePng(const std::string& path, const RgbaImage& image, std::string* error = nullptr);
/// Reads an 8-bit RGB or RGBA PNG (as written by WritePng) into RGBA. Returns false on failure.
bool ReadPng(const std::string& path, RgbaImage& image, std::string* error = nullptr);

}  // namespace eng
