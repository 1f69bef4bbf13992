// Texts and images in the world: world-space canvases and mesh texts drawn in the camera's pass, placed and
// turned by their transforms and hidden by what stands in front of them, beside a board whose renderer draws
// with its own material instance (a colour and a picture).
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <memory>
#include <string>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/freetype_text_metrics.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/render_gl/gl_screenshot_fixture.h"

namespace {

using namespace gl_screenshot;

class GlWorldUi : public GlScreenshot {
 protected:
  // A world-space canvas of `size` units, 100 to a world unit, centred on `position`.
  eng::Canvas* MakeWorldCanvas(Vector3 position, Vector2 size, Vector3 euler = {}) {
    auto* object = eng::CreateUiObject("Board Canvas");
    auto* canvas = object->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::CanvasRenderMode::WorldSpace;
    auto* rect = eng::GetRectTransform(object);
    rect->SetSizeDelta(size);
    rect->SetLocalScale({0.01f, 0.01f, 0.01f});
    rect->SetPosition(position);
    rect->SetEulerAngles(euler);
    return canvas;
  }

  // A rectangle centred at `centre` (canvas units from the parent's centre, y up).
  eng::GameObject* MakeCentredRect(const std::string& name, eng::Transform* parent, Vector2 centre, Vector2 size) {
    auto* object = eng::CreateUiObject(name, parent);
    auto* rect = eng::GetRectTransform(object);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(centre);
    return object;
  }

