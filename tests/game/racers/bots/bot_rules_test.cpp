// The bots' rules of the arena, the falling floors and tip-toe: which tile each picks, with which draws,
// and what ends each mode's play for a bot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/flow/game_events.h"
#include "game/levels/mode_events.h"
#include "game/racers/bots/bots_navigation.h"
#include "tests/game/racers/bots/bot_rules_world.h"

namespace {

using bot_rules_test::Near;
using bot_rules_test::PointsAt;
using bot_rules_test::RulesWorld;
using Zarvik::Game::GameEvents;
using Zarvik::Game::TileContent;

// Spawn order: the path A (z 1, exactly twice the stop offset ahead) and C, then the decoys B and D.
constexpr std::size_t kA = 0, kC = 1, kB = 2, kD = 3;

struct TipToeWorld : RulesWorld {
  TipToeWorld()
      : RulesWorld("LevelTipToe", {{"tileContentSettings", "Tiles/TipToe"},
                                   {"tilesPoints", PointsAt({{0, 0, 1}, {0, 0, 3}})},
                                   {"breakableTilesPoints", PointsAt({{0, 0, 1.5f}, {0.5f, 0, 2}})}}) {}
};

TEST(TipToeBot, StepsToTheNearestTileAheadThatIsNotABreakableTileSomebodyTouched) {
  TipToeWorld w;
  w.Place({0, 0, 0});
  struct Case {
    std::vector<std::size_t> touch;  // touched before the choice, on top of the earlier rows'
    std::size_t expected;
    const char* why;
  };
  const std::vector<Case> cases{
      {{}, kB, "an untouched decoy may be chosen (and break); the path tile at exactly 2 x offset is no candidate"},
      {{kB}, kD, "the touched decoy is passed over for the next nearest"},
      {{kD}, kC, "both decoys touched: the path tile"},
      {{kC, kA}, kC, "a touched path tile holds"},
  };
  for (const Case& c : cases) {
    for (std::size_t t : c.touch) w.Touch(t);
    EXPECT_TRUE(Near(w.manager->stateGameTipToe.CalculateNextPointToMove(), w.At(c.expected))) << c.why;
  }
  // Nothing ahead: 1.5 past the finish, seen from the bot.
  w.Place({0, 0, 5});
  EXPECT_TRUE(Near(w.manager->stateGameTipToe.CalculateNextPointToMove(), {0, 0, 31.5f}));
}

TEST(TipToeBot, TakesItsFirstStepOnEntryAndOnlyThePodiumEndsItsPlay) {
  struct Case {
    const char* event;
    const char* expected;
  };
  const std::vector<Case> cases{
      {"GameLosed", "BotManagerStateGameTipToe"},
      {"GameSucceed", "BotManagerStateGameTipToe"},
      {"jump", "BotManagerStateIdle"},                  // its own jump onto the podium
      {"limit", "BotManagerStateStandStill"},            // the podium full
      {"limit then jump", "BotManagerStateStandStill"},  // its own arrival filled the last place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    TipToeWorld w;
    w.Place({0, 0, 0});
    w.manager->ChangeState(&w.manager->stateGameTipToe);
    EXPECT_TRUE(w.manager->stateGameTipToe.moveRoutine.has_value());
    EXPECT_TRUE(Near(w.manager->stateGameTipToe.nextPoint, w.At(kB))) << "chosen inside the entry";
    EXPECT_TRUE(w.bot->IsMove());
    const std::string e = c.event;
    if (e == "GameLosed") GameEvents::GameLosed.Call();
    if (e == "GameSucceed") GameEvents::GameSucceed.Call();
    if (e.starts_with("limit")) GameEvents::FinishPedestalLimitReached.Call();
    if (e.ends_with("jump")) w.bot->onFinishedOnPedestalStartJump.Invoke();
    EXPECT_EQ(w.State(), c.expected);
    if (e.starts_with("limit")) {
      EXPECT_EQ(w.manager->GetCurrentState(), &w.manager->stateGameTipToeBotLose);
    }
  }
}

// Floor tiles around the bot at the origin: U untouched 2 away, T 1 away (touched by the test), F out of reach.
constexpr std::size_t kU = 0, kT = 1;

struct FloorsWorld : RulesWorld {
  FloorsWorld()
      : RulesWorld("LevelFallio", {{"tileContentSettings", {"Tiles/Colours"}},
                                   {"breakableTilesPoints", {{{"tilesPoints", PointsAt({{0, 0, 2}, {1, 0, 0}, {0, 0, 8}})}}}}}) {
    tuning.fallioSettings.spherecastRadius = 2.5f;
    Place({0, 0, 0});
    tiles.world.host.Step(1);
  }
};

TEST(FallingFloorsBot, HopsToTheNearestTileOfTheKindItDrewAndAheadWhenThereIsNone) {
  FloorsWorld w;
  auto& floors = w.manager->stateGameFallio;
  EXPECT_TRUE(Near(floors.GetNearTile(true), {0, 0, 1})) << "no touched tile yet: one unit ahead at its own height";
  w.Touch(kT);
  EXPECT_TRUE(Near(floors.GetNearTile(false), w.At(kU))) << "the touched one is nearer, but untouched was asked";
  EXPECT_TRUE(Near(floors.GetNearTile(true), w.At(kT)));

  // One draw per choice: an untouched tile unless the draw exceeds the probability.
  for (const float p : {1.0f, 0.0f, 0.5f}) {
    w.tuning.fallioSettings.probabilityToStandOnRightTile = p;
    w.EngineRandom().InitState(77);
    eng::Random expected(77);
    for (int k = 0; k < 12; ++k) {
      const bool touched = expected.Range(0.0f, 1.0f) > p;
      EXPECT_TRUE(Near(floors.CalculateNextPointToMove(), w.At(touched ? kT : kU))) << p << " draw " << k;
    }
  }
}

TEST(FallingFloorsBot, HopsFromItsEntryUntilItFallsOutOrTheLevelIsDecided) {
  for (const char* event : {"fall", "GameLosed", "GameSucceed"}) {
    SCOPED_TRACE(event);
    FloorsWorld w;
    w.tuning.fallioSettings.probabilityToStandOnRightTile = 1;
    w.manager->ChangeState(&w.manager->stateGameFallio);
    EXPECT_TRUE(w.manager->stateGameFallio.moveRoutine.has_value());
    EXPECT_TRUE(Near(w.manager->stateGameFallio.nextPoint, w.At(kT))) << "the nearest untouched, chosen inside the entry";
    EXPECT_TRUE(w.bot->IsMove());
    const std::string e = event;
    if (e == "fall") w.bot->onFallOut.Invoke();
    if (e == "GameLosed") GameEvents::GameLosed.Call();
    if (e == "GameSucceed") GameEvents::GameSucceed.Call();
    EXPECT_EQ(w.manager->GetCurrentState(), &w.manager->stateGameFallioBotStopped);
  }
}

// Six arena tiles in a row over three colours.
struct ArenaWorld : RulesWorld {
  ArenaWorld() : RulesWorld("LevelArena", {{"tilesPoints", colour_call_test::Points(6)}}) {}
};

/// A call of `content` alone.
void Call(const TileContent* content) {
  GameEvents::SetTrackNextTileWithContentTilesContent.Call({content}, {1});
  GameEvents::RequestTrackNextTileWithContent.Call();
}

TEST(ArenaBot, DrawsWhetherToTakeTheCalledColourStrictlyBelowItsProbabilityThenATile) {
  ArenaWorld w;
  auto* level = w.Level();
  TileContent foreign;  // carried by no tile
  foreign.SetContentHash(7);
  const TileContent* called = level->GetTilesContent()[1];
  struct Case {
    const TileContent* call;  // none: before the level's first call
    float probability;
  };
  const std::vector<Case> cases{{nullptr, 1}, {called, 1}, {called, 0}, {called, 0.5f}, {&foreign, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.call ? c.call->GetContentHash() : -1) + " at " + std::to_string(c.probability));
    if (c.call) Call(c.call);
    w.tuning.arenaLogic.probabilityToSelectRightTile = c.probability;
    const auto& ofCall = level->TryGetTilesByContentHash(c.call ? c.call->GetContentHash() : -1);
    const auto& all = level->GetAllTiles();
    w.EngineRandom().InitState(5);
    eng::Random expected(5);
    for (int k = 0; k < 12; ++k) {
      const bool right = expected.Range(0.0f, 1.0f) < c.probability && !ofCall.empty();
      const auto& from = right ? ofCall : all;
      const eng::Vector3 tile = from[static_cast<std::size_t>(expected.Range(0, static_cast<int>(from.size())))]->GetTransform()->GetPosition();
      EXPECT_TRUE(Near(w.manager->stateGameArena.CalculateNextPointToMove(), tile)) << "draw " << k;
    }
  }
}

