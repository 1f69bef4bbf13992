#pragma once
// Glyphs rasterised by FreeType into one 8-bit coverage image that grows as texts need more of it.
// Coordinates stay in atlas pixels so growing the image never moves a glyph already handed out.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace eng {

class GlyphAtlas {
 public:
  struct Glyph {
    /// Top-left corner of the bitmap in the atlas, in pixels, and its size.
    int atlasX = 0;
    int atlasY = 0;
    int width = 0;
    int height = 0;
    /// Offset of the bitmap's top-left corner from the pen on the baseline (y up).
    int bearingX = 0;
    int bearingY = 0;
    /// The font's own advance in pixels.
    float advance = 0;
  };

  /// Loads the font (a TrueType/OpenType file). Throws std::runtime_error naming the file when FreeType
  /// cannot open it.
  explicit GlyphAtlas(const std::string& fontPath);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  /// The first font found among the usual system places (DejaVu Sans first); empty when none is there.
  static std::string FindDefaultFont();

  /// The glyph at `pixelSize` (clamped to 1..256), rasterised on first use. Characters the font lacks give
  /// its missing-glyph box. When the atlas is at its largest and full, the glyph comes back empty
  /// (zero size) and the atlas starts afresh on the next BeginFrame.
  const Glyph& Get(char32_t codePoint, int pixelSize, bool bold = false, bool italic = false);
  /// Distance from the baseline up to the top of the tallest letters, and down to the lowest (positive),
  /// both per pixel of font size.
  float AscentPerPixel() const { return ascent_; }
  float DescentPerPixel() const { return descent_; }

  /// Drops every glyph if the atlas filled up last frame. Call before laying out a frame's texts.
  void BeginFrame();

  /// A 2x2 block of full coverage at (0, 0), for drawing solid quads from the same image.
  static constexpr int kSolidX = 0;
  static constexpr int kSolidY = 0;

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Row-major coverage, top row first, Width() * Height() bytes.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  /// Changes whenever a pixel or the size changes.
  std::uint64_t Version() const { return version_; }
  std::size_t GlyphCount() const { return glyphs_.size(); }

 private:
  using Key = std::tuple<char32_t, int, int>;  // code point, pixel size, style bits
  bool Reserve(int w, int h, int& x, int& y);
  void Clear();

  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
  int currentPixelSize_ = 0;
  float ascent_ = 0.8f;
  float descent_ = 0.2f;
  int width_ = 512;
  int height_ = 512;
  std::vector<std::uint8_t> pixels_;
  std::map<Key, Glyph> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool full_ = false;
  std::uint64_t version_ = 1;
  Glyph empty_{};
};

}  // namespace eng
