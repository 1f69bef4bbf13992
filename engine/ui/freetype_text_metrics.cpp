/*
 * Measures text by reading glyph advances, pair kerning and line height from a font file in design
 * units and scaling them by font size over units per em. The constructor opens and checks the
 * font, so a finished object has a scalable face to divide by. Measuring goes through a glyph
 * cache that const calls fill as they run.
 */
#include "engine/ui/freetype_text_metrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace eng {

struct FreeTypeTextMetrics::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  float unitsPerEm = 1;
  // Design-unit advances by code point; measuring asks for the same few characters over and over.
  mutable std::unordered_map<char32_t, std::pair<FT_UInt, FT_Fixed>> glyphs;

  // The face goes before the library that owns it. Either may still be null, because this also
  // runs when the constructor throws partway.
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  const std::pair<FT_UInt, FT_Fixed>& Glyph(char32_t c) const {
    auto it = glyphs.find(c);
    if (it != glyphs.end()) return it->second;
    const FT_UInt index = FT_Get_Char_Index(face, c);
    FT_Fixed advance = 0;
    // FT_LOAD_NO_SCALE gives the advance in design units, so one cached value serves every font
    // size. A failed lookup is cached as zero width.
    if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
    return glyphs.emplace(c, std::make_pair(index, advance)).first->second;
  }
};

FreeTypeTextMetrics::FreeTypeTextMetrics(const std::filesystem::path& path) : path_(path), face_(std::make_unique<Face>()) {
  if (FT_Error e = FT_Init_FreeType(&face_->library); e != 0)
    throw std::runtime_error("FreeType could not start (error " + std::to_string(e) + ")");
  if (FT_Error e = FT_New_Face(face_->library, path.string().c_str(), 0, &face_->face); e != 0)
    throw std::runtime_error("cannot read the font " + path.string() + " (FreeType error " + std::to_string(e) + ")");
  if (!FT_IS_SCALABLE(face_->face) || face_->face->units_per_EM == 0)
    throw std::runtime_error("the font " + path.string() + " is not a scalable font");
  face_->unitsPerEm = static_cast<float>(face_->face->units_per_EM);
}

FreeTypeTextMetrics::~FreeTypeTextMetrics() = default;

std::unique_ptr<FreeTypeTextMetrics> FreeTypeTextMetrics::OpenFirst(const std::vector<std::filesystem::path>& candidates) {
  std::string tried;
  for (const auto& path : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return std::make_unique<FreeTypeTextMetrics>(path);
    tried += (tried.empty() ? "" : ", ") + path.string();
  }
  throw std::runtime_error("no font file found for text metrics; tried: " + (tried.empty() ? "(no paths)" : tried));
}

std::vector<std::filesystem::path> FreeTypeTextMetrics::DefaultFontCandidates() {
  return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
          "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
          "/usr/local/share/fonts/DejaVuSans.ttf"};
}

float FreeTypeTextMetrics::Advance(char32_t previous, char32_t codePoint, float fontSize) const {
  // These names refer into the cache. Looking up the previous glyph below may insert an entry, but
  // an unordered_map keeps references to its elements valid when it grows.
  const auto& [index, advance] = face_->Glyph(codePoint);
  float units = static_cast<float>(advance);
  if (previous != 0 && FT_HAS_KERNING(face_->face)) {
    FT_Vector kern{};
    if (FT_Get_Kerning(face_->face, face_->Glyph(previous).first, index, FT_KERNING_UNSCALED, &kern) == 0)
      units += static_cast<float>(kern.x);
  }
  // With 2000 units per em, an advance of 1000 and kerning of -100 at size 16 give 900 * 16 / 2000
  // = 7.2.
  return units * fontSize / face_->unitsPerEm;
}

float FreeTypeTextMetrics::LineHeight(float fontSize) const {
  return static_cast<float>(face_->face->height) * fontSize / face_->unitsPerEm;
}

}  // namespace eng
