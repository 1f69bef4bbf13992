// Gems and bricks on a headless level with the player and the bots: which pick-ups a level shows by branch
// and level number, the player's credit and its events, one credit per pick-up, the bots' rules, and the
// pools taken back at the next reset.
#include "game/economy/course_pick_ups.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "framework/pools/pools_manager.h"
#include "framework/testing/event_watcher.h"
#include "game/economy/soft_currency_pick_up_animation.h"
#include "game/flow/ab_version.h"
#include "game/flow/global_events.h"
#include "game/racers/bot_settings_manager.h"
#include "tests/game/flow/flow_world.h"

namespace {

using eng::Vector3;
using flow_test::FlowWorld;
using Kestrin::PoolsManager;
using Zarvik::Game::Brick;
using Zarvik::Game::Gem;
using Zarvik::Global::ABBranch;
using Zarvik::Global::GlobalEvents;

std::string PickUpJson(const char* type) {
  return std::string(R"({"name": ")") + type + R"(", "components": [
      {"$type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"$type": "SphereCollider", "isTrigger": true, "radius": 0.3},
      {"$type": ")" + type + R"("}]})";
}

// Every point gets a yaw of 90 degrees, which the first test looks for on the gems. std::to_string
// keeps six decimals, so coordinates such as 0.5 survive the text exactly and can be compared with
// EXPECT_EQ.
std::string PointsJson(const std::vector<Vector3>& points) {
  std::string out = "[";
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vector3 p = points[i];
    out += (i ? ", " : "") + std::string(R"({"position": [)") + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
           std::to_string(p.z) + R"(], "eulerRotation": [0, 90, 0]})";
  }
  return out + "]";
}

// A course with gem points and brick points, from level `showFrom` on.
class PickUpWorld {
 public:
  FlowWorld flow;
  // Half a unit apart: a racer at x 0.25 reaches both gems, while one at x -0.3 is 0.3 from the
  // first and 0.8 from the second, so it takes the first alone.
  std::vector<Vector3> gemPoints = {{0, 0.5f, 5}, {0.5f, 0.5f, 5}};
  // Three units apart, so a racer standing on the middle brick cannot reach its neighbours.
  std::vector<Vector3> brickPoints = {{0, 0.5f, 10}, {3, 0.5f, 10}, {-3, 0.5f, 10}};

  // Sets the branch, which is static and so outlives a world, then the templates, the pools, the
  // level and the scene, and ends with the game already playing. A test therefore finds the
  // pick-ups of its level lent out as soon as the world exists.
  explicit PickUpWorld(ABBranch branch, int showFrom = 1, int level = 1) {
    Zarvik::Global::ABVersion::branch = branch;
    flow.settings->gemsSettings.showGemsFromLevel = showFrom;
    for (const char* type : {"Gem", "Brick"})
      flow.resources.AddForTests(std::string("Pools/") + type,
                                 eng::Template::FromJson(eng::ParseJson(PickUpJson(type), type), std::string(type) + ".tpl.json"));
    for (const char* type : {"InGameGemImage", "InGameBrickImage"})
      flow.resources.AddForTests(std::string("Pools/") + type,
                                 eng::Template::FromJson(eng::ParseJson(std::string(R"({"name": ")") + type +
                                                                            R"(", "components": [{"$type": ")" + type + R"("}]})",
                                                                        type),
                                                         std::string(type) + ".tpl.json"));
    PoolsManager::StaticSetUp();
    std::string json = flow_test::LevelJson("Course", {});
    // The spawners go in before the last two characters of the level's text. That relies on
    // LevelJson ending with the closing brackets of its list of children and of the object, and on
    // the list not being empty, since the inserted text starts with a comma. randomGemsCount is 4
    // with two points given; the tests expect two gems.
    json.insert(json.size() - 2, R"(, {"name": "Gems", "components": [{"$type": "GemsSpawner", "randomGemsCount": 4,
        "spawnPoints": )" + PointsJson(gemPoints) + R"(}]}, {"name": "Bricks", "components": [{"$type": "BricksSpawner",
        "spawnPoints": )" + PointsJson(brickPoints) + "}]}");
    flow.List(flow.resources.AddForTests("Levels/Course", eng::Template::FromJson(eng::ParseJson(json, "Course"), "Course.tpl.json")));
    // The store counts levels from zero: level 3 is stored as 2, and the first test checks that
    // GetLevel gives 3 back.
    flow.host.Store().SetInt("level", level - 1);
    flow.BuildScene();
    botSettings = flow.host.GetEngine().CreateGameObject("BotSettings")->AddComponent<Zarvik::Game::BotSettingsManager>();
    // Every racer waits at z -50, far from the points at z 5 and 10, on a kinematic body without
    // gravity. Forces and falling cannot carry it into a pick-up, so contacts come from where
    // Touch puts it.
    for (Zarvik::Game::Character* racer : Racers()) {
      eng::GameObject* g = racer->GetGameObject();
      g->GetTransform()->SetPosition({0, 0.5f, -50});
      auto* body = g->AddComponent<eng::Rigidbody>();
      body->SetKinematic(true);
      body->SetUseGravity(false);
      g->AddComponent<eng::CapsuleCollider>()->SetRadius(0.4f);
    }
    flow.Start();
    flow.Play();
  }

  std::vector<Zarvik::Game::Character*> Racers() {
    std::vector<Zarvik::Game::Character*> all = {flow.player};
    all.insert(all.end(), flow.bots.begin(), flow.bots.end());
    return all;
  }
  // What the pool has lent out and not yet got back. A pick-up that was taken drops out of this
  // list, so its size is the number still on the course.
  template <class T>
  std::vector<T*> Lent() {
    return PoolsManager::GetActiveElements<T>();
  }
  /// Puts the racer at `at` and runs physics steps.
  void Touch(Zarvik::Game::Character* racer, Vector3 at, int frames = 3) {
    // The racer stays here after the steps. To touch the same place afresh, a test first moves it
    // away and then back, since a contact that is already there does not begin again.
    racer->GetGameObject()->GetTransform()->SetPosition(at);
    flow.host.Step(frames);
  }

  Zarvik::Game::BotSettingsManager* botSettings = nullptr;
};

