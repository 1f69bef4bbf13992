// The flat background: a row of parts sliding sideways and recycled past the threshold point, restored by a
// reset; its controller's four flags deciding when it slides; the threshold point following the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/flow/game_events.h"
#include "game/racers/character.h"
#include "game/racers/player_manager.h"
#include "game/testing/game_host.h"
#include "tools/moving_background/reusable_moving_background_2d.h"
#include "tools/moving_background/reusable_moving_background_2d_controller.h"

namespace {

using Tools::ReusableMovingBackground2D;
using Tools::ReusableMovingBackground2DController;
using Zarvik::Game::GameEvents;

// Builds a row of four parts 3 apart with its controller, a player and a threshold point, and runs
// one frame, so each test starts with the point already connected.
class MovingBackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& engine = host.GetEngine();
    eng::GameObject* racer = engine.CreateGameObject("Player");
    player = racer->AddComponent<Zarvik::Game::Character>();
    engine.CreateGameObject("Players")->AddComponent<Zarvik::Game::PlayerManager>()->character = player;
    eng::GameObject* pointObject = engine.CreateGameObject("Threshold");
    point = pointObject->AddComponent<Tools::ReusableMovingBackground2DThresholdPoint>();
    point->playerOffset = {-5, 0, 0};

    eng::GameObject* root = engine.CreateGameObject("Background");
    // The root stays inactive until the parts, the speed and the controller are in place, so the
    // background does not start on a half-built row.
    root->SetActive(false);
    background = root->AddComponent<ReusableMovingBackground2D>();
    background->speed = 2;
    background->recycleDistance = 4;
    for (int i = 0; i < 4; ++i) {
      eng::GameObject* part = engine.CreateGameObject("Part" + std::to_string(i));
      part->GetTransform()->SetParent(root->GetTransform());
      // The parts stand at x = 0, 3, 6 and 9, so the row repeats every 12 units: a part sent to
      // the front keeps the spacing when it lands 12 further on.
      part->GetTransform()->SetLocalPosition({static_cast<float>(i) * 3, 0, 10});
      background->parts.emplace_back(part->GetTransform());
    }
    controller = root->AddComponent<ReusableMovingBackground2DController>();
    root->SetActive(true);
    host.Step(1);  // the first frame: the controller takes the threshold point
  }

  // Follows the order of the parts list, which is no longer the order along x once a part has been
  // recycled.
  std::vector<float> Xs() const {
    std::vector<float> xs;
    for (const auto& p : background->parts) xs.push_back(p->GetLocalPosition().x);
    return xs;
  }
  // Runs a frame to find out, so asking also moves the row. A part recycled in that very frame
  // would jump to a larger x and count as not sliding; part 1 starts at 3, well ahead of the rear.
  bool Slides() {
    const float before = background->parts[1]->GetLocalPosition().x;
    host.Step(1);
    return background->parts[1]->GetLocalPosition().x < before;
  }

  Zarvik::Testing::GameHost host;
  // These point at components made through the host's engine; the fixture does not delete them.
  Zarvik::Game::Character* player = nullptr;
  Tools::ReusableMovingBackground2DThresholdPoint* point = nullptr;
  ReusableMovingBackground2D* background = nullptr;
  ReusableMovingBackground2DController* controller = nullptr;
};

TEST_F(MovingBackgroundTest, PartsPastTheThresholdGoToTheFarEndAndAResetRestoresTheLayout) {
  ASSERT_TRUE(background->useThresholdPoint);
  // SetUp never assigns this point, so finding it here shows that the first frame connected it.
  ASSERT_EQ(background->thresholdPoint.Get(), point->GetTransform());
  // The point goes to 8 - 5 = 3, which puts the recycle limit at 3 - 4 = -1.
  player->GetTransform()->SetPosition({8, 0, 0});
  host.Step(1);
  EXPECT_FLOAT_EQ(point->GetTransform()->GetPosition().x, 3) << "the player's x plus the offset";
  // The row slides 2 units a second towards -x; a part more than 4 behind x = 3 joins the front, 3 apart.
  host.AdvanceSeconds(1.0f);
  // In one second the parts move by about 2, to -2, 1, 4 and 7. The first is past -1 and goes on
  // by 12 to about 10, which is why the row is sorted before its gaps are measured.
  std::vector<float> xs = Xs();
  std::sort(xs.begin(), xs.end());
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 3, 1e-3) << "the spacing is kept";
  EXPECT_GE(xs.front(), 3 - 4 - 1e-3) << "nothing stays behind the recycle point";
  EXPECT_GT(xs.back(), 9) << "the rearmost part went to the front";
  background->ResetBackground();
  // Compared without tolerance and in list order: the reset has to bring back the exact starting
  // positions, with no rounding left from the slide.
  EXPECT_EQ(Xs(), (std::vector<float>{0, 3, 6, 9}));
}

TEST_F(MovingBackgroundTest, TheControllersFlagsDecideWhenTheBackgroundSlides) {
  struct Step {
    const char* event;
    bool slides;
  };
  // The steps of a case run in order on the same background, and the cases share it too. The later
  // cases therefore begin with a reset, while "start" matches no event and looks at the state
  // SetUp left.
  const struct {
    const char* what;
    bool onGame, onLose;
    std::vector<Step> steps;
  } cases[] = {
      {"defaults", false, true, {{"start", true}, {"reset", true}, {"game", false}, {"win", true}, {"reset", true}}},
      {"moveOnGame", true, true, {{"reset", true}, {"game", true}, {"lose", true}}},
      {"moveOnGameLose cleared", false, false, {{"reset", true}, {"game", false}, {"lose", false}, {"reset", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    controller->moveOnGame = c.onGame;
    controller->moveOnGameLose = c.onLose;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.event);
      const std::string e = s.event;
      if (e == "reset") GameEvents::AfterGenerationPostReset.Call();
      if (e == "game") GameEvents::GameStarted.Call();
      if (e == "win") GameEvents::GameSucceed.Call();
      if (e == "lose") GameEvents::GameLosed.Call();
      // The layout has to be checked before Slides(), whose frame already moves the parts.
      if (e == "reset") {
        EXPECT_EQ(Xs(), (std::vector<float>{0, 3, 6, 9})) << "each level starts from the layout";
      }
      EXPECT_EQ(Slides(), s.slides);
    }
  }
}

}  // namespace
