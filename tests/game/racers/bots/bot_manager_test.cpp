// The bot manager: which bots a level uses, when the countdown shows each, what a reset does to a bot not
// shown yet, how it enters the mode's rules and how the rubber band puts a bot back near the player.
#include "game/racers/bots/bot_manager.h"

#include "engine/render/particle_system.h"
#include "game/racers/bots/bot_shown_particle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/events/events.h"
#include "game/flow/countdown_settings.h"
#include "game/flow/game_events.h"
#include "game/levels/i_level.h"
#include "game/racers/bots_managers.h"
#include "game/racers/character.h"
#include "game/racers/character/state_name.h"
#include "tests/game/flow/flow_world.h"

namespace {

using flow_test::FlowWorld;
using Zarvik::Game::BotManager;
using Zarvik::Game::Character;
using Zarvik::Game::GameEvents;
using Zarvik::Game::StateName;

constexpr float kPreDelay = 1.0f;

/// A tiles race with `bots` bot managers, the countdown's search lasting kPreDelay per bot; the bots are
/// shown by the countdown only.
struct BotWorld {
  FlowWorld world;
  explicit BotWorld(int bots, const std::string& levelClass = "LevelDefault") {
    auto countdown = std::make_unique<Fennick::CountdownSettings>();
    countdown->countdownTikTimePreDelay = kPreDelay;
    world.resources.AddForTests("Settings/CountdownSettings", std::move(countdown));
    world.List(world.AddTemplate("Race", flow_test::LevelSpec(levelClass)));
    world.BuildScene(bots);
    world.showBotsAtReset = false;
    world.Start();
    world.Play();
  }
  std::string State(int i) const { return StateName(*world.botManagers[static_cast<std::size_t>(i)]->GetCurrentState()); }
  bool Shown(int i) const { return world.bots[static_cast<std::size_t>(i)]->GetGameObject()->IsActiveSelf(); }
};

TEST(BotManager, ALevelUsesItsBotCountAndTheCountdownShowsTheLastBotFirstWithinItsSearch) {
  BotWorld w(5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(w.world.botManagers[static_cast<std::size_t>(i)]->botIndex, i);
    EXPECT_EQ(w.State(i), i < 3 ? "BotManagerStateWaitForCountdown" : "BotManagerStateDisabled") << i;
    EXPECT_FALSE(w.Shown(i)) << i << ": hidden until the countdown shows it";
  }
  int shownCount = 0;
  w.world.botManagers[2]->onBotShown.Add([&] { ++shownCount; });
  Kestrin::Events::CountdownStart.Call();
  // Five managers of the run: the delays are 5/5, 4/5 and 3/5 of the pre-delay for bots 0, 1 and 2.
  std::vector<float> shownAt(3, -1);
  float t = 0;
  const float dt = 1.0f / 64.0f;
  while (t < 2 * kPreDelay) {
    w.world.host.Step(1, dt);
    t += dt;
    for (int i = 0; i < 3; ++i)
      if (shownAt[static_cast<std::size_t>(i)] < 0 && w.Shown(i)) shownAt[static_cast<std::size_t>(i)] = t;
  }
  const std::vector<float> expected{kPreDelay * 5 / 5, kPreDelay * 4 / 5, kPreDelay * 3 / 5};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(shownAt[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)], 2 * dt) << i;
  EXPECT_EQ(shownCount, 1);
  EXPECT_FALSE(w.Shown(3));
  EXPECT_FALSE(w.Shown(4));
  // Shown bots race; a manager left out of the level keeps its racer hidden and out of the list.
  EXPECT_EQ(w.world.botsManagers->GetActiveBots(), (std::vector<Character*>{w.world.bots[0], w.world.bots[1], w.world.bots[2]}));
}

TEST(BotManager, AResetDuringTheSearchKeepsABotNotShownYetHidden) {
  BotWorld w(3);
  Kestrin::Events::CountdownStart.Call();
  // Bot 2 shows after 1/3 of the pre-delay, bot 1 after 2/3, bot 0 at its end.
  w.world.host.Step(static_cast<int>(64 * kPreDelay / 2));
  ASSERT_TRUE(w.Shown(2));
  ASSERT_FALSE(w.Shown(1));
  GameEvents::AfterGenerationReset.Call();
  EXPECT_EQ(w.State(1), "BotManagerStateWaitForCountdown");
  w.world.host.Step(64 * 2);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(w.Shown(i)) << i << ": waits for the next countdown";
  // Two resets in a row leave one countdown handler per waiting bot.
  const std::size_t handlers = Kestrin::Events::CountdownPreFinish.SubscriberCount();
  GameEvents::AfterGenerationReset.Call();
  EXPECT_EQ(Kestrin::Events::CountdownPreFinish.SubscriberCount(), handlers);
}

