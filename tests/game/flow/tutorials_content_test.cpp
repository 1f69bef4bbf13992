// The lessons as the content ships them: every screen template and the managers' template load with their
// references wired, the hints are laid out, and the camera points glide rather than cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/camera_rig/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/ui/rich_text.h"
#include "framework/texts/base_mesh_text.h"
#include "game/flow/content_host.h"
#include "game/flow/tutorials/i_tutorial_screen.h"
#include "game/flow/tutorials/trellon_show_finish_tutorial_manager.h"
#include "game/flow/tutorials/trellon_show_move_forward_tutorial_screen.h"
#include "game/flow/tutorials/trellon_show_tutorial_one_hint_screen.h"
#include "game/testing/game_host.h"

namespace tutorials_content_test {
namespace {

// Applies the shipped project to a host and loads templates from the same content root. The
// project is applied in the constructor, before any template is instantiated. Every test gets a
// fixture of its own.
class ShippedLessons : public ::testing::Test {
 protected:
  ShippedLessons() : host(content_host::FromContent()), resources(content_host::FromContent().contentRoot) {
    eng::ApplyProject(host.GetEngine(), eng::LoadProject(content_host::FromContent().contentRoot));
  }
  // Returns null when the template does not load, after recording a failure with its path. An
  // ASSERT cannot be used in a function that returns a value, so callers must check the result
  // themselves before using it.
  eng::GameObject* Make(const std::string& path) {
    const auto* tpl = resources.Load<eng::Template>(path);
    EXPECT_NE(tpl, nullptr) << path;
    return tpl ? eng::Instantiate(*tpl) : nullptr;
  }
  Zarvik::Testing::GameHost host;
  eng::Resources resources;
};

TEST_F(ShippedLessons, EachHintScreenTypesALaidOutHintAndSlowsTime) {
  // All three templates carry the same screen component and differ only in their content, so one
  // set of checks serves them.
  for (const char* path : {"UI/TrellonShowFuelTutorialScreen", "UI/TrellonShowCountdownTutorialScreen",
                           "UI/TrellonShowPushesTutorialScreen"}) {
    SCOPED_TRACE(path);
    eng::GameObject* g = Make(path);
    ASSERT_NE(g, nullptr);
    auto* screen = g->GetComponent<Quennet::Game::UI::TrellonShowTutorialOneHintScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->infoText);
    EXPECT_FALSE(screen->infoText->TextComponent()->GetText().empty());
    // Strictly between 0 and 1: the game slows down under a hint but does not stop.
    EXPECT_GT(screen->timeScale, 0);
    EXPECT_LT(screen->timeScale, 1);
    EXPECT_GT(screen->backgroundFade, 0);
  }
}

TEST_F(ShippedLessons, TheMoveForwardAndSpotlightScreensAreWired) {
  eng::GameObject* m = Make("UI/TrellonShowMoveForwardTutorialScreen");
  ASSERT_NE(m, nullptr);
  auto* moveForward = m->GetComponent<Quennet::Game::UI::TrellonShowMoveForwardTutorialScreen>();
  ASSERT_NE(moveForward, nullptr);
  // Both the text components and the strings to be shown in them are content, so a missing
  // reference and an empty string are checked separately.
  EXPECT_TRUE(moveForward->enoughFuelInfoText);
  EXPECT_TRUE(moveForward->moveForwardInfoText);
  EXPECT_FALSE(moveForward->enoughFuelText.empty());
  EXPECT_FALSE(moveForward->moveForwardFuelText.empty());
  for (const char* path : {"UI/TutorialBuyPowerUpScreen", "UI/TutorialActivatePowerUpScreen"}) {
    SCOPED_TRACE(path);
    eng::GameObject* g = Make(path);
    ASSERT_NE(g, nullptr);
    // Looked up by the base type the two spotlight screens share, which is where the finger and
    // background references live.
    auto* screen = g->GetComponent<Quennet::Game::UI::ITutorialScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->finger);
    ASSERT_TRUE(screen->background);
    // The background has to ship switched off, as it is only meant to appear while the lesson is
    // on.
    EXPECT_FALSE(screen->background->IsActiveSelf());
  }
}

TEST_F(ShippedLessons, TheFlyOverPointStartsOffAndEveryLessonPointGlidesAboveTheRaceCamera) {
  eng::GameObject* g = Make("Tutorials/Tutorials");
  ASSERT_NE(g, nullptr);
  auto* flyOver = g->GetComponent<Quennet::Game::TrellonShowFinishTutorialManager>();
  ASSERT_NE(flyOver, nullptr);
  ASSERT_TRUE(flyOver->cameraPoint);
  EXPECT_FALSE(flyOver->cameraPoint->IsActiveSelf()) << "switched off when the manager is created";
  EXPECT_GT(flyOver->showDelay, 0);
  EXPECT_GT(flyOver->cameraFlyDelay, 0);
  // The argument true includes inactive objects. Without it, points that are switched off, as the
  // fly-over point is by now, would be passed over.
  for (auto* point : g->GetComponentsInChildren<eng::VirtualCamera>(true)) {
    SCOPED_TRACE(point->GetGameObject()->GetName());
    // The priority must be above 0, not equal to it, for a lesson point to win over the race
    // camera; the blend makes the view glide there instead of cutting.
    EXPECT_GT(point->GetPriority(), 0);
    EXPECT_TRUE(point->HasBlendIn());
  }
}

}  // namespace
}  // namespace tutorials_content_test
