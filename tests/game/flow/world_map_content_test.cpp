// The world map and the lobby screen as content ships them, and what content-check refuses in a map.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/content_check.h"
#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "game/flow/lobby/start_lobby.h"
#include "game/flow/world_map/world_map_character.h"
#include "game/flow/world_map/world_map_control.h"
#include "game/flow/world_map/world_map_generator.h"
#include "game/flow/world_map/world_map_manager.h"
#include "game/flow/world_map/world_map_screen.h"
#include "game/flow/world_map/world_map_settings.h"
#include "game/flow/world_map/world_map_tile.h"
#include "game/levels/location_settings.h"
#include "game/testing/game_host.h"
#include "content_host.h"

namespace world_map_content_test {
namespace {

TEST(WorldMapContentCheck, EachFaultyMapIsRefusedNamingItsFileAndField) {
  Zarvik::Testing::GameHost host;
  struct Refusal {
    std::string file, field, says;
  };
  const std::vector<Refusal> expected{
      {"BoundsNotContiguous", "WorldMapGenerator.locationBounds[1].from", "not contiguous"},
      {"CountsDifferFromExperience", "WorldMapGenerator.locationBounds[0]", "experienceToComplete is 3"},
      {"FirstTileOffZero", "WorldMapGenerator.generatedTiles[0]", "must sit at z 0"},
      {"NoFinishMark", "WorldMapGenerator.generatedTiles[5]", "needs isFinish"},
      {"NoFinishMark", "WorldMapGenerator.locationBounds[1]", "experienceToComplete is 2"},
      {"NoLocationFinishMark", "WorldMapGenerator.generatedTiles[2]", "needs isLocationFinish"},
      {"OneBoundForTwoLocations", "WorldMapGenerator.locationBounds", "one per location"},
      {"TilesNotAdvancing", "WorldMapGenerator.generatedTiles[2]", "does not advance along +z"},
      {"TilesNotAdvancing", "WorldMapGenerator.locationBounds[0].to", "not the z of its location's last tile"},
  };
  auto errors = eng::CheckContent(std::string(GAME_FIXTURES_DIR) + "/world_map/bad").errors;
  std::sort(errors.begin(), errors.end(), [](const eng::ContentError& a, const eng::ContentError& b) {
    return a.File() + a.Field() < b.File() + b.Field();
  });
  ASSERT_EQ(errors.size(), expected.size());  // the Good map is not among them
  for (std::size_t i = 0; i < errors.size(); ++i) {
    SCOPED_TRACE(errors[i].File() + " " + errors[i].Field() + ": " + errors[i].Problem());
    EXPECT_NE(errors[i].File().find("WorldMap/" + expected[i].file + ".tpl.json"), std::string::npos);
    EXPECT_EQ(errors[i].Field(), expected[i].field);
    EXPECT_NE(errors[i].Problem().find(expected[i].says), std::string::npos);
  }
}

class ShippedWorldMapTest : public ::testing::Test {
 protected:
  ShippedWorldMapTest() {
    eng::Engine& engine = host.GetEngine();
    eng::ApplyProject(engine, eng::LoadProject(content_host::FromContent().contentRoot));
    eng::PublisherSdk::SetCurrent(&sdk);
    const auto scenes = engine.Scenes().BuildScenes();
    engine.Scenes().SetBuildScenes({});
    engine.Start();
    engine.Scenes().SetBuildScenes(scenes);
    engine.Scenes().LoadScene(1, eng::LoadSceneMode::Single);
    host.Step(2);
  }
  Zarvik::Testing::GameHost host{content_host::FromContent()};
  eng::Resources resources{content_host::FromContent().contentRoot};  // current, as the game's
  eng::SimulatedPublisherSdk sdk{};
};

TEST_F(ShippedWorldMapTest, TheMapKeepsItsInvariantsAndItsPiecesAreWired) {
  auto* manager = Zarvik::Lobby::WorldMapManager::GetInstance();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->settings, nullptr);
  ASSERT_TRUE(manager->mapGenerator);
  const auto& gen = *manager->mapGenerator;
  const auto* locations = Zarvik::Game::LocationSettings::LoadFirst();
  ASSERT_NE(locations, nullptr);
  ASSERT_GE(locations->locations.size(), 2u);
  EXPECT_NE(locations->locations[0].worldMapFogSettings.color, locations->locations[1].worldMapFogSettings.color);
  int tiles = 1;
  for (const auto& l : locations->locations) tiles += l.experienceToComplete;
  ASSERT_EQ(static_cast<int>(gen.generatedTiles.size()), tiles);
  EXPECT_EQ(gen.FirstTilePosition().z, 0);
  EXPECT_TRUE(gen.generatedTiles.back()->isFinish);
  EXPECT_EQ(gen.GetLocationsCount(), static_cast<int>(locations->locations.size()));

  // The manager exists before the canvas root sets its screens up: the back button's screen took it.
  auto* back = host.GetEngine().FindObjectOfType<Zarvik::Lobby::WorldMapScreen>(true);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->manager.Get(), manager);
  ASSERT_NE(host.GetEngine().FindObjectOfType<Zarvik::Lobby::WorldMapControl>(true), nullptr);

  auto* lobby = host.GetEngine().FindObjectOfType<Zarvik::Lobby::UI::StartLobby>(true);
  ASSERT_NE(lobby, nullptr);
  EXPECT_TRUE(lobby->playButtonData.playButtonDefaultHolder);
  EXPECT_TRUE(lobby->playButtonData.playButtonWithRewardedHolder);
  EXPECT_EQ(lobby->GetCurrentState(), lobby->GetStateNotInLobby());

  auto* character = Zarvik::Lobby::WorldMapCharacter::GetInstance();
  ASSERT_NE(character, nullptr);
  ASSERT_TRUE(character->animator);
  for (const char* parameter : {"walk", "isDance", "danceNumber"})
    EXPECT_TRUE(character->animator->HasParameter(eng::Animator::StringToHash(parameter))) << parameter;
  EXPECT_EQ(character->GetTransform()->GetPosition().z, 0);  // placed on the first level's tile
}

}  // namespace
}  // namespace world_map_content_test