TEST(BotManager, TheCountdownsEndEntersTheModesRulesAndTheEndOfTheLevelSendsTheBotToThePodium) {
  struct Case {
    const char* levelClass;
  };
  for (const Case& c : std::vector<Case>{{"LevelDefault"}, {"LevelDefaultTrivia"}, {"LevelTipToe"}}) {
    BotWorld w(3, c.levelClass);
    BotManager* m = w.world.botManagers[0];
    BotManager::BotManagerState* expected = std::string(c.levelClass) == "LevelTipToe"
                                                ? static_cast<BotManager::BotManagerState*>(&m->stateGameTipToe)
                                                : &m->stateGameDefault;
    Kestrin::Events::CountdownStart.Call();
    w.world.host.Step(64 * 2);
    Kestrin::Events::CountdownPreFinish.Call();
    EXPECT_EQ(m->GetCurrentState(), expected) << c.levelClass;
    EXPECT_TRUE(w.world.bots[0]->IsMove()) << c.levelClass;
  }
  BotWorld w(3);
  Kestrin::Events::CountdownStart.Call();
  w.world.host.Step(64 * 2);
  Kestrin::Events::CountdownPreFinish.Call();
  GameEvents::GameLosed.Call();
  EXPECT_EQ(w.State(0), "BotManagerStateGameDefaultBotLose");
  // The podium full: a bot still running stops.
  GameEvents::FinishPedestalLimitReached.Call();
  EXPECT_EQ(w.State(0), "BotManagerStateStop");
  GameEvents::AfterGenerationReset.Call();
  EXPECT_EQ(w.State(0), "BotManagerStateWaitForCountdown");
}

TEST(BotManager, WhereTheBotStandsAgainstThePlayerAndTheFinishPicksItsSettingsAndItsTeleport) {
  BotWorld w(1);
  BotManager* m = w.world.botManagers[0];
  Zarvik::Game::BotSettings tuning;
  tuning.teleportSettings.checkTeleportDistanceRelativeToPlayer = -10;
  tuning.relativeDistanceAfterPlayer = 2;
  tuning.distanceToFinish = 5;
  m->settings = &tuning;
  m->ChangeState(&m->stateGameDefault);
  const eng::Vector3 finish = w.world.generation->TryGetSpawnedLevel()->GetLevelFinishPosition();
  // The player 30 from the finish (horizontally); heights never count.
  w.world.player->GetTransform()->SetPosition(finish + eng::Vector3{0, 4, -30});
  struct Case {
    float botBehindFinish;
    bool teleport;
    const Zarvik::Game::BotSettings::MovementSettings* movement;
  };
  const std::vector<Case> cases{
      {30, false, &tuning.beforePlayer},  // level with the player
      {40, false, &tuning.beforePlayer},  // 10 behind: exactly the margin
      {40.5f, true, &tuning.beforePlayer},
      {28, false, &tuning.afterPlayer},   // 2 ahead
      {29, false, &tuning.beforePlayer},  // 1 ahead is not enough
      {5, false, &tuning.nearFinish},     // near the finish, whatever its place
  };
  for (const Case& c : cases) {
    w.world.bots[0]->GetTransform()->SetPosition(finish + eng::Vector3{0, -2, -c.botBehindFinish});
    EXPECT_EQ(m->IsTeleportNeeded(), c.teleport) << c.botBehindFinish;
    EXPECT_EQ(&m->stateGameDefault.GetCurrentMovementSettings(), c.movement) << c.botBehindFinish;
  }
}

// Before the level's first call, or on a course without tiles of the called content, there is no tile to
// look up: the right-tile rule heads 1.5 past the finish and the wrong-tile rule one unit ahead at height 0.
TEST(BotManager, WithoutACalledContentTheRulesFallBackInsteadOfLookingUpAMissingEntry) {
  BotWorld w(1);
  BotManager* m = w.world.botManagers[0];
  Zarvik::Game::BotSettings tuning;
  m->settings = &tuning;
  m->ChangeState(&m->stateGameDefault);
  const eng::Vector3 finish = w.world.generation->TryGetSpawnedLevel()->GetLevelFinishPosition();
  Character* bot = w.world.bots[0];
  bot->GetTransform()->SetPosition(finish + eng::Vector3{0, 0, -10});
  bot->GetTransform()->SetRotation(eng::Quaternion::LookRotation({1, 0, 0}));
  const eng::Vector3 past = finish + eng::Vector3{0, 0, 1.5f};
  const eng::Vector3 ahead = eng::Vector3{finish.x + 1, 0, finish.z - 10};
  auto near = [](eng::Vector3 a, eng::Vector3 b) { return eng::Vector3::Distance(a, b) < 1e-4f; };
  EXPECT_TRUE(near(m->stateGameDefault.GetCorrectMovePoint(), past));
  EXPECT_TRUE(near(m->stateGameDefault.GetRandomIncorrectNearMovePoint(), ahead));
  // The first draw decides which rule: always right with probability 1, never with 0.
  struct Case {
    float probability;
    bool right;
  };
  for (const Case& c : std::vector<Case>{{1, true}, {0, false}}) {
    tuning.beforePlayer.probabilityToSelectRightTile = tuning.afterPlayer.probabilityToSelectRightTile =
        tuning.nearFinish.probabilityToSelectRightTile = c.probability;
    for (int k = 0; k < 8; ++k) {
      bool isRight = !c.right;
      const eng::Vector3 p = m->stateGameDefault.CalculateNextPointToMove(isRight);
      EXPECT_EQ(isRight, c.right);
      EXPECT_TRUE(near(p, c.right ? past : ahead));
    }
  }
  // A call starting on such a course gives the bot a decision without a fault; a wrong tile is always walked to.
  EXPECT_TRUE(m->stateGameDefault.IsNeedToMoveByPath({}, false));
  EXPECT_NO_THROW(GameEvents::StartTrackNextTileWithContent.Call(nullptr));
  w.world.host.Step(8);
}

