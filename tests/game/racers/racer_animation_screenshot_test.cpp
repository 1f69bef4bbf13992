// The shipped racer and an airbag drawn offscreen (SDL's offscreen driver over Mesa's EGL, as CI runs it):
// the running pose spreads the figure's legs from its standing pose, and a hit airbag blows up from flat.
// GL_SCREENSHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/racers/character.h"
#include "game/racers/obstacles/obstacles.h"
#include "tests/game/racers/racer_scene_fixture.h"
#include "tests/pixel_checks.h"

namespace racer_animation_screenshot_test {
namespace {

using pixel_checks::PixelAt;
using racer_scene::kHeight;
using racer_scene::kWidth;
using racer_scene::RacerBlue;

class RacerAnimationScreenshot : public racer_scene::RacerScene {
 protected:
  RacerAnimationScreenshot() : RacerScene(1.0f) {}

  /// Columns between the leftmost and the rightmost pixel of `match` in rows [top, bottom); 0 for none.
  template <class Match>
  static int Width(const eng::RgbaImage& image, int top, int bottom, Match match) {
    int lo = kWidth, hi = -1;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (match(PixelAt(image, x, y))) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return hi < lo ? 0 : hi - lo + 1;
  }
  template <class Match>
  static int Count(const eng::RgbaImage& image, Match match) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += match(PixelAt(image, x, y));
    return n;
  }
  static bool PowerUpYellow(const pixel_checks::Rgb& c) { return c.r > 150 && c.g > 110 && c.b + 60 < c.g; }
};

TEST_F(RacerAnimationScreenshot, TheRunningPoseSpreadsTheLegsFromTheStandingPose) {
  auto* racer = eng::Instantiate(*resources->Load<eng::Template>("Racers/Racer"))->GetComponent<Zarvik::Game::Character>();
  ASSERT_NE(racer, nullptr);
  host_.Step(1);
  // Side on to the camera, so the legs swing across the picture.
  racer->OnReset({0, 0, 0}, eng::Quaternion::Euler(0, 90, 0));
  racer->EnterMoveState();
  host_.Step(16);
  eng::RgbaImage image = RenderFrame();
  const int legsTop = kHeight * 3 / 5, legsBottom = kHeight;
  const int standing = Width(image, legsTop, legsBottom, RacerBlue);
  ASSERT_GT(standing, 5) << "the standing legs are in the picture";

  // The first running style a quarter into its loop: one leg forward, the other back.
  racer->animator->Play("Run0", -1, 0.25f);
  racer->animator->SetSpeed(0);
  host_.Step(2);
  image = RenderFrame();
  const int running = Width(image, legsTop, legsBottom, RacerBlue);
  EXPECT_GT(running, standing * 3 / 2) << "legs apart: " << running << " columns against " << standing;
}

TEST_F(RacerAnimationScreenshot, AHitAirbagBlowsUpFromFlat) {
  eng::GameObject* g = eng::CreateGameObject("Airbag");
  g->SetActive(false);
  g->GetTransform()->SetPosition({0, 0.1f, 0.5f});
  auto* r = g->AddComponent<eng::SkinnedMeshRenderer>();
  eng::ShapeParameters shape;
  shape.shape = eng::PrimitiveShape::Bag;
  shape.radius = 0.9f;
  r->SetShape(shape);
  r->SetSharedMaterial(resources->Load<eng::Material>("Materials/RacerPowerUp"));
  auto* bag = g->AddComponent<Zarvik::Game::AirbagObstacle>();
  bag->airbagRenderer = r;
  g->SetActive(true);
  auto* racer = eng::Instantiate(*resources->Load<eng::Template>("Racers/Racer"))->GetComponent<Zarvik::Game::Character>();
  racer->OnReset({3, 0, 3}, eng::Quaternion::Identity());
  host_.Step(1);

  eng::RgbaImage image = RenderFrame();
  const int flat = Count(image, PowerUpYellow);
  ASSERT_GT(flat, 20) << "the flat bag is in the picture";
  bag->OnInteractedWithCharacter(*racer);
  host_.AdvanceSeconds(0.3f);
  image = RenderFrame();
  const int blown = Count(image, PowerUpYellow);
  EXPECT_GT(blown, flat * 2) << "blown up: " << blown << " pixels against " << flat;
}

}  // namespace
}  // namespace racer_animation_screenshot_test
