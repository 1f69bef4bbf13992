// The fuel-race bot rules driven by synthetic events: which state the countdown's end, the colour call's
// ticks and starts, checkpoints, respawns, the podium and the race's end lead to; which fuel the bot goes
// for and when it decides again; the fuel bonus of its configuration; and the island's edge it runs to.
#include "game/racers/bots/bot_trellon_states.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/assets/project.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "framework/events/events.h"
#include "game/flow/game_events.h"
#include "game/levels/i_tile.h"
#include "game/levels/tile_content.h"
#include "game/racers/bot_settings_manager.h"
#include "game/racers/bots/bot_settings.h"
#include "game/racers/bots/bot_trellon_config.h"
#include "game/racers/bots/bots_navigation.h"
#include "game/racers/character.h"
#include "game/racers/character/character_respawn.h"
#include "game/racers/character/course_triggers.h"
#include "game/racers/character/state_name.h"
#include "game/racers/character_jetpack_fuel.h"
#include "game/racers/jetpack/character_jetpack.h"
#include "tests/game/flow/flow_world.h"

namespace {

using flow_test::FlowWorld;
using flow_test::LevelSpec;
using Zarvik::Game::AllBotSettings;
using Zarvik::Game::BotManagerStateGameTrellon;
using Zarvik::Game::BotTrellonAdaptiveConfig;
using Zarvik::Game::BotTrellonConfig;
using Zarvik::Game::Character;
using Zarvik::Game::CharacterJetpackFuel;
using Zarvik::Game::GameEvents;

/// A fuel race with one bot, past the countdown's end. The bot's three configurations differ only in their
/// fuel multiplier (2 behind the player, 1 level with it, 0.5 ahead) unless a test sets more; fuel lookups
/// are answered from `fuels` and noted.
struct TrellonBotWorld {
  FlowWorld world;
  BotTrellonConfig before, with, after;
  BotTrellonAdaptiveConfig adaptive;
  Zarvik::Game::BotSettings botSettings;
  Zarvik::Game::BotSettingsBatch batch;
  AllBotSettings all;
  // The lookup answers with the front element whatever zone or rank is asked for. A test chooses
  // the bot's target by the order of adding, and makes the zone look empty by clearing the list.
  std::vector<CharacterJetpackFuel*> fuels;
  struct Lookup {
    int zone, index;
  };
  // One entry is added per lookup, so the size counts how often the bot has decided on a fuel. The
  // tests use it to tell a new decision from an old target being kept.
  std::vector<Lookup> lookups;
  std::vector<Zarvik::Game::CharacterCheckpointTrigger*> checkpoints;
  Character* bot = nullptr;
  Zarvik::Game::BotManager* manager = nullptr;