// The podium's limit is told before the last bot's own jump onto it: the bot that fills the last place stops
// rather than finishing, because leaving the lose state dropped its jump handler.
TEST(BotManager, ALosingBotWhoseArrivalFillsTheLastPlaceEndsStopped) {
  struct Case {
    bool limitFirst;
    const char* state;
  };
  for (const Case& c : std::vector<Case>{{true, "BotManagerStateStop"}, {false, "BotManagerStateIdle"}}) {
    BotWorld w(1);
    BotManager* m = w.world.botManagers[0];
    m->ChangeState(&m->stateGameDefaultBotLose);
    if (c.limitFirst) GameEvents::FinishPedestalLimitReached.Call();
    w.world.bots[0]->onFinishedOnPedestalStartJump.Invoke();
    EXPECT_EQ(w.State(0), c.state) << c.limitFirst;
    if (!c.limitFirst) {
      EXPECT_EQ(m->GetCurrentState(), &m->stateGameDefaultBotFinishedOnPedestal);
    }
  }
}

// A call that ends while the bot walks lets the walk finish; while it stands, its decisions stop at once.
TEST(BotManager, TheEndOfACallStopsAStandingBotAndLetsAWalkingOneFinish) {
  for (bool walking : {true, false}) {
    BotWorld w(1);
    BotManager* m = w.world.botManagers[0];
    Zarvik::Game::BotSettings tuning;
    m->settings = &tuning;
    m->ChangeState(&m->stateGameDefault);
    GameEvents::StartTrackNextTileWithContent.Call(nullptr);
    ASSERT_TRUE(m->stateGameDefault.moveRoutine.has_value());
    w.world.bots[0]->characterMovement.Get()->isMoving = walking;
    GameEvents::FinishTrackNextTileWithContent.Call(nullptr);
    EXPECT_EQ(m->stateGameDefault.moveRoutine.has_value(), walking) << walking;
  }
}

TEST(BotShownParticle, PlaysWhenItsBotIsShownAndStopsAtEachReset) {
  BotWorld w(1);
  eng::GameObject* burst = w.world.host.GetEngine().CreateGameObject("Shown");
  burst->GetTransform()->SetParent(w.world.botManagers[0]->GetTransform());
  burst->AddComponent<eng::ParticleSystem>();
  auto* particle = burst->AddComponent<Zarvik::Game::BotShownParticle>();
  EXPECT_FALSE(particle->IsPlaying());
  Kestrin::Events::CountdownStart.Call();
  w.world.host.Step(64 * 2);
  EXPECT_TRUE(particle->IsPlaying());
  GameEvents::AfterGenerationReset.Call();
  EXPECT_FALSE(particle->IsPlaying());
}

TEST(BotManager, TheDirectionToAPointIsHorizontalAndZeroStraightAboveOrBelow) {
  BotWorld w(1);
  BotManager* m = w.world.botManagers[0];
  w.world.bots[0]->GetTransform()->SetPosition({1, 0, 1});
  struct Case {
    eng::Vector3 target, expected;
  };
  for (const Case& c : std::vector<Case>{{{1, 5, 1}, {0, 0, 0}}, {{1, -3, 1}, {0, 0, 0}}, {{4, 9, 5}, {0.6f, 0, 0.8f}}}) {
    const eng::Vector3 d = m->GetNormalizedMoveDirection(c.target);
    EXPECT_NEAR(d.x, c.expected.x, 1e-5f);
    EXPECT_EQ(d.y, 0);
    EXPECT_NEAR(d.z, c.expected.z, 1e-5f);
  }
}

}  // namespace
