// The world map in the lobby: which location a z belongs to, how a tile shows its level, the scroll limit,
// the walk to the next tile and the location announcements that theme the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/render_settings.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/lobby_events.h"
#include "game/flow/world_map/lobby_world_map_events.h"
#include "game/flow/world_map/world_map_fog_handler.h"
#include "lobby_world.h"

namespace world_map_test {
namespace {

using Zarvik::Lobby::LobbyEvents;
using Zarvik::Lobby::LobbyWorldMapEvents;
using Zarvik::Lobby::WorldMapCharacter;
using Zarvik::Lobby::WorldMapTile;

TEST(WorldMapGenerator, AZOnABorderBelongsToTheEarlierLocationAndOutsideEveryBoundToNone) {
  lobby_test::LobbyWorld world;  // locations of 3 and 2 tiles, 2 m apart: bounds [0, 4] and [4, 10]
  struct Case {
    float z;
    std::optional<int> location;
  };
  for (const Case& c : {Case{-0.01f, std::nullopt}, Case{0, 0}, Case{3.99f, 0}, Case{4, 0}, Case{4.01f, 1},
                        Case{10, 1}, Case{10.01f, std::nullopt}}) {
    SCOPED_TRACE(c.z);
    EXPECT_EQ(world.generator->GetLocationByWorldZ(c.z), c.location);
  }
}

TEST(WorldMapGenerator, TheActiveTileIsTheCurrentLevelsAndTheLastOnceEveryLevelShownIsPassed) {
  struct Case {
    int passed;
    int active;
    bool first;
  };
  for (const Case& c : {Case{0, 0, true}, Case{2, 2, false}, Case{5, 5, false}, Case{9, 5, false}}) {
    SCOPED_TRACE(c.passed);
    lobby_test::LobbyWorld world(lobby_test::MapSpec().Passed(c.passed));
    world.Start();
    EXPECT_EQ(world.generator->GetActiveLevelTile(), world.tiles[static_cast<std::size_t>(c.active)]);
    EXPECT_EQ(world.generator->ActiveTileIsFirst(), c.first);
    EXPECT_EQ(world.manager->GetTileByLevelHash(c.active), world.tiles[static_cast<std::size_t>(c.active)]);
  }
}

TEST(WorldMapTile, EachTileShowsItsNumberStatusAndModeExceptTheEndTile) {
  // Two levels passed: tiles 1-2 completed, tile 3 current (and its location's last), 4-5 next, 6 the end.
  lobby_test::LobbyWorld world(lobby_test::MapSpec().Passed(2).Levels({{}, {}, {}, flow_test::LevelSpec().WatchAds()}));
  world.Start();
  struct Case {
    int tile;
    bool selected, completed, locked, lastMark, ads, lock;
  };
  const std::vector<Case> cases{
      {0, false, true, false, false, false, false},
      {1, false, true, false, false, false, false},
      {2, false, false, false, true, false, false},  // current, but the location's last: no selection mark
      {3, false, false, true, false, true, true},
      {4, false, false, true, true, false, true},  // next and a location's last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    WorldMapTile* tile = world.tiles[static_cast<std::size_t>(c.tile)];
    EXPECT_EQ(world.Marker(tile, "Selected")->IsActiveSelf(), c.selected);
    EXPECT_EQ(world.Marker(tile, "Completed")->IsActiveSelf(), c.completed);
    EXPECT_EQ(world.Marker(tile, "Locked")->IsActiveSelf(), c.locked);
    EXPECT_EQ(world.Marker(tile, "LastMark")->IsActiveSelf(), c.lastMark);
    EXPECT_EQ(world.Marker(tile, "Ads")->IsActiveSelf(), c.ads);
    EXPECT_EQ(tile->viewText->GetTextComponent()->GetText(), std::to_string(c.tile + 1));
    EXPECT_EQ(tile->viewRenderer->GetSharedMaterial(), world.defaultMaterial);
    // The lock joins the number in the layout only while it shows.
    const auto& elements = tile->viewTextLayoutGroup->elements;
    ASSERT_EQ(elements.size(), c.lock ? 2u : 1u);
    EXPECT_EQ(elements[0].Get(), tile->viewText.Get());
  }
  // The end tile keeps its authored look, whatever its level's status.
  WorldMapTile* end = world.tiles.back();
  EXPECT_EQ(end->info.LevelStatus, Zarvik::Game::LevelStatus::next);
  for (const char* marker : {"Selected", "Completed", "Locked", "LastMark", "Ads"})
    EXPECT_TRUE(world.Marker(end, marker)->IsActiveSelf()) << marker;  // as built: every marker on
  EXPECT_EQ(end->viewRenderer->GetSharedMaterial(), nullptr);
  EXPECT_EQ(end->viewText->GetTextComponent()->GetText(), "");
}

TEST(WorldMapManager, TheLimitIsTheEndOfTheCharactersLocationPlusTheOffsetExceptInTheLast) {
  struct Case {
    float characterZ;
    float limit;
    bool ready;
  };
  // Bounds [0, 4] and [4, 10], offset 3. A z outside every bound keeps the limit and raises nothing.
  for (const Case& c : {Case{0, 7, true}, Case{4, 7, true}, Case{6, 10, true}, Case{10, 10, true}, Case{12, 5, false}}) {
    SCOPED_TRACE(c.characterZ);
    lobby_test::LobbyWorld world;
    world.Start();
    world.manager->cameraLimit = {0, 0, 5};
    Kestrin::Testing::EventWatcher watch;
    watch.Watch(LobbyWorldMapEvents::MapIsReady);
    world.character->GetTransform()->SetPosition({0, 0, c.characterZ});
    world.manager->TryToUpdateLimit();
    EXPECT_FLOAT_EQ(world.manager->cameraLimit.z, c.limit);
    EXPECT_EQ(watch.Count(LobbyWorldMapEvents::MapIsReady), c.ready ? 1u : 0u);
  }
}

TEST(WorldMapManager, ScrollingMapsZeroToTheFirstTileAndOneToTheLimitAndFocusAgreesWithIt) {
  lobby_test::LobbyWorld world(lobby_test::MapSpec().Passed(1));
  world.Start();
  ASSERT_FLOAT_EQ(world.manager->cameraLimit.z, 7);  // the character stands in location 0
  struct Case {
    float value, pivotZ;
  };
  for (const Case& c : {Case{0, 0}, Case{0.5f, 3.5f}, Case{1, 7}}) {
    LobbyWorldMapEvents::MapScroll.Call(c.value);
    EXPECT_FLOAT_EQ(world.pivot->GetPosition().z, c.pivotZ);
  }
  // Focusing a point maps its z over the limit's, clamped; with the first tile at z 0 the pivot lands on it.
  for (const Case& c : {Case{3.5f, 3.5f}, Case{14, 7}, Case{-2, 0}}) {
    SCOPED_TRACE(c.value);
    world.control->FocusOn({0, 0, c.value});
    EXPECT_NEAR(world.pivot->GetPosition().z, c.pivotZ, 1e-4);  // read back through the scroll view
  }
  world.manager->cameraLimit = {};
  world.control->FocusOn({0, 0, 5});
  EXPECT_FLOAT_EQ(world.pivot->GetPosition().z, 0);  // a limit of 0 maps every position to 0
}

TEST(WorldMapCharacter, TheWalkLastsTheDistanceOverTheSpeedClampedToTheLimit) {
  struct Case {
    float distance, speed, limit, seconds;
  };
  for (const Case& c : {Case{100, 4, 1.5f, 1.5f}, Case{0, 4, 1.5f, 0}, Case{2, 4, 1.5f, 2 / 4.0001f},
                        Case{0.0001f, 0, 1.5f, 1}, Case{2, 0, 1.5f, 1.5f}}) {
    SCOPED_TRACE(c.distance);
    EXPECT_FLOAT_EQ(WorldMapCharacter::MoveDuration(c.distance, c.speed, c.limit), c.seconds);
  }
}

TEST(WorldMapCharacter, TheFirstEntryPlacesTheCharacterAndALaterOneWalksItToTheNextTile) {
  lobby_test::LobbyWorld world(lobby_test::MapSpec().Passed(1));
  world.Start();
  EXPECT_EQ(world.CharacterPosition().z, world.TileZ(1));  // placed, not walked
  EXPECT_EQ(world.character->currentTile.Get(), world.tiles[1]);

  Kestrin::Testing::EventWatcher watch;
  watch.Watch(LobbyWorldMapEvents::CharacterStartMove)
      .Watch(LobbyWorldMapEvents::CharacterStopMove)
      .Watch(LobbyWorldMapEvents::ForceUpdateLocationInfo);
  world.flow.host.Store().SetInt("level", 2);  // a level was passed while away
  LobbyEvents::PostEnterLobbyStartState.Call();
  EXPECT_EQ(watch.Count(LobbyWorldMapEvents::CharacterStartMove), 1u);

  // The turn: forward is the character minus the tile, so the model (facing -z) faces the tile.
  world.flow.host.AdvanceSeconds(0.25f);
  const eng::Vector3 away = (world.CharacterPosition() - world.tiles[2]->GetTransform()->GetPosition()).Normalized();
  const eng::Vector3 forward = world.character->GetTransform()->Forward();
  EXPECT_NEAR(forward.x, away.x, 1e-3);
  EXPECT_NEAR(forward.z, away.z, 1e-3);
  EXPECT_TRUE(world.animator->GetBool("walk"));

  // Tiles 1 and 2 are sqrt(1 + 4) m apart at 4 m/s, then the turn back.
  const float walk = std::sqrt(5.0f) / 4.0001f;
  world.flow.host.AdvanceSeconds(walk + 0.1f);
  EXPECT_FALSE(world.animator->GetBool("walk"));
  EXPECT_EQ(watch.Count(LobbyWorldMapEvents::CharacterStopMove), 0u);
  world.flow.host.AdvanceSeconds(0.2f);
  EXPECT_EQ(watch.Count(LobbyWorldMapEvents::CharacterStopMove), 1u);
  EXPECT_EQ(world.CharacterPosition().z, world.TileZ(2));
  EXPECT_GT(watch.Count(LobbyWorldMapEvents::ForceUpdateLocationInfo), 5u);  // every step of the walk and arrival

  // Standing on the active tile, a lobby entry walks nowhere.
  LobbyEvents::PostEnterLobbyStartState.Call();
  EXPECT_EQ(watch.Count(LobbyWorldMapEvents::CharacterStartMove), 1u);
}

TEST(WorldMapCharacter, TheEndTileStopsEveryFurtherWalk) {
  lobby_test::LobbyWorld world(lobby_test::MapSpec().Passed(5));
  world.Start();
  ASSERT_TRUE(world.character->currentTile->isFinish);
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(LobbyWorldMapEvents::CharacterStartMove);
  world.flow.host.Store().SetInt("level", 8);
  LobbyEvents::PostEnterLobbyStartState.Call();
  EXPECT_EQ(watch.Count(LobbyWorldMapEvents::CharacterStartMove), 0u);
}

TEST(WorldMapCharacter, TheSkinStoreMakesItDanceOneOfItsDances) {
  lobby_test::LobbyWorld world;
  world.Start();
  Zarvik::Global::GlobalEvents::GlobalSkinStoreShown.Call();
  EXPECT_TRUE(world.animator->GetBool("isDance"));
  const float dance = world.animator->GetFloat("danceNumber");
  EXPECT_TRUE(dance == 0 || dance == 1 || dance == 2);
  Zarvik::Global::GlobalEvents::GlobalSkinStoreHidden.Call();
  EXPECT_FALSE(world.animator->GetBool("isDance"));
}

TEST(WorldMapLocationHandler, ScrollingAcrossABorderAnnouncesEachChangeOnceReadingThePivotBeforeItMoves) {
  lobby_test::LobbyWorld world;
  world.Start();
  ASSERT_EQ(world.locationHandler->CurrentLocation(), 0);
  world.character->GetTransform()->SetPosition({0, 0, 10});
  world.manager->TryToUpdateLimit();  // the limit is now the map's end, z 10
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(LobbyWorldMapEvents::ScrollLocationChange);
  // The handler reads the pivot as the previous scroll value left it: the change shows one notice late.
  for (float v : {0.2f, 0.6f, 0.7f, 0.9f, 0.1f, 0.0f, 0.3f}) LobbyWorldMapEvents::MapScroll.Call(v);
  EXPECT_EQ(watch.Arguments(LobbyWorldMapEvents::ScrollLocationChange),
            (std::vector<std::tuple<int>>{{1}, {0}}));
}

TEST(WorldMapLocationHandler, ALobbyEntryReappliesTheLocationAndRaisesNothingWhileNoneIsKnown) {
  {
    lobby_test::LobbyWorld world(lobby_test::MapSpec().Passed(4));
    world.Start();
    ASSERT_EQ(world.locationHandler->CurrentLocation(), 1);  // the first placement announced it
    Kestrin::Testing::EventWatcher watch;
    watch.Watch(LobbyWorldMapEvents::ScrollLocationChange);
    LobbyEvents::EnterLobbyStartState.Call();
    EXPECT_EQ(watch.Arguments(LobbyWorldMapEvents::ScrollLocationChange), (std::vector<std::tuple<int>>{{1}}));
  }
  lobby_test::LobbyWorld unknown(lobby_test::MapSpec().Locations({1}));
  unknown.generator->locationBounds = {{100, 200}};  // the character's tile lies in no bound
  unknown.Start();
  ASSERT_EQ(unknown.locationHandler->CurrentLocation(), -1);
  eng::GameObject* fog = eng::CreateGameObject("Fog");
  fog->AddComponent<Zarvik::Lobby::WorldMapFogHandler>();
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(LobbyWorldMapEvents::ScrollLocationChange);
  LobbyEvents::EnterLobbyStartState.Call();
  EXPECT_EQ(watch.Count(LobbyWorldMapEvents::ScrollLocationChange), 0u);
  EXPECT_EQ(unknown.flow.host.Logs().Count(eng::LogType::Error, "There is no location"), 0);
}

TEST(WorldMapFogHandler, ALocationChangeTweensTheFogToThatLocationsSettings) {
  lobby_test::LobbyWorld world;
  auto& fog = world.locations->locations[1].worldMapFogSettings;
  fog.isEnabled = true;
  fog.fogMode = eng::FogMode::Linear;
  fog.color = {0.9f, 0.1f, 0.2f, 1};
  fog.startDist = 7;
  fog.endDist = 42;
  fog.fogDensity = 0.2f;
  eng::GameObject* g = eng::CreateGameObject("Fog");
  auto* handler = g->AddComponent<Zarvik::Lobby::WorldMapFogHandler>();
  handler->changeDuration = 0.5f;
  world.Start();
  LobbyWorldMapEvents::ScrollLocationChange.Call(1);
  EXPECT_TRUE(eng::RenderSettings::IsFogEnabled());
  EXPECT_EQ(eng::RenderSettings::GetFogMode(), eng::FogMode::Linear);
  world.flow.host.AdvanceSeconds(0.6f);
  EXPECT_FLOAT_EQ(eng::RenderSettings::GetFogEndDistance(), 42);
  EXPECT_FLOAT_EQ(eng::RenderSettings::GetFogStartDistance(), 7);
  EXPECT_FLOAT_EQ(eng::RenderSettings::GetFogColor().r, 0.9f);
  EXPECT_FLOAT_EQ(eng::RenderSettings::GetFogDensity(), 0.2f);
  eng::RenderSettings::Reset();
}

}  // namespace
}  // namespace world_map_test
