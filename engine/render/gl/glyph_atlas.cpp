/*
 * Rasterises glyphs on demand with FreeType and packs them into one coverage image, left to right
 * on shelves stacked downwards. Get answers from its cache or renders the glyph, has Reserve find
 * room, growing the image if needed, and copies the bitmap in. When the largest size is full, new
 * glyphs come back empty until BeginFrame clears the atlas.
 */
#include "engine/render/gl/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace eng {
namespace {

constexpr int kMaxAtlasSide = 4096;
constexpr int kPadding = 1;  // keeps bilinear sampling from bleeding into the neighbour

// The header keeps both handles as void* and so needs no FreeType include; these casts restore the
// types.
FT_Library Lib(void* p) { return static_cast<FT_Library>(p); }
FT_Face Face(void* p) { return static_cast<FT_Face>(p); }

}  // namespace

GlyphAtlas::GlyphAtlas(const std::string& fontPath) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("GlyphAtlas: FreeType does not start");
  library_ = lib;
  FT_Face face = nullptr;
  if (fontPath.empty() || FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0) {
    // The destructor does not run when a constructor throws, so the library is released here.
    FT_Done_FreeType(lib);
    throw std::runtime_error("GlyphAtlas: cannot open the font '" + fontPath + "'");
  }
  face_ = face;
  if (face->units_per_EM > 0) {
    // Font units become fractions of the font size. The descender is normally negative, so -512 of
    // 2048 units becomes 0.25. A font without units keeps the header's defaults.
    ascent_ = static_cast<float>(face->ascender) / face->units_per_EM;
    descent_ = -static_cast<float>(face->descender) / face->units_per_EM;
  }
  Clear();
}

GlyphAtlas::~GlyphAtlas() {
  // The face goes first, because closing the library also destroys the faces it owns.
  if (face_) FT_Done_Face(Face(face_));
  if (library_) FT_Done_FreeType(Lib(library_));
}

std::string GlyphAtlas::FindDefaultFont() {
  static const char* const kCandidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
      "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
  };
  for (const char* path : kCandidates)
    if (std::ifstream(path).good()) return path;
  return {};
}

// Keeps the size the atlas has grown to, but ends the life of every cached glyph reference Get has
// returned.
void GlyphAtlas::Clear() {
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
  glyphs_.clear();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) pixels_[static_cast<std::size_t>(kSolidY + y) * width_ + kSolidX + x] = 255;
  // The solid block counts as the first shelf's first entry, so the first glyph starts at x = 3.
  shelfX_ = 2 + kPadding;
  shelfY_ = 0;
  shelfHeight_ = 2;
  full_ = false;
  ++version_;
}

void GlyphAtlas::BeginFrame() {
  // Clearing waits for a new frame because vertices already built hold atlas coordinates.
  if (full_) Clear();
}

bool GlyphAtlas::Reserve(int w, int h, int& x, int& y) {
  for (;;) {
    // At width 512 with shelfX_ at 500, a glyph 12 wide needs 513 and moves to the next shelf.
    if (shelfX_ + w + kPadding > width_) {  // next shelf
      shelfY_ += shelfHeight_ + kPadding;
      shelfX_ = 0;
      shelfHeight_ = 0;
    }
    if (w + kPadding <= width_ && shelfY_ + h + kPadding <= height_) break;
    // Out of room: grow, width first while the atlas is taller than wide, so it stays near square.
    if (height_ >= kMaxAtlasSide && width_ >= kMaxAtlasSide) return false;
    // Growth from 512x512 goes to 512x1024, then 1024x1024. A wider image changes the row stride,
    // so rows are copied one by one; a taller one only adds rows at the end.
    if (width_ < height_ || height_ >= kMaxAtlasSide) {
      const int newWidth = std::min(width_ * 2, kMaxAtlasSide);
      std::vector<std::uint8_t> grown(static_cast<std::size_t>(newWidth) * height_, 0);
      for (int row = 0; row < height_; ++row)
        std::memcpy(grown.data() + static_cast<std::size_t>(row) * newWidth,
                    pixels_.data() + static_cast<std::size_t>(row) * width_, static_cast<std::size_t>(width_));
      pixels_ = std::move(grown);
      width_ = newWidth;
    } else {
      height_ = std::min(height_ * 2, kMaxAtlasSide);
      pixels_.resize(static_cast<std::size_t>(width_) * height_, 0);
    }
    ++version_;
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t codePoint, int pixelSize, bool bold, bool italic) {
  pixelSize = std::clamp(pixelSize, 1, 256);
  const Key key{codePoint, pixelSize, (bold ? 1 : 0) | (italic ? 2 : 0)};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // Glyphs already cached are still served above. The empty result is not cached, so the glyph is
  // tried again after the clear.
  if (full_) return empty_;

  FT_Face face = Face(face_);
  if (currentPixelSize_ != pixelSize) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    currentPixelSize_ = pixelSize;
  }
  Glyph glyph;
  const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(codePoint));
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) {
    FT_GlyphSlot slot = face->glyph;
    // Both styles are synthesised from the one face and must change the outline before it is
    // rendered.
    if (bold) FT_GlyphSlot_Embolden(slot);
    if (italic) FT_GlyphSlot_Oblique(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bmp = slot->bitmap;
      glyph.width = static_cast<int>(bmp.width);
      glyph.height = static_cast<int>(bmp.rows);
      glyph.bearingX = slot->bitmap_left;
      glyph.bearingY = slot->bitmap_top;
      // FreeType gives advances in 1/64 pixel: 640 means 10 pixels.
      glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
      if (glyph.width > 0 && glyph.height > 0) {
        if (!Reserve(glyph.width, glyph.height, glyph.atlasX, glyph.atlasY)) {
          full_ = true;
          return empty_;
        }
        for (int row = 0; row < glyph.height; ++row) {
          const unsigned char* src = bmp.buffer + static_cast<std::ptrdiff_t>(row) * bmp.pitch;
          // Offsets are computed after Reserve, which may have replaced the pixels and changed the
          // width. Source rows step by pitch, which can exceed the glyph's width.
          std::memcpy(pixels_.data() + static_cast<std::size_t>(glyph.atlasY + row) * width_ + glyph.atlasX, src,
                      static_cast<std::size_t>(glyph.width));
        }
        ++version_;
      }
    }
  }
  // A glyph that failed to load or render is cached too, with zero size, so it is not retried on
  // each call. Map references stay valid while other glyphs are added.
  return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace eng
