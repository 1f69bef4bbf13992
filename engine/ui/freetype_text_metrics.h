#pragma once
// Text metrics from a TrueType font file, read through FreeType. Advances, kerning and line height come
// from the font's design units scaled to the font size, without hinting, so a measurement is the same at
// every size and on every machine that has the same font file.
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/ui/text_metrics.h"

namespace eng {

class FreeTypeTextMetrics : public TextMetrics {
 public:
  /// Opens the font at `path`; throws std::runtime_error naming the file and FreeType's error code when it
  /// cannot be read as a font.
  explicit FreeTypeTextMetrics(const std::filesystem::path& path);
  ~FreeTypeTextMetrics() override;
  FreeTypeTextMetrics(const FreeTypeTextMetrics&) = delete;
  FreeTypeTextMetrics& operator=(const FreeTypeTextMetrics&) = delete;

  /// Opens the first of `candidates` that exists; throws std::runtime_error listing every path tried when
  /// none does.
  static std::unique_ptr<FreeTypeTextMetrics> OpenFirst(const std::vector<std::filesystem::path>& candidates);
  /// Where DejaVu Sans lives on the desktop systems we build on (Debian and Ubuntu first).
  static std::vector<std::filesystem::path> DefaultFontCandidates();

  float Advance(char32_t previous, char32_t codePoint, float fontSize) const override;
  float LineHeight(float fontSize) const override;
  /// The file the font was read from.
  const std::filesystem::path& Path() const { return path_; }

 private:
  struct Face;
  std::filesystem::path path_;
  std::unique_ptr<Face> face_;
};

}  // namespace eng