TEST(CoursePickUps, ALevelShowsGemsInTheControlBranchAndBricksInTheMetaBranchFromTheSetLevelOn) {
  struct Case {
    ABBranch branch;
    int level;
    std::size_t gems;
    std::size_t bricks;
  };
  // Gems and bricks show from level 3 in all cases, so 3 is the threshold itself, 4 lies above it
  // and 2 just below. A level that shows pick-ups has one for each point: two gems or three
  // bricks.
  for (const Case& c : {Case{ABBranch::control, 3, 2, 0}, Case{ABBranch::metaBranch, 3, 0, 3},
                        Case{ABBranch::control, 4, 2, 0}, Case{ABBranch::control, 2, 0, 0},
                        Case{ABBranch::metaBranch, 2, 0, 0}}) {
    SCOPED_TRACE(std::string(c.branch == ABBranch::control ? "control" : "meta") + ", level " + std::to_string(c.level));
    PickUpWorld world(c.branch, 3, c.level);
    ASSERT_EQ(world.flow.levels->GetLevel(), c.level);
    const auto gems = world.Lent<Gem>();
    const auto bricks = world.Lent<Brick>();
    ASSERT_EQ(gems.size(), c.gems);
    ASSERT_EQ(bricks.size(), c.bricks);
    for (std::size_t i = 0; i < gems.size(); ++i) {
      EXPECT_EQ(gems[i]->GetPosition(), world.gemPoints[i]) << "in list order";
      EXPECT_NEAR(gems[i]->GetEulerRotation().y, 90, 0.01f);
      EXPECT_EQ(gems[i]->GetTransform()->GetParent()->GetGameObject()->GetName(), "Gems");
    }
    for (std::size_t i = 0; i < bricks.size(); ++i) EXPECT_EQ(bricks[i]->GetPosition(), world.brickPoints[i]);
  }
}

TEST(CoursePickUps, ThePlayerTakesTwoGemsInOneStepForTwoCreditsEachEventCarryingTheBalanceAfterIt) {
  PickUpWorld world(ABBranch::control);
  // A balance other than zero lets the events tell a running balance from a count of gems: 11 and
  // 12, not 1 and 2.
  world.flow.host.Store().SetInt("gems", 10);
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GlobalEvents::RequestInGameGemPickUpAnimation)
      .Watch(GlobalEvents::RequestContiniousRigidVibration)
      .Watch(GlobalEvents::GemsCountChanged);
  // Midway between the gems, 0.25 from each, so both contacts begin in the same step.
  world.Touch(world.flow.player, {0.25f, 0.5f, 5});
  EXPECT_EQ(world.flow.Stored("gems"), 12);
  EXPECT_EQ(world.flow.gems->GetCoinsCountOnLevel(), 2);
  const auto picks = watch.Arguments(GlobalEvents::RequestInGameGemPickUpAnimation);
  ASSERT_EQ(picks.size(), 2u);
  std::vector<int> balances = {std::get<1>(picks[0]), std::get<1>(picks[1])};
  EXPECT_EQ(balances, (std::vector<int>{11, 12}));
  // Only z is compared: both gems share it, while x would depend on which of the two was taken
  // first.
  for (const auto& p : picks) EXPECT_NEAR(std::get<0>(p).z, 5, 1e-4f) << "from the gem's place";
  EXPECT_EQ(watch.Count(GlobalEvents::RequestContiniousRigidVibration), 2u);
  EXPECT_EQ(watch.Count(GlobalEvents::GemsCountChanged), 0u) << "a silent credit: the icon shows it";
  // rfind from position 0 gives 0 only when the text starts with the name, so this looks at the
  // first event raised.
  EXPECT_EQ(watch.Raises().front().rfind("RequestInGameGemPickUpAnimation", 0), 0u) << "the icon before the haptic";
  EXPECT_TRUE(world.Lent<Gem>().empty());
}

