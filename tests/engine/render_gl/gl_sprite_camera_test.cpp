// Sprite renderers (a backdrop and cut-outs, with alpha) and a second camera that draws only the layers of
// its culling mask over the first, keeping the first's picture and clearing only the depth.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/render_gl/gl_screenshot_fixture.h"

namespace {

using namespace gl_screenshot;

constexpr int kOverlayLayer = 8;

class GlSpritesAndCameras : public GlScreenshot {
 protected:
  eng::SpriteRenderer* MakeSprite(const eng::Sprite* sprite, Vector3 position, Vector3 scale, Color color) {
    auto* object = eng::CreateGameObject("Sprite");
    object->GetTransform()->SetPosition(position);
    object->GetTransform()->SetLocalScale(scale);
    auto* renderer = object->AddComponent<eng::SpriteRenderer>();
    renderer->SetSprite(const_cast<eng::Sprite*>(sprite));
    renderer->SetColor(color);
    return renderer;
  }
};

TEST_F(GlSpritesAndCameras, SpritesBlendAndASecondCameraDrawsOnlyItsLayersOnTop) {
  eng::Camera* main = MakeCamera({0, 0, -10});
  main->SetCullingMask(~(1 << kOverlayLayer));

  eng::Texture2D white(1, 1);
  const eng::Sprite whole(&white, {}, {0.5f, 0.5f}, 1);
  // A backdrop at half alpha far behind everything.
  MakeSprite(&whole, {0, 0, 4}, {12, 20, 1}, {1, 0.5f, 0, 0.5f});
  // Opaque red on the left, a clear texel on the right; the flipped copy mirrors it.
  eng::Texture2D cutOut(2, 1);
  cutOut.SetFilterMode(eng::FilterMode::Point);
  cutOut.SetPixel(0, 0, {255, 0, 0, 255});
  cutOut.SetPixel(1, 0, {255, 0, 0, 0});
  const eng::Sprite half(&cutOut, {}, {0.5f, 0.5f}, 1);
  MakeSprite(&half, {0, 1, 1}, {2, 2, 1}, Color::White());
  MakeSprite(&half, {0, -1, 1}, {2, 2, 1}, Color::White())->SetFlipX(true);
  MakeBox({0, 4, 0}, {0, 0.8f, 0, 1}, {1, 1, 1});

  // The overlay camera stands 2 units to the right and sees only its layer: a box far behind the backdrop.
  eng::Camera* overlay = MakeCamera({2, 0, -10});
  overlay->SetDepth(1);
  overlay->SetClearFlags(eng::CameraClearFlags::Depth);
  overlay->SetCullingMask(1 << kOverlayLayer);
  MakeBox({2, -4, 6}, {0, 0, 0.8f, 1}, {1, 1, 1})->SetLayer(kOverlayLayer);

  const RgbaImage shot = RenderFrame();
  const Color backdrop = Color::Lerp(kClear, {1, 0.5f, 0, 1}, 0.5f);
  const auto at = [&](const eng::Camera& camera, Vector3 world) {
    const auto p = PixelOf(camera, world);
    return PixelAt(shot, p.first, p.second);
  };
  EXPECT_TRUE(Near(at(*main, {-4, 0, 4}), backdrop)) << "the backdrop blends with the clear colour";
  EXPECT_TRUE(Near(at(*main, {-0.5f, 1, 1}), Color::Red())) << "the cut-out's opaque half";
  EXPECT_TRUE(Near(at(*main, {0.5f, 1, 1}), backdrop)) << "its clear half shows the backdrop";
  EXPECT_TRUE(Near(at(*main, {0.5f, -1, 1}), Color::Red())) << "flipped, the opaque half is on the right";
  EXPECT_TRUE(Near(at(*main, {-0.5f, -1, 1}), backdrop));
  // Multisampled pixels on the quad's border must not sample past it, where the repeating texture
  // would show its opaque texel: the clear half's outer edge stays clear.
  const auto edge = PixelOf(*main, {2, 1, 1});
  for (int dy = -20; dy <= 20; dy += 4)
    for (int dx = -1; dx <= 1; ++dx)
      EXPECT_TRUE(Near(PixelAt(shot, edge.first + dx, edge.second + dy), backdrop, 12)) << dx << ", " << dy;
  EXPECT_TRUE(Near(at(*main, {0, 4, -0.5f}), {0, 0.96f, 0, 1})) << "the main camera's box";

  EXPECT_TRUE(Near(at(*overlay, {2, -4, 5.5f}), {0, 0, 0.96f, 1}))
      << "the overlay's box, on top although the backdrop stands in front of it";
  EXPECT_TRUE(Near(at(*main, {2, -4, 5.5f}), backdrop)) << "the main camera leaves the overlay's layer out";
  EXPECT_TRUE(Near(at(*overlay, {0, 4, -0.5f}), backdrop)) << "the overlay leaves the main camera's layers out";

  const eng::GlFrameStats& stats = renderer_->LastFrameStats();
  EXPECT_EQ(stats.cameras, 2);
  EXPECT_EQ(stats.sprites, 3);
  EXPECT_EQ(stats.meshInstances, 2);
}

// Sorting order first, then distance: a higher order draws later even when it stands behind.
TEST_F(GlSpritesAndCameras, SpritesDrawBackToFrontWithinTheirSortingOrder) {
  eng::Camera* camera = MakeCamera({0, 0, -10});
  eng::Texture2D white(1, 1);
  const eng::Sprite whole(&white, {}, {0.5f, 0.5f}, 1);
  MakeSprite(&whole, {0, 0, 1}, {2, 2, 1}, Color::Red());
  eng::SpriteRenderer* behind = MakeSprite(&whole, {0, 0, 2}, {4, 4, 1}, Color::Green());
  const auto centre = [&] {
    const auto p = PixelOf(*camera, {0, 0, 1});
    return PixelAt(RenderFrame(), p.first, p.second);
  };
  EXPECT_TRUE(Near(centre(), Color::Red())) << "the nearer sprite covers the farther";
  behind->SetSortingOrder(1);
  EXPECT_TRUE(Near(centre(), Color::Green())) << "a higher sorting order draws over a nearer sprite";
}

}  // namespace