TEST(ArenaBot, ChoosesAfreshAtEveryMemoriseTickEvenMidWalkAndIsOutOnceFallen) {
  ArenaWorld w;
  w.tuning.arenaLogic.probabilityToSelectRightTile = 0;
  w.manager->ChangeState(&w.manager->stateGameArena);
  EXPECT_EQ(w.State(), "BotManagerStateGameArena");
  w.EngineRandom().InitState(9);
  eng::Random expected(9);
  for (int tick = 3; tick > 0; --tick) {
    Zarvik::PerfectMatch::GamePerfectMatchEvents::MemoriseTimeLeftTik.Call(tick);
    expected.Range(0.0f, 1.0f);
    EXPECT_TRUE(Near(w.manager->stateGameArena.nextPoint, w.At(static_cast<std::size_t>(expected.Range(0, 6))))) << tick;
  }
  GameEvents::GameLosed.Call();
  EXPECT_EQ(w.State(), "BotManagerStateGameArena") << "the player's loss does not stop it";
  w.bot->onFallOut.Invoke();
  EXPECT_EQ(w.manager->GetCurrentState(), &w.manager->stateGameArenaBotFallOff);
}

// A call that ends while the bot walks lets the walk go on; while it stands, the bot stops until the next
// call or memorise tick.
TEST(ArenaBot, TheEndOfACallStopsAStandingBotAndLetsAWalkingOneGoOn) {
  for (const bool walking : {true, false}) {
    SCOPED_TRACE(walking ? "walking" : "standing");
    ArenaWorld w;
    w.tuning.arenaLogic.probabilityToSelectRightTile = 0;
    w.Place({0, 0, 5});  // between two tiles: every choice is a walk
    w.manager->ChangeState(&w.manager->stateGameArena);
    const TileContent* content = w.Level()->GetTilesContent()[0];
    Call(content);
    w.tiles.world.host.Step(1);
    ASSERT_TRUE(w.manager->stateGameArena.movementPath.has_value()) << "the choice has a path";
    auto* movement = w.bot->GetCharacterMovement();
    movement->isMoving = walking;
    GameEvents::FinishTrackNextTileWithContent.Call(content);
    w.tiles.world.host.Step(3);
    EXPECT_EQ(movement->IsMoving(), walking);
  }
}

