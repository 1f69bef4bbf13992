/*
 * Writes and reads PNG files through libpng's simplified API, with four bytes per pixel in memory.
 * Both functions return false on failure and describe it in `error` when the caller passes one.
 */
#include "engine/render/gl/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace eng {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

bool WritePng(const std::string& path, const RgbaImage& image, std::string* error) {
  // A 2x3 image must hold exactly 24 bytes, since libpng reads that many without knowing the
  // vector's size.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    SetError(error, "image has no pixels or the wrong pixel count");
    return false;
  }
  // Written beside the target and renamed, so a reader never sees half a screenshot.
  const std::string temp = path + ".part";
  File file(std::fopen(temp.c_str(), "wb"));
  if (!file) {
    SetError(error, "cannot open " + temp + " for writing");
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  const bool ok = png_image_write_to_stdio(&png, file.get(), 0, image.pixels.data(), 0, nullptr) != 0;
  const std::string message = png.message;
  png_image_free(&png);
  // Closed by hand, because flushing buffered data can still fail and FileCloser would drop that
  // result.
  const bool closed = std::fclose(file.release()) == 0;
  // The rename runs only after a complete write and close; otherwise the temporary file is removed
  // and an existing target stays as it was.
  if (!ok || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    SetError(error, "cannot write " + path + (message.empty() ? "" : ": " + message));
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, RgbaImage& image, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    SetError(error, "cannot read " + path + ": " + png.message);
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  // The buffer size depends on the format, so that is set first.
  image.pixels.assign(PNG_IMAGE_SIZE(png), 0);
  // On failure `image` has already lost its old contents. On success libpng releases its own
  // state, so no free follows.
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    SetError(error, "cannot decode " + path + ": " + png.message);
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace eng
