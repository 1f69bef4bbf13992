// The world map and the lobby screen as the main scene ships them: the map keeps its invariants, the manager
// is there before the canvas root sets its screens up, and the game starts into the lobby.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "game/flow/content_host.h"
#include "game/flow/lobby/start_lobby.h"
#include "game/flow/world_map/world_map_character.h"
#include "game/flow/world_map/world_map_control.h"
#include "game/flow/world_map/world_map_generator.h"
#include "game/flow/world_map/world_map_manager.h"
#include "game/flow/world_map/world_map_screen.h"
#include "game/flow/world_map/world_map_tile.h"
#include "game/levels/location_settings.h"
#include "game/testing/game_host.h"
#include "tools/tools_types.h"

namespace world_map_scene_test {
namespace {

class ShippedWorldMapTest : public ::testing::Test {
 protected:
  ShippedWorldMapTest() {
    Tools::RegisterToolsTypes();  // the main scene holds the race driver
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
  // The game has started into the lobby: the screen is in its Lobby state and shows.
  EXPECT_EQ(lobby->GetCurrentState(), lobby->GetStateLobby());
  EXPECT_TRUE(lobby->IsShown());

  auto* character = Zarvik::Lobby::WorldMapCharacter::GetInstance();
  ASSERT_NE(character, nullptr);
  ASSERT_TRUE(character->animator);
  for (const char* parameter : {"walk", "isDance", "danceNumber"})
    EXPECT_TRUE(character->animator->HasParameter(eng::Animator::StringToHash(parameter))) << parameter;
  EXPECT_EQ(character->GetTransform()->GetPosition().z, 0);  // placed on the first level's tile
}

}  // namespace
}  // namespace world_map_scene_test
