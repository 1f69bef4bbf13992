#pragma once
// Textures as data: size, sampling state and RGBA8 pixels. Content describes a texture in a small settings
// file that names its image; the platform's image loader fills the pixels later, and the GL back end uploads
// them again whenever Version() changes.
//   {"$type": "Texture2D", "image": "assets/textures/tile.png", "filterMode": "bilinear", "wrapMode": "clamp"}
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/fields.h"
#include "engine/math/color.h"

namespace eng {

class ContentCheck;

/// How texels are sampled. Written in content by name: "point", "bilinear", "trilinear".
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
/// What sampling outside [0, 1] does. Written in content by name: "repeat", "clamp", "mirror".
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

namespace detail {
template <>
void ReadValue<FilterMode>(const Json& j, FilterMode& v, ReadContext& ctx);
template <>
Json WriteValue<FilterMode>(const FilterMode& v, const WriteContext& ctx);
template <>
void ReadValue<TextureWrapMode>(const Json& j, TextureWrapMode& v, ReadContext& ctx);
template <>
Json WriteValue<TextureWrapMode>(const TextureWrapMode& v, const WriteContext& ctx);
}  // namespace detail

/// Base of everything a material can sample.
class Texture : public Asset {
 public:
  /// In pixels. Content may declare the size so that headless runs know it; loading the image replaces it.
  int Width() const { return width_; }
  int Height() const { return height_; }
  FilterMode GetFilterMode() const { return filterMode_; }
  void SetFilterMode(FilterMode mode) { filterMode_ = mode; }
  TextureWrapMode GetWrapMode() const { return wrapMode_; }
  void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }

  static void DescribeFields(Fields<Texture>& f);

 protected:
  int width_ = 0;
  int height_ = 0;

 private:
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
};

static_assert(sizeof(Color32) == 4, "texture pixels are uploaded as tightly packed RGBA8");

/// A 2D image. Pixels are rows from the bottom row up (as GL expects them), left to right, 4 bytes each.
/// Width and height may be known from content before the pixels are loaded.
class Texture2D : public Texture {
 public:
  Texture2D() = default;
  /// Opaque white pixels of the given size (sizes below 0 count as 0).
  Texture2D(int width, int height);

  /// The image file the pixels come from, relative to the content root; empty for textures made in code.
  const std::string& ImagePath() const { return image_; }
  void SetImagePath(std::string path) { image_ = std::move(path); }

  /// Whether pixels are present (a texture declared in content has none until its image is loaded).
  bool HasPixels() const { return !pixels_.empty(); }
  const std::vector<Color32>& Pixels() const { return pixels_; }
  /// Replaces size and pixels at once. Throws std::invalid_argument when the count is not width * height.
  void SetPixels(int width, int height, std::vector<Color32> pixels);
  /// Throws std::out_of_range outside the texture or when there are no pixels.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  /// New size, every pixel opaque white.
  void Reinitialize(int width, int height);

  /// Changes with every pixel change, so the back end knows when to upload again.
  std::uint64_t Version() const { return version_; }

  static void DescribeFields(Fields<Texture2D>& f);
  /// Refuses an image file that is not under the content root, so a wrong path is a content error and not
  /// a white picture found in play.
  static void CheckContent(Texture2D& texture, ContentCheck& check);

 private:
  std::size_t IndexOf(int x, int y) const;

  std::string image_;
  std::vector<Color32> pixels_;
  std::uint64_t version_ = 0;
};

}  // namespace eng