  /// `tiles`: where the level's tiles stand (none: a level without tiles).
  explicit TrellonBotWorld(const std::vector<eng::Vector3>& tiles = {}) {
    // `with` keeps its default multiplier of 1, so the three differ and a pick-up shows which one
    // was used.
    before.pickUpFuelMultiplier = 2;
    after.pickUpFuelMultiplier = 0.5f;
    adaptive.botBeforePlayer = &before;
    adaptive.botWithPlayer = &with;
    adaptive.botAfterPlayer = &after;
    // The settings are linked by pointers to members of this struct, so a test can still change
    // `botSettings` or a configuration after construction, as long as it does so before the event
    // that makes the bot read it.
    batch.botSettings = {&botSettings};
    all.botLevelSettingsAbGroups.resize(1);
    all.botLevelSettingsAbGroups[0].levelsSettings.push_back({"level_1", false, false, &batch});
    all.trellonConfigs.push_back({"level_1", {&adaptive}});
    if (tiles.empty()) {
      world.List(world.AddTemplate("Fuel", LevelSpec("LevelTrellon").Trellon(1, 5)));
    } else {
      eng::ApplyProject(world.host.GetEngine(), eng::LoadProject(std::string(GAME_SOURCE_DIR) + "/content"));
      world.resources.AddForTests(
          "Tiles/Rect", eng::Template::FromJson(eng::ParseJson(R"({"name": "Rect", "components": [{"$type": "TileRect"}]})", "rect"),
                                                "Rect.tpl.json"));
      // The level is made as JSON text so that tile points can be spliced in beside its end point
      // before it is parsed. A tile at z = 10 becomes "position": [0.000000, 0.000000, 10.000000]
      // with an identity rotation.
      std::string json = flow_test::LevelJson("Fuel", LevelSpec("LevelTrellon").Trellon(1, 5));
      std::string points;
      for (const eng::Vector3& t : tiles)
        points += std::string(points.empty() ? "" : ", ") + "{\"position\": [" + std::to_string(t.x) + ", " +
                  std::to_string(t.y) + ", " + std::to_string(t.z) + "], \"rotation\": [0, 0, 0, 1]}";
      const std::string end = R"("endPoint": {"$ref": "End"}})";
      // If the end point's text is not found, find gives npos and replace throws
      // std::out_of_range. A change in the level's JSON therefore stops the test instead of
      // silently building a level without tiles.
      json.replace(json.find(end), end.size(), R"("endPoint": {"$ref": "End"}, "tilesPoints": [)" + points + "]}");
      world.List(world.resources.AddForTests("Levels/Fuel", eng::Template::FromJson(eng::ParseJson(json, "Fuel"), "Fuel.tpl.json")));
    }
    world.BuildScene(1);
    bot = world.bots[0];
    manager = world.botManagers[0];
    // Both racers get a jetpack: SetFuel reads the bot's directly, so the bot must have one before
    // any test sets its fuel.
    bot->GetGameObject()->AddComponent<Zarvik::Game::CharacterJetpack>();
    world.player->GetGameObject()->AddComponent<Zarvik::Game::CharacterJetpack>();
    world.host.GetEngine().CreateGameObject("BotSettings")->AddComponent<Zarvik::Game::BotSettingsManager>()->settings = &all;
    for (int i = 0; i < 2; ++i)
      checkpoints.push_back(world.host.GetEngine()
                                .CreateGameObject("Checkpoint" + std::to_string(i))
                                ->AddComponent<Zarvik::Game::CharacterCheckpointTrigger>());
    // The lookup is a static hook, so each new world replaces the one set before it. It captures
    // `this`, which means the struct must not be copied or moved once built.
    BotManagerStateGameTrellon::closestFuel = [this](int zone, eng::Vector3, int index) -> CharacterJetpackFuel* {
      lookups.push_back({zone, index});
      return fuels.empty() ? nullptr : fuels.front();
    };
    world.Start();
    world.Play();
    BakeFloor();
  }
  /// A floor around the start, so that paths to fuel exist.
  void BakeFloor() {
    eng::GameObject* floor = world.host.GetEngine().CreateGameObject("Floor");
    // The box is 0.5 high and centred at -0.25, which puts its top at y = 0. It reaches 10 to each
    // side, so the fuels at z = 3 lie well inside it and can be reached.
    floor->GetTransform()->SetPosition({0, -0.25f, 0});
    floor->AddComponent<eng::BoxCollider>()->SetSize({20, 0.5f, 20});
    Zarvik::Game::BotsNavigation::Instance()->Bake(*floor);
  }
  CharacterJetpackFuel* AddFuel(eng::Vector3 at) {
    eng::GameObject* g = world.host.GetEngine().CreateGameObject("Fuel" + std::to_string(fuels.size()));
    g->GetTransform()->SetPosition(at);
    fuels.push_back(g->AddComponent<CharacterJetpackFuel>());
    return fuels.back();
  }
  void SetFuel(float seconds) {
    // The jetpack is changed by the difference: going from 3 s to 0.5 s adds -2.5. The call
    // without notification is used because the configuration's multiplier must not act on it, or
    // the fuel would not end at the value asked for.
    bot->AddFuelDurationToJetpackWithoutNotify(seconds - bot->GetJetpack()->availableActivatedDuration);
  }
  void PassCheckpoint(Character* racer, int k) {
    racer->GetCharacterRespawn()->TryAddCheckpointTrigger(*checkpoints[static_cast<std::size_t>(k)]);
  }
  // The state is compared by its class name, so renaming a state class means changing the strings
  // expected in these tests.
  std::string State() const { return Zarvik::Game::StateName(*manager->GetCurrentState()); }
  void RaceStarts() { Kestrin::Events::CountdownPreFinish.Call(); }
};

TEST(BotTrellonStates, TheCountdownsEndCollectsFuelOrCrossesAtOnceWhenTheFuelIsEnough) {
  struct Case {
    const char* what;
    float fuel;
    std::string state;
    std::size_t lookups;
  };
  const std::vector<Case> cases{
      {"too little fuel: it goes for fuel", 1, "BotManagerStateGameTrellonCollectFuel", 1},
      {"enough for the sure entry: it crosses without collecting", 2.5f, "BotManagerStateGameTrellonMoveToNextStage", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrellonBotWorld w;
    w.with.probabilityToMoveForward.probabilities = {{"", 1, 2}};
    // No probabilities are listed, so the default rank is what the lookup must receive. 1 is
    // chosen because an untouched configuration gives 0, which would not show whether this one was
    // read.
    w.with.probabilityToMoveToNearestFuel.defaultClosestFuelIndex = 1;
    // The fuel must be set before the race starts, because the bot decides at that event: 1 s is
    // below the entry's minimum of 2, and 2.5 s is above it.
    w.SetFuel(c.fuel);
    w.RaceStarts();
    EXPECT_EQ(w.State(), c.state);
    ASSERT_EQ(w.lookups.size(), c.lookups);
    if (c.lookups) {
      EXPECT_EQ(w.lookups[0].zone, 0);
      EXPECT_EQ(w.lookups[0].index, 1) << "the configuration's fuel rank";
    }
  }
}

TEST(BotTrellonStates, TheColourCallSendsItToTheCalledColourAtItsTickAndBackToFuelAtTheNextCall) {
  TrellonBotWorld w;
  // The entry is sure and names only tick 3, so ticks 5 and 4 must leave the bot collecting and
  // tick 3 must send it off without any luck involved.
  w.with.probabilityWaitForCountdown.probabilities = {{"", 1, 3}};
  w.RaceStarts();
  GameEvents::TrackTikNextTileWithContent.Call(5);
  GameEvents::TrackTikNextTileWithContent.Call(4);
  EXPECT_EQ(w.State(), "BotManagerStateGameTrellonCollectFuel");
  GameEvents::TrackTikNextTileWithContent.Call(3);
  EXPECT_EQ(w.State(), "BotManagerStateGameTrellonMoveToCorrectTile");
  GameEvents::TrackTikNextTileWithContent.Call(2);
  GameEvents::TrackTikNextTileWithContent.Call(3);
  EXPECT_EQ(w.State(), "BotManagerStateGameTrellonMoveToCorrectTile") << "further ticks change nothing";
  // The end of the call does not release the bot. It stays on its colour until the next call
  // starts, which is what the last two lines check.
  GameEvents::FinishTrackNextTileWithContent.Call(nullptr);
  EXPECT_EQ(w.State(), "BotManagerStateGameTrellonMoveToCorrectTile");
  GameEvents::StartTrackNextTileWithContent.Call(nullptr);
  EXPECT_EQ(w.State(), "BotManagerStateGameTrellonCollectFuel");
}

TEST(BotTrellonStates, ACheckpointOrARespawnEndsTheCrossingAndTheRaceOrThePodiumEndsTheRules) {
  struct Case {
    const char* what;
    void (*event)(TrellonBotWorld&);
    std::string state;
  };
  const std::vector<Case> cases{
      {"a checkpoint", [](TrellonBotWorld& w) { w.PassCheckpoint(w.bot, 0); }, "BotManagerStateGameTrellonCollectFuel"},
      {"a respawn", [](TrellonBotWorld& w) { w.bot->onRespawned.Invoke(); }, "BotManagerStateGameTrellonCollectFuel"},
      {"a lost race", [](TrellonBotWorld&) { GameEvents::GameLosed.Call(); }, "BotManagerStateGameTrellonBotLose"},
      {"a won race", [](TrellonBotWorld&) { GameEvents::GameSucceed.Call(); }, "BotManagerStateGameTrellonBotLose"},
      {"the podium", [](TrellonBotWorld& w) { w.bot->onFinishedOnPedestalStartJump.Invoke(); },
       "BotManagerStateGameTrellonBotFinishedOnPedestal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrellonBotWorld w;
    // One sure entry with a minimum of 2 s serves twice: 3 s of fuel starts the crossing, and the
    // later 0 s keeps the bot in the collecting state once it gets there.
    w.with.probabilityToMoveForward.probabilities = {{"", 1, 2}};
    w.SetFuel(3);
    w.RaceStarts();
    // This guards the starting point. Were the bot not crossing already, the cases that expect
    // collecting would pass without the event doing anything.
    ASSERT_EQ(w.State(), "BotManagerStateGameTrellonMoveToNextStage");
    w.SetFuel(0);  // so that collecting again does not cross again at once
    c.event(w);
    EXPECT_EQ(w.State(), c.state);
  }
  // On the podium the race's end changes nothing.
  TrellonBotWorld w;
  // No fuel entry is set here, so the bot is collecting when the podium event comes. The podium
  // state must be reached from there too, and both race-end events are then tried on it.
  w.RaceStarts();
  w.bot->onFinishedOnPedestalStartJump.Invoke();
  GameEvents::GameSucceed.Call();
  GameEvents::GameLosed.Call();
  EXPECT_EQ(w.State(), "BotManagerStateGameTrellonBotFinishedOnPedestal");
}

TEST(BotTrellonStates, OnlyItsOwnTargetsRemovalOrANewFuelWhileWithoutOneMakesItDecideAgain) {
  TrellonBotWorld w;
  CharacterJetpackFuel* target = w.AddFuel({0, 0, 3});
  CharacterJetpackFuel* other = w.AddFuel({2, 0, 3});
  w.RaceStarts();
  // This is a reference to the manager's own state object, so `targetFuel` read through it later
  // shows the current target and not a copy taken here.
  auto& collect = w.manager->TrellonStates().stateGameTrellonCollectFuel;
  ASSERT_EQ(collect.targetFuel.Get(), target) << "a path to it exists on the floor";
  ASSERT_EQ(w.lookups.size(), 1u);
  GameEvents::JetpackFuelRemovedInController.Call(other);
  GameEvents::JetpackFuelSpawnedInController.Call(other);
  EXPECT_EQ(w.lookups.size(), 1u) << "fuel elsewhere, and a new one while it has a target, change nothing";
  // The lookup still answers with the same fuel, so after this second decision the bot has a
  // target again. The next removal therefore counts as its own target's and leads to a third.
  GameEvents::JetpackFuelRemovedInController.Call(target);
  EXPECT_EQ(w.lookups.size(), 2u);

  // Without fuel in its zone it stands; a new fuel anywhere makes it look again.
  w.fuels.clear();
  GameEvents::JetpackFuelRemovedInController.Call(target);
  EXPECT_EQ(w.lookups.size(), 3u);
  EXPECT_FALSE(collect.targetFuel);
  // The list is still empty, so this fourth lookup finds nothing and the bot stays without a
  // target. That is what lets the next spawn event trigger a fifth.
  GameEvents::JetpackFuelSpawnedInController.Call(other);
  EXPECT_EQ(w.lookups.size(), 4u);
  // A knock-over stops the walk; getting up decides again.
  w.fuels = {target};
  GameEvents::JetpackFuelSpawnedInController.Call(target);
  ASSERT_TRUE(collect.targetFuel);
  w.bot->onRagdollEnter.Invoke();
  EXPECT_FALSE(collect.targetFuel);
  w.bot->onRagdollExit.Invoke();
  // The spawn made the fifth lookup and getting up made the sixth. Entering the ragdoll must
  // therefore clear the target without looking for another.
  EXPECT_EQ(w.lookups.size(), 6u);
  EXPECT_EQ(collect.targetFuel.Get(), target);
}

TEST(BotTrellonStates, APickUpGainsTheMultiplierOfTheConfigurationForItsStandingAgainstThePlayer) {
  struct Case {
    const char* what;
    int botCheckpoints, playerCheckpoints;
    float expected;  // fuel after one pick-up of 1 s from 0.5 s
  };
  // From 0.5 s, a pick-up of 1 s gives 0.5 + 1 × 2 = 2.5 behind the player, 0.5 + 1 = 1.5 level
  // with it, and 0.5 + 1 × 0.5 = 1 ahead of it.
  const std::vector<Case> cases{
      {"behind the player: twice the fuel", 0, 1, 2.5f},
      {"level with it: the fuel as it is", 1, 1, 1.5f},
      {"ahead of it: half of it taken away again", 1, 0, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrellonBotWorld w;
    w.RaceStarts();
    for (int k = 0; k < c.botCheckpoints; ++k) w.PassCheckpoint(w.bot, k);
    for (int k = 0; k < c.playerCheckpoints; ++k) w.PassCheckpoint(w.world.player, k);
    // The fuel is set after the checkpoints, so that the pick-up starts from exactly 0.5 s
    // whatever happened on the way there.
    w.SetFuel(0.5f);
    w.bot->AddFuelDurationToJetpack(1);
    EXPECT_FLOAT_EQ(w.bot->GetJetpack()->availableActivatedDuration, c.expected);
  }
}

TEST(BotTrellonStates, TheCrossingRunsToTheFarEdgeOfItsIslandWithinHalfATileSidewaysThenOnAlongTheTrack) {
  // Island 0: two rows (z 0 and 2) of three tiles; island 1 lies beyond a gap of 8.
  const std::vector<eng::Vector3> tiles{{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}, {-2, 0, 2}, {0, 0, 2}, {2, 0, 2}, {0, 0, 10}, {0, 0, 12}};
  struct Case {
    const char* what;
    float stopOffset;
    bool edge;  // a tile ahead to run to
  };
  // The far row is 2 ahead of the near one. An offset of 0.3 asks for more than 0.6, which it
  // meets, while an offset of 1 asks for more than 2, which an equal distance does not.
  const std::vector<Case> cases{
      {"the far row lies more than twice the stop offset ahead", 0.3f, true},
      {"a row exactly twice the stop offset ahead is no candidate", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrellonBotWorld w(tiles);
    w.botSettings.stopOffsetToTargetPoint = c.stopOffset;
    // A sure entry with a minimum of 0 makes the bot cross at once whatever its fuel, so the test
    // depends only on the tiles and the stop offset.
    w.with.probabilityToMoveForward.probabilities = {{"", 1, 0}};
    w.RaceStarts();
    ASSERT_EQ(w.State(), "BotManagerStateGameTrellonMoveToNextStage");
    auto& stage = w.manager->TrellonStates().stateGameTrellonMoveToNextStage;
    const Zarvik::Game::ITile* edge = stage.TryGetLastTileOnIsland();
    ASSERT_EQ(edge != nullptr, c.edge);
    EXPECT_EQ(stage.isMovingToLastTilePoint, c.edge) << "without an edge it runs on at once";
    if (!c.edge) continue;
    EXPECT_FLOAT_EQ(edge->GetTransform()->GetPosition().z, 2);
    // The edge point: a tile of the far row, shifted across the track by at most 0.5.
    EXPECT_FLOAT_EQ(stage.lastTilePoint.z, 2);
    const float x = stage.lastTilePoint.x;
    // Columns stand 2 apart, so this rounds to the closest multiple of 2: x = 1.7 gives 0.85,
    // rounded to 1, and so column 2. A shift of at most 0.5 can't reach the halfway point, so the
    // column found is the one the point was shifted from.
    const float nearestColumn = std::round(x / 2) * 2;
    EXPECT_LE(std::abs(x - nearestColumn), 0.5f + 1e-5f) << x;
    // The distance check alone would also accept a point near a column that does not exist, such
    // as x = 3.8 beside 4. These bounds keep the point on the island's three real columns.
    EXPECT_GE(nearestColumn, -2);
    EXPECT_LE(nearestColumn, 2);
  }
}

}  // namespace