  // White pixels in a square of `half` pixels around a point of the picture.
  static int WhiteAround(const RgbaImage& shot, std::pair<int, int> at, int half) {
    int count = 0;
    for (int y = at.second - half; y <= at.second + half; ++y)
      for (int x = at.first - half; x <= at.first + half; ++x) {
        const Rgb p = PixelAt(shot, x, y);
        if (p.r > 200 && p.g > 200 && p.b > 200) ++count;
      }
    return count;
  }
};

TEST_F(GlWorldUi, ABoardShowsANumberATextAndAnImageHiddenOnlyBehindTheBox) {
  eng::TextMetrics::SetCurrent(eng::FreeTypeTextMetrics::OpenFirst(eng::FreeTypeTextMetrics::DefaultFontCandidates()));
  eng::Camera* camera = MakeCamera({0, 0, -10});

  // The board: a box whose front face lies at z = 0, drawn with its own copy of a shared material.
  eng::Texture2D picture(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) picture.SetPixel(x, y, {102, 255, 204, 255});
  auto shared = std::make_shared<eng::Material>("Game/Tile");
  shared->SetColor({0.2f, 0.2f, 0.9f, 1});
  eng::GameObject* board = MakeBox({0, 0, 0.5f}, Color::White(), {4, 6, 1});
  auto* boardRenderer = board->GetComponent<eng::MeshRenderer>();
  boardRenderer->SetSharedMaterial(shared);
  eng::Material* own = boardRenderer->GetMaterial();
  own->SetColor({0.5f, 0.5f, 0.5f, 1});
  own->SetMainTexture(&picture);
  // Another box on the shared material keeps its colour.
  MakeBox({0, -4.5f, 0.5f}, Color::White(), {2, 1, 1})->GetComponent<eng::MeshRenderer>()->SetSharedMaterial(shared);

  // In front of the board, turned 30 degrees in its plane: an image, a number and a word.
  eng::Canvas* front = MakeWorldCanvas({0, 0, -0.05f}, {400, 600}, {0, 0, 30});
  auto* image = MakeCentredRect("Picture", front->GetTransform(), {0, 200}, {120, 120})->AddComponent<eng::Image>();
  image->color = {1, 0.5f, 0, 1};
  auto* number = MakeCentredRect("Number", front->GetTransform(), {0, 0}, {300, 160})->AddComponent<eng::Text>();
  number->SetText("88");
  number->fontSize = 140;
  number->alignment = eng::TextAnchor::MiddleCenter;
  // Behind the board: an image wider than it, seen only beyond the board's sides.
  eng::Canvas* behind = MakeWorldCanvas({0, 0, 3}, {900, 100});
  MakeCentredRect("Hidden", behind->GetTransform(), {0, 0}, {900, 100})->AddComponent<eng::Image>()->color =
      Color::Yellow();
  // A mesh text: a text on its own rect transform, in no canvas, in front of the board's lower part.
  auto* word = eng::CreateUiObject("Word");
  auto* wordRect = eng::GetRectTransform(word);
  wordRect->SetSizeDelta({300, 80});
  wordRect->SetLocalScale({0.01f, 0.01f, 0.01f});
  wordRect->SetPosition({0, -2.2f, -0.05f});
  auto* wordText = word->AddComponent<eng::Text>();
  wordText->SetText("HEH");
  wordText->fontSize = 70;
  wordText->alignment = eng::TextAnchor::MiddleCenter;

  const RgbaImage shot = RenderFrame();
  // Lit face on, (ambient 0.2 + light 1) x colour x picture; the image and texts are not lit.
  const Color boardColor{0.5f * 0.4f * 1.2f, 0.5f * 1.2f, 0.5f * 0.8f * 1.2f, 1};
  EXPECT_TRUE(Near(PixelAt(shot, kWidth / 2 - 48, kHeight / 2 + 30), boardColor, 4)) << "the board, away from the canvas";
  EXPECT_TRUE(Near(PixelAt(shot, kWidth / 2, kHeight / 2 + 120), Color{0.24f, 0.24f, 1, 1}, 4))
      << "the other box keeps the shared material's colour";

  // The image, 2 units up the turned canvas: at (-sin 30, cos 30) x 2 from the centre.
  const float turn = 30 * 3.14159265f / 180;
  const auto imageAt = PixelOf(*camera, {-2 * std::sin(turn), 2 * std::cos(turn), -0.05f});
  EXPECT_TRUE(Near(PixelAt(shot, imageAt.first, imageAt.second), {1, 0.5f, 0, 1})) << "the image, turned with its canvas";
  const auto unturnedAt = PixelOf(*camera, {0, 2.5f, -0.05f});
  EXPECT_TRUE(Near(PixelAt(shot, unturnedAt.first, unturnedAt.second), boardColor, 4)) << "not where it would be unturned";

  EXPECT_GT(WhiteAround(shot, PixelOf(*camera, {0, 0, 0}), 25), 150) << "the number on the board";
  EXPECT_GT(WhiteAround(shot, PixelOf(*camera, {0, -2.2f, 0}), 12), 40) << "the mesh text";

  const auto besideAt = PixelOf(*camera, {3.5f, 0, 3});
  EXPECT_TRUE(Near(PixelAt(shot, besideAt.first, besideAt.second), Color::Yellow())) << "the far image beside the board";
  const auto hiddenAt = PixelOf(*camera, {1.5f, 0, 3});
  EXPECT_TRUE(Near(PixelAt(shot, hiddenAt.first, hiddenAt.second), boardColor, 4)) << "the far image behind the board";

  const eng::GlFrameStats& stats = renderer_->LastFrameStats();
  EXPECT_EQ(stats.canvases, 2);
  EXPECT_EQ(stats.meshBatches, 2) << "one draw per box: each has a material of its own";
}

// The canvas's layer decides which cameras draw it, as an object's layer does for renderers.
TEST_F(GlWorldUi, ACameraDrawsOnlyTheWorldCanvasesOnLayersItSees) {
  eng::Camera* camera = MakeCamera({0, 0, -10});
  eng::Canvas* canvas = MakeWorldCanvas({0, 0, 0}, {200, 200});
  MakeCentredRect("Square", canvas->GetTransform(), {0, 0}, {200, 200})->AddComponent<eng::Image>()->color =
      Color::Red();
  canvas->GetGameObject()->SetLayer(9);
  EXPECT_TRUE(Near(PixelAt(RenderFrame(), kWidth / 2, kHeight / 2), Color::Red()));
  camera->SetCullingMask(~(1 << 9));
  EXPECT_TRUE(Near(PixelAt(RenderFrame(), kWidth / 2, kHeight / 2), kClear));
  EXPECT_EQ(renderer_->LastFrameStats().canvases, 0);
}

}  // namespace
