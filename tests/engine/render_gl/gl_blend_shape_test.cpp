// A fuel gauge drawn through its blend shape: the bar covers as much of its frame as its weight says, and
// follows a new weight on the next frame.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/render_gl/gl_screenshot_fixture.h"

namespace {

using namespace gl_screenshot;

TEST_F(GlScreenshot, AFuelGaugeShowsItsFillWeight) {
  eng::Camera* camera = MakeCamera({0, 0, -10});
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);
  // The frame behind the bar, and the bar 4 units long from x = -2.
  MakeBox({0, 0, 0.5f}, {0.1f, 0.1f, 0.1f, 1}, {4.4f, 1.2f, 0.2f});
  auto* object = eng::CreateGameObject("Gauge");
  auto* gauge = object->AddComponent<eng::SkinnedMeshRenderer>();
  gauge->SetShape({.shape = eng::PrimitiveShape::Gauge, .size = {4, 0.8f, 0.4f}});
  auto fuel = std::make_shared<eng::Material>("Game/Tile");
  fuel->SetColor({0.2f, 0.7f, 0.3f, 1});
  gauge->SetSharedMaterial(fuel);

  const Color full{0.24f, 0.84f, 0.36f, 1}, frame{0.12f, 0.12f, 0.12f, 1};
  struct Case {
    float weight;
    Color quarter, threeQuarters;
  };
  const Case cases[] = {{50, full, frame}, {100, full, full}, {0, frame, frame}, {80, full, full}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    gauge->SetBlendShapeWeight(0, c.weight);
    const RgbaImage shot = RenderFrame();
    const auto [qx, qy] = PixelOf(*camera, {-1, 0, 0});
    const auto [tx, ty] = PixelOf(*camera, {1, 0, 0});
    EXPECT_TRUE(Near(PixelAt(shot, qx, qy), c.quarter, 4));
    EXPECT_TRUE(Near(PixelAt(shot, tx, ty), c.threeQuarters, 4));
  }
  // 80 %: the bar ends 0.8 of the way along, at x = 1.2.
  const RgbaImage shot = RenderFrame();
  const auto [ex, ey] = PixelOf(*camera, {1.35f, 0, 0});
  EXPECT_TRUE(Near(PixelAt(shot, ex, ey), frame, 4));
}

}  // namespace
