// The shipped racer drawn offscreen (SDL's offscreen driver over Mesa's EGL, as CI runs it): standing up
// while it runs, and lying on the floor as a ragdoll after a knock-over. GL_SCREENSHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/ragdoll/ragdoll_puppet.h"
#include "game/flow/finish_pedestal_manager.h"
#include "game/racers/finish_pedestal.h"
#include "game/racers/character.h"
#include "tests/game/racers/racer_scene_fixture.h"
#include "tests/pixel_checks.h"

namespace racer_screenshot_test {
namespace {

using pixel_checks::PixelAt;
using racer_scene::kHeight;
using racer_scene::kWidth;

// Draws the shipped racer and judges its pose by counting blue pixels in bands of the picture. The
// set-up builds the scene, instantiates the racer and puts it in its moving state; each test then
// takes a count, changes the racer's state, lets time pass and compares a second count with the
// first. Relative counts carry the verdict, so small changes in shading or figure matter less than
// where the figure is.
class RacerScreenshot : public racer_scene::RacerScene {
 protected:
  RacerScreenshot() : RacerScene(1.2f) {}

  void SetUp() override {
    RacerScene::SetUp();
    // A fatal failure in the base set-up only returns from that function, so without this line the
    // set-up would go on to use resources that may not exist.
    if (HasFatalFailure()) return;
    const auto* tpl = resources->Load<eng::Template>("Racers/Racer");
    ASSERT_NE(tpl, nullptr);
    racer = eng::Instantiate(*tpl)->GetComponent<Zarvik::Game::Character>();
    ASSERT_NE(racer, nullptr);
    host_.Step(1);
    racer->OnReset({0, 0, 0}, eng::Quaternion::Identity());
    racer->EnterMoveState();
  }

  /// Pixels of the racer's blue in rows [top, bottom) of the picture.
  static int RacerPixels(const eng::RgbaImage& image, int top, int bottom) {
    // Row 0 is the top of the picture. Each match adds one, as a bool converts to 1.
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < kWidth; ++x) n += racer_scene::RacerBlue(PixelAt(image, x, y));
    return n;
  }

  Zarvik::Game::Character* racer = nullptr;
};

// The same band is counted standing and lying: the upper half must nearly empty, and the lower
// half must still hold the figure, so a racer that has left the picture does not pass as lying.
TEST_F(RacerScreenshot, TheRacerStandsWhileRunningAndLiesAsARagdollWhenKnockedOver) {
  racer->SetDirectionInput({1, 0, 0});
  racer->SetIsMoving(true);
  // A short run to the side, across the camera's view, then two frames at rest before the picture.
  host_.AdvanceSeconds(0.2f);
  racer->SetIsMoving(false);
  host_.Step(2);
  eng::RgbaImage image = RenderFrame();
  const int upperStanding = RacerPixels(image, 0, kHeight / 2);
  EXPECT_GT(upperStanding, 150) << "the standing figure reaches the upper half";
  // Knocked over: limp, as the ragdoll presets make it.
  racer->GetCharacterMovement()->onRagdoll.Add([this] {
    // With no pin and no muscle strength, nothing holds the figure to its animated pose and it
    // falls limp. The listener is added before the push, so it is there when the ragdoll event is
    // raised.
    racer->ragdollPuppet->SetPinWeight(0);
    racer->ragdollPuppet->SetMuscleWeight(0);
    racer->ragdollPuppet->SetMode(eng::RagdollMode::Active);
  });
  ASSERT_TRUE(racer->TryPushRagdoll({0, 0.2f, 1}, 1));
  host_.AdvanceSeconds(1.0f);
  // The racer must still be down after the second of falling; otherwise the picture would show it
  // getting up.
  ASSERT_TRUE(racer->IsRagdoll());
  image = RenderFrame();
  // With 160 pixels standing, fewer than 40 may remain in the upper half.
  EXPECT_LT(RacerPixels(image, 0, kHeight / 2), upperStanding / 4) << "lying, nothing stands up";
  EXPECT_GT(RacerPixels(image, kHeight / 2, kHeight), 100) << "the figure lies on the floor";
}

// The racer gets onto the podium through its own finish state; the test never gives it a place
// directly.
TEST_F(RacerScreenshot, AFinisherStandsOnTheFirstPlaceOfTheShippedPodium) {
  host_.GetEngine().CreateGameObject("Managers")->AddComponent<Zarvik::Game::FinishPedestalManager>();
  const auto* podiumTpl = resources->Load<eng::Template>("Levels/Parts/FinishPedestal");
  ASSERT_NE(podiumTpl, nullptr);
  auto* podium = eng::Instantiate(*podiumTpl)->GetComponent<Zarvik::Game::FinishPedestal>();
  ASSERT_NE(podium, nullptr);
  podium->GetTransform()->SetPosition({0, 0, 2.5f});
  podium->ResetCharactersOnPedestal();
  host_.Step(2);
  // Counted with the podium already in the picture, so any blue of its own is in both counts and
  // the gain comes from the raised racer.
  const int upperBefore = RacerPixels(RenderFrame(), 0, kHeight / 3);
  racer->ChangeState(&racer->stateFinishPedestalDecision);
  host_.AdvanceSeconds(1.5f);
  ASSERT_EQ(podium->GetPlayerPlaceIndex(), 0);
  // An index of 0 is also what the podium gives when the player is not on it, so the count of one
  // racer is needed as well.
  ASSERT_EQ(podium->GetCharacters().size(), 1u);
  const eng::Vector3 first = podium->pedestalPoints123.points[0].Get()->GetPosition();
  EXPECT_LT(eng::Vector3::Distance(racer->GetTransform()->GetPosition(), first), 1e-3f);
  const eng::RgbaImage image = RenderFrame();
  EXPECT_GT(RacerPixels(image, 0, kHeight / 3), upperBefore + 100) << "raised onto the first place";
}

}  // namespace
}  // namespace racer_screenshot_test
