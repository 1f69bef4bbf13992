/*
 * Reads and writes the two sampling enums by name, keeps a texture's size and pixel array in step,
 * and looks for its image file from the content root. Whole-image changes go through SetPixels,
 * which Reinitialize and the sizing constructor use, while single-pixel access goes through
 * IndexOf for its bounds check. Fields read from content can set a size without pixels, so the two
 * may disagree until SetPixels runs.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/assets/fields.h"
#include "engine/assets/content_validation.h"
#include "engine/assets/named_enum.h"
#include "engine/assets/resources.h"

namespace eng {

namespace {
constexpr detail::EnumNames<FilterMode, 3> kFilterNames{
    {{FilterMode::Point, "point"}, {FilterMode::Bilinear, "bilinear"}, {FilterMode::Trilinear, "trilinear"}}};
constexpr detail::EnumNames<TextureWrapMode, 3> kWrapNames{
    {{TextureWrapMode::Repeat, "repeat"}, {TextureWrapMode::Clamp, "clamp"}, {TextureWrapMode::Mirror, "mirror"}}};
}  // namespace

namespace detail {
template <>
void ReadValue<FilterMode>(const Json& j, FilterMode& v, ReadContext& ctx) {
  ReadEnumName(j, v, ctx, kFilterNames);
}
template <>
Json WriteValue<FilterMode>(const FilterMode& v, const WriteContext&) {
  return WriteEnumName(v, kFilterNames);
}
template <>
void ReadValue<TextureWrapMode>(const Json& j, TextureWrapMode& v, ReadContext& ctx) {
  ReadEnumName(j, v, ctx, kWrapNames);
}
template <>
Json WriteValue<TextureWrapMode>(const TextureWrapMode& v, const WriteContext&) {
  return WriteEnumName(v, kWrapNames);
}
}  // namespace detail

Texture2D::Texture2D(int width, int height) { Reinitialize(width, height); }

void Texture2D::SetPixels(int width, int height, std::vector<Color32> pixels) {
  // The sign test is needed because two negative sizes cast to size_t can multiply back to a
  // plausible count: -2 x -3 gives 6. Nothing is assigned before this check, so a refused call
  // leaves the texture as it was.
  if (width < 0 || height < 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw std::invalid_argument("Texture2D::SetPixels: " + std::to_string(pixels.size()) + " pixels for " +
                                std::to_string(width) + "x" + std::to_string(height));
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  ++version_;
}

void Texture2D::Reinitialize(int width, int height) {
  // Clamping comes before the multiplication, so -4 x 8 becomes an empty 0 x 8 texture where
  // SetPixels would throw.
  width = std::max(0, width);
  height = std::max(0, height);
  SetPixels(width, height,
            std::vector<Color32>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{255, 255, 255, 255}));
}

std::size_t Texture2D::IndexOf(int x, int y) const {
  // The empty test covers a size declared in content with no image loaded: 64 x 64 would pass the
  // range tests with nothing to index.
  if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_)
    throw std::out_of_range("Texture2D pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside " +
                            std::to_string(width_) + "x" + std::to_string(height_) +
                            (pixels_.empty() ? " (no pixels loaded)" : ""));
  // In a texture 4 wide, (1, 2) is index 2 * 4 + 1 = 9.
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
}

Color32 Texture2D::GetPixel(int x, int y) const { return pixels_[IndexOf(x, y)]; }

void Texture2D::SetPixel(int x, int y, Color32 c) {
  pixels_[IndexOf(x, y)] = c;
  ++version_;
}

void Texture::DescribeFields(Fields<Texture>& f) {
  f("width", &Texture::width_)("height", &Texture::height_)("filterMode", &Texture::filterMode_)(
      "wrapMode", &Texture::wrapMode_);
}

void Texture2D::DescribeFields(Fields<Texture2D>& f) { f.Inherit<Texture>()("image", &Texture2D::image_); }

void Texture2D::CheckContent(Texture2D& texture, ContentCheck& check) {
  if (texture.image_.empty()) return;
  // The check's own index wins over the current one. With neither, or with no content root, the
  // path goes unchecked.
  const Resources* index = check.Index() ? check.Index() : Resources::Current();
  if (!index || index->ContentRoot().empty()) return;
  std::error_code ec;
  // With the error_code overload a failed lookup yields false instead of throwing, so it is
  // refused like a missing file or a directory.
  if (!std::filesystem::is_regular_file(index->ContentRoot() / texture.image_, ec))
    check.Refuse("image", "no image file \"" + texture.image_ + "\" under the content folder");
}

}  // namespace eng