TEST(CoursePickUps, AGemPaysOnceEvenWhenTwoCollidersOfTheRacerTouchItInTheSameStep) {
  PickUpWorld world(ABBranch::control);
  // A second collider beside the capsule. Its reach is 0.45 + 0.3 = 0.75, still short of the
  // second gem at 0.8, so both colliders meet the first gem and nothing else.
  world.flow.player->GetGameObject()->AddComponent<eng::SphereCollider>()->SetRadius(0.45f);
  world.Touch(world.flow.player, {-0.3f, 0.5f, 5});  // the first gem only
  EXPECT_EQ(world.flow.Stored("gems"), 1);
  ASSERT_EQ(world.Lent<Gem>().size(), 1u);
  // Away and back, for a new contact at the place where the gem was.
  world.Touch(world.flow.player, {0, 0.5f, -50});
  world.Touch(world.flow.player, {-0.3f, 0.5f, 5});
  EXPECT_EQ(world.flow.Stored("gems"), 1) << "a gem given back is not paid again";
}

TEST(CoursePickUps, BotsLeaveBricksAndSweepGemsOnlyWhereTheLevelLetsThem) {
  {
    PickUpWorld world(ABBranch::control);
    world.botSettings->canBotPickUpGems = false;
    // Within reach of both gems, at 0 and 0.5, so the setting alone keeps them on the course.
    world.Touch(world.flow.bots[0], {0, 0.5f, 5});
    EXPECT_EQ(world.Lent<Gem>().size(), 2u);
    world.botSettings->canBotPickUpGems = true;
    // The bot leaves first, so that the next touch begins a contact under the new setting.
    world.Touch(world.flow.bots[0], {0, 0.5f, -50});
    Kestrin::Testing::EventWatcher watch;
    watch.Watch(GlobalEvents::RequestInGameGemPickUpAnimation).Watch(GlobalEvents::RequestContiniousRigidVibration);
    // 0.4 from the first gem and 0.9 from the second, so one gem is swept and one stays.
    world.Touch(world.flow.bots[0], {-0.4f, 0.5f, 5});
    EXPECT_EQ(world.Lent<Gem>().size(), 1u) << "the bot cleared one gem";
    // The missing key says more than a zero would: no balance was written at all.
    EXPECT_FALSE(world.flow.host.Store().HasKey("gems")) << "nobody is paid";
    EXPECT_TRUE(watch.Raises().empty());
  }
  {
    PickUpWorld world(ABBranch::metaBranch);
    // Allowed on purpose: the permission covers gems, and the bricks must stay even with it on.
    world.botSettings->canBotPickUpGems = true;
    world.Touch(world.flow.bots[1], {0, 0.5f, 10});
    EXPECT_EQ(world.Lent<Brick>().size(), 3u) << "bots never take bricks";
    world.Touch(world.flow.bots[1], {0, 0.5f, -50});
    // The same spot the bot just tried, so the brick is shown to be takeable and the bot's failure
    // comes from the rule, not from the distance.
    world.Touch(world.flow.player, {0, 0.5f, 10});
    EXPECT_EQ(world.flow.Stored("bricks"), 1);
    EXPECT_EQ(world.Lent<Brick>().size(), 2u);
  }
}

TEST(CoursePickUps, ThePoolsAreFullAgainAfterTheNextResetAndReuseTheirElements) {
  PickUpWorld world(ABBranch::control);
  world.Touch(world.flow.player, {-0.3f, 0.5f, 5});
  ASSERT_EQ(world.Lent<Gem>().size(), 1u);
  world.flow.Game()->TryLoseGame();
  world.flow.manager->EnterStartLobbyState();
  world.flow.host.Step(2);
  // The same pool is looked at before and after the next round. Its active and inactive elements
  // add up to two both times, which shows that the second round reuses the first round's gems.
  const auto* pool = PoolsManager::FindPool<Gem>();
  EXPECT_TRUE(pool->ActiveElements().empty());
  EXPECT_EQ(pool->InactiveElements().size(), 2u) << "both gems are back, the taken one and the other";
  world.flow.Play();
  EXPECT_EQ(pool->ActiveElements().size(), 2u);
  EXPECT_TRUE(pool->InactiveElements().empty()) << "no new gem was made";
  world.Touch(world.flow.player, {-0.3f, 0.5f, 5});
  // One gem from each round: the balance outlives the reset.
  EXPECT_EQ(world.flow.Stored("gems"), 2) << "a gem lent again pays again";
}

}  // namespace