// The rubber band puts a bot left behind back at an offset in the player's frame, only onto the mesh within
// the search radius and only where the racer's ground test finds ground (a vanished tile stays on the mesh).
TEST(RubberBand, PutsABotLeftBehindNearThePlayerOnlyWhereTheMeshAndTheGroundAre) {
  struct Case {
    eng::Vector3 offset;
    bool vanished;  // the tile at the offset has lost its collider
    bool teleported;
  };
  const std::vector<Case> cases{
      {{0, 0, -2}, false, true},
      {{3, 0, -2}, false, false},  // beside the row of tiles, beyond the radius
      {{0, 0, -2}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset.x) + (c.vanished ? " vanished" : ""));
    ArenaWorld w;
    w.bot->GetCharacterMovement()->groundLayerMask = 1 << 10;
    auto& band = w.tuning.teleportSettings;
    band.checkTeleportDistanceRelativeToPlayer = 0;
    band.findTeleportPointRadius = 1;
    band.teleportOffsets = {c.offset};
    w.tiles.world.player->GetTransform()->SetPosition({0, 0, 8});
    w.Place({0, 0, 0});
    if (c.vanished) w.Tiles()[3]->DeactivateCollider();  // the tile at z 6
    w.tiles.world.host.Step(1);
    ASSERT_TRUE(w.manager->IsTeleportNeeded());
    w.manager->TryToTeleport();
    const eng::Vector3 p = w.bot->GetTransform()->GetPosition();
    EXPECT_EQ(std::abs(p.z - 6) < 0.3f && std::abs(p.x) < 0.3f, c.teleported) << p.x << " " << p.y << " " << p.z;
    if (!c.teleported) {
      EXPECT_TRUE(Near(p, {0, 0, 0}));
    }
  }
}

TEST(BotsNavigation, TheSpawnedLevelsTilesAreBakedSoABotFindsAPathAcrossThem) {
  ArenaWorld w;
  const auto* nav = Zarvik::Game::BotsNavigation::Instance();
  ASSERT_EQ(nav->GetLastBakeResult(), eng::NavBakeResult::Baked) << "the test course has nothing but its tiles";
  const auto path = nav->TryCalculatePath({0, 0, 0}, w.At(5));
  ASSERT_TRUE(path.has_value());
  EXPECT_NEAR(path->back().z, w.At(5).z, 0.05f);
}

}  // namespace
