// Where drawn texts land: the glyphs' pixel bounds measured against the rectangle and the alignment that
// place them, and the multisampled edges beside the exact pixels away from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/ui/freetype_text_metrics.h"
#include "engine/ui/text.h"
#include "tests/engine/render_gl/gl_screenshot_fixture.h"

namespace {

using namespace gl_screenshot;

struct PixelBounds {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};

// The box around every pixel brighter than `threshold` in the given window of the picture.
PixelBounds BrightBounds(const RgbaImage& shot, int x0, int y0, int x1, int y1, int threshold = 128) {
  PixelBounds b;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb p = PixelAt(shot, x, y);
      if (p.r < threshold || p.g < threshold || p.b < threshold) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x + 1);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y + 1);
    }
  return b;
}

// Capitals only, so the ink runs from the baseline to the cap height: the part of a line a reader takes
// for the text's extent.
TEST_F(GlScreenshot, TextsSitWhereTheirRectAndAlignmentPutThem) {
  eng::TextMetrics::SetCurrent(eng::FreeTypeTextMetrics::OpenFirst(eng::FreeTypeTextMetrics::DefaultFontCandidates()));
  MakeCamera();
  eng::Canvas* canvas = MakeCanvas();
  constexpr float kSize = 40;
  constexpr int kLeft = 10, kRectWidth = 160, kRectHeight = 90;
  struct Case {
    const char* name;
    eng::TextAnchor alignment;
    int top;  // of the rectangle, from the picture's top
  };
  const Case cases[] = {{"upper", eng::TextAnchor::UpperCenter, 5},
                        {"middle", eng::TextAnchor::MiddleCenter, 110},
                        {"lower", eng::TextAnchor::LowerCenter, 215}};
  for (const Case& c : cases) {
    auto* text = MakeRect(c.name, canvas, kLeft, static_cast<float>(c.top), kRectWidth, kRectHeight)
                     ->AddComponent<eng::Text>();
    text->SetText("HEH");
    text->fontSize = kSize;
    text->alignment = c.alignment;
    text->color = Color::White();
  }
  const RgbaImage shot = RenderFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Search beyond the rectangle, so ink that spills out of it is seen too.
    const PixelBounds ink = BrightBounds(shot, 0, std::max(0, c.top - 15), kWidth, c.top + kRectHeight + 15);
    ASSERT_FALSE(ink.Empty());
    const int gapAbove = ink.top - c.top;
    const int gapBelow = c.top + kRectHeight - ink.bottom;
    EXPECT_GE(gapAbove, 0) << "ink above the rectangle";
    EXPECT_GE(gapBelow, 0) << "ink below the rectangle";
    const float inkHeight = static_cast<float>(ink.bottom - ink.top);
    EXPECT_NEAR(inkHeight, 0.73f * kSize, 2) << "capitals are about 0.73 of the font size tall";
    EXPECT_NEAR((ink.left + ink.right) * 0.5f, kLeft + kRectWidth * 0.5f, 1.5f) << "centred across";
    switch (c.alignment) {
      case eng::TextAnchor::UpperCenter:
        // Only the room the font keeps above its capitals for accents lies between them and the edge.
        EXPECT_LE(gapAbove, 0.25f * kSize);
        break;
      case eng::TextAnchor::MiddleCenter:
        EXPECT_LE(std::abs(gapAbove - gapBelow), 2) << "above " << gapAbove << ", below " << gapBelow;
        break;
      default:
        // Only the font's descent lies between the baseline and the edge.
        EXPECT_LE(gapBelow, 0.25f * kSize);
        break;
    }
  }
}

// Whether pixels along a slanted edge take in-between colours, with multisampling and without.
int MixedEdgePixels(const RgbaImage& shot, Color inside, Color outside) {
  int mixed = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const Rgb p = PixelAt(shot, x, y);
      if (!Near(p, inside, 6) && !Near(p, outside, 6)) ++mixed;
    }
  return mixed;
}

class GlScreenshotWithoutMultisampling : public GlScreenshot {
 protected:
  GlScreenshotWithoutMultisampling() { rendererOptions_.samples = 0; }
};

TEST_F(GlScreenshot, SlantedEdgesAreSmoothedByFourSamples) {
  MakeCamera();
  MakeBox({0, 0, 0}, {0.8f, 0, 0, 1}, {2, 2, 0.1f})->GetTransform()->SetEulerAngles({0, 0, 30});
  const RgbaImage shot = RenderFrame();
  EXPECT_EQ(renderer_->LastFrameStats().samples, 4);
  // Lit face on: (ambient 0.2 + light 1) x 0.8.
  const Color face{0.96f, 0, 0, 1};
  EXPECT_TRUE(Near(PixelAt(shot, kWidth / 2, kHeight / 2), face));
  EXPECT_GT(MixedEdgePixels(shot, face, kClear), 100) << "four edges of about 90 pixels each";
}

TEST_F(GlScreenshotWithoutMultisampling, SlantedEdgesStayHard) {
  MakeCamera();
  MakeBox({0, 0, 0}, {0.8f, 0, 0, 1}, {2, 2, 0.1f})->GetTransform()->SetEulerAngles({0, 0, 30});
  const RgbaImage shot = RenderFrame();
  EXPECT_EQ(renderer_->LastFrameStats().samples, 0);
  EXPECT_EQ(MixedEdgePixels(shot, {0.96f, 0, 0, 1}, kClear), 0);
}

}  // namespace
