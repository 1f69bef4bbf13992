// The start-of-level power-up choice's hook: one countdown request per start, from the level's first frame
// when it carries the hook and from the game start otherwise; and, with the choice switched on, the offers
// instead of the request.
#include "game/racers/level_booster_selection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/assets/template.h"
#include "framework/events/events.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/flow/generation_manager.h"
#include "game/levels/i_level.h"
#include "game/skins/power_up_settings_batch.h"
#include "tests/game/flow/flow_world.h"

namespace {

using Zarvik::Game::GameEvents;
using Zarvik::Game::LevelBoosterSelection;

/// The lobby before the fixture level (carrying the hook) or a plain one.
struct BoosterWorld {
  flow_test::FlowWorld world;
  Kestrin::Testing::EventWatcher watch;
  /// `choiceFromLevel` above 0: the power-up catalogue offers the choice from that level number on.
  explicit BoosterWorld(bool withHook, int choiceFromLevel = 0) {
    if (choiceFromLevel > 0)
      world.resources
          .AddForTests("Settings/PowerUpSettingsBatch", std::make_unique<Zarvik::PowerUpSkin::PowerUpSettingsBatch>())
          ->defaultSettings.choiceOf3FromLevel = choiceFromLevel;
    const eng::Template* level = nullptr;
    if (withHook) {
      const eng::Json json = eng::ReadJsonFile(GAME_FIXTURES_DIR "/booster_selection/BoosterLevel.tpl.json", "BoosterLevel");
      level = world.resources.AddForTests("Levels/BoosterLevel", eng::Template::FromJson(json, "BoosterLevel.tpl.json"));
    } else {
      level = world.AddTemplate("Race");
    }
    world.List(level);
    world.BuildScene();
    world.Start();
    watch.Watch(Kestrin::Events::RequestCountdown).Watch(GameEvents::GameStarted).Watch(GameEvents::StartUpPowerUpInitializeUIRequest);
  }
  std::size_t Requests() const { return watch.Count(Kestrin::Events::RequestCountdown); }
  LevelBoosterSelection* Hook() const {
    const auto* level = world.generation->TryGetSpawnedLevel();
    return level ? level->GetComponent<LevelBoosterSelection>() : nullptr;
  }
};

TEST(LevelBoosterSelection, EveryStartGetsOneCountdownRequestFromTheHooksFirstFrameOrFromTheStart) {
  for (const bool withHook : {false, true}) {
    SCOPED_TRACE(withHook ? "with the hook" : "without");
    BoosterWorld w(withHook);
    w.world.Play();
    EXPECT_EQ(w.watch.Count(GameEvents::GameStarted), 1u);
    EXPECT_EQ(w.Requests(), withHook ? 0u : 1u) << "the hook's request never comes inside the start";
    w.world.host.Step(5);
    EXPECT_EQ(w.Requests(), 1u);
    // A restart builds the level anew: one more request, from its first frame.
    w.world.Game()->ForceReset();
    w.world.Game()->TryStartGame();
    w.world.host.Step(5);
    EXPECT_EQ(w.watch.Count(GameEvents::GameStarted), 2u);
    EXPECT_EQ(w.Requests(), 2u);
    EXPECT_EQ(w.watch.Count(GameEvents::StartUpPowerUpInitializeUIRequest), 0u);
  }
}

TEST(LevelBoosterSelection, WithTheChoiceSwitchedOnTheCollectionsOffersGoToTheChoiceFromItsFirstLevel) {
  struct Case {
    const char* what;
    bool collection;
    int choiceFromLevel;
    bool offered;
  };
  const std::vector<Case> cases{
      {"the first level of the choice", true, 1, true},
      {"a level before it", true, 2, false},
      {"no collection", false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoosterWorld w(true, c.choiceFromLevel);
    LevelBoosterSelection::isPowerUpsChoiceOf3 = [] { return true; };  // every host puts the game's back
    Zarvik::Game::PowerUpCollection offers;
    offers.powerUps = {{Zarvik::PowerUpType::freeze}, {Zarvik::PowerUpType::giant}};
    w.world.Play();
    ASSERT_NE(w.Hook(), nullptr);
    if (c.collection) w.Hook()->collection = &offers;
    w.world.host.Step(2);
    EXPECT_EQ(w.Requests(), c.offered ? 0u : 1u);
    const auto shown = w.watch.Arguments(GameEvents::StartUpPowerUpInitializeUIRequest);
    ASSERT_EQ(shown.size(), c.offered ? 1u : 0u);
    if (c.offered) {
      const auto& sent = std::get<0>(shown[0]);
      ASSERT_EQ(sent.size(), 2u);
      EXPECT_EQ(sent[0]->powerUpType, Zarvik::PowerUpType::freeze);
      EXPECT_EQ(sent[1]->powerUpType, Zarvik::PowerUpType::giant);
    }
  }
}

}  // namespace
