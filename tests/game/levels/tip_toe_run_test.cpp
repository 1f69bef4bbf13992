// A whole tip-toe level, headless on the fixed clock: the scripted joystick runs the player onto a decoy,
// which breaks under it; it falls, comes back at the respawn point beside the decoys, runs the path, whose
// tiles take the right colour underfoot, and onto the first place of the podium; the level is won.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "framework/events/events.h"
#include "framework/input/input_manager.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/levels/character_tile_interactor.h"
#include "game/levels/i_tile.h"
#include "game/racers/character.h"
#include "game/racers/character/course_triggers.h"
#include "tests/game/levels/colour_call_world.h"
#include "tests/game/racers/course_pieces.h"

namespace {

using namespace Zarvik::Game;

using course_pieces::kGround;
using course_pieces::kRacer;
constexpr int kTiles = 10;

using course_pieces::Ground;
using course_pieces::Volume;

/// A row of tile points at x, from z0 on, 2 apart, their tops level with the ground.
eng::Json Lane(float x, int count, float z0 = 4) {
  eng::Json points = eng::Json::array();
  for (int i = 0; i < count; ++i) points.push_back({{"position", {x, -0.15f, z0 + 2.0f * i}}, {"rotation", {0, 0, 0, 1}}});
  return points;
}

TEST(TipToeRun, TheJoystickRunsThePlayerOntoADecoyBackAtTheRespawnAlongThePathAndOntoThePodium) {
  eng::Layers::SetName(kGround, "Ground");
  eng::Layers::SetName(kRacer, "CharacterCapsule");
  eng::Layers::SetName(kTiles, "NotInteractable");
  colour_call_test::TileLevelWorld w;
  for (const char* type : {"TileTipToeRightRect", "TileBreakableRect"})
    w.world.resources.AddForTests(std::string("Tiles/") + type,
                                  eng::Template::FromJson(eng::ParseJson(colour_call_test::TileJson(type), type),
                                                          std::string(type) + ".tpl.json"));
  auto* tipToe = w.world.resources.AddForTests("Tiles/TipToe", std::make_unique<TilesContentSettingsTipToe>());
  for (int i = 0; i < 3; ++i) tipToe->tilesContent.push_back({});
  tipToe->OnEditorValidate();
  // The path runs along x = 2; the lane the player starts in, x = 0, is all decoys.
  w.ListLevel("LevelTipToe", {{"tileContentSettings", "Tiles/TipToe"}, {"tilesPoints", Lane(2, 6)},
                              {"breakableTilesPoints", Lane(0, 6)}});
  w.Build();

  Character* player = w.world.player;
  // Its ground check sees only "Ground": on the tiles the racer stands by their colliders alone.
  course_pieces::MakeWhole(*player);
  player->GetGameObject()->AddComponent<CharacterTileInteractor>();

  // The start up to the tiles, the ground after them up to the finish line in front of the podium (z = 32),
  // and under it all the volume that catches the fallen and puts them back beside the decoys.
  Ground("Start", -4, 3.05f);
  Ground("Rest", 14.95f, 34);
  auto* catcher = Volume<CharacterRespawnTrigger>("Catch", {0, -8, 15}, {60, 2, 60});
  eng::GameObject* back = eng::CreateGameObject("CatchPoint");
  back->GetTransform()->SetPosition({2, 0, 0});
  catcher->respawnPoints.emplace_back(back->GetTransform());
  Volume<CharacterFinishTrigger>("Finish", {0, 1, 28}, {10, 4, 1});

  w.world.host.Step(1);
  w.world.Play();
  auto* level = dynamic_cast<LevelTipToe*>(w.world.generation->TryGetSpawnedLevel());
  ASSERT_NE(level, nullptr);
  const std::vector<ITile*> tiles = level->GetAllTiles();
  ASSERT_EQ(tiles.size(), 12u);
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GameEvents::CharacterBeforeRespawn)
      .Watch(GameEvents::PlayerRespawned)
      .Watch(GameEvents::PlayerFinishRotateAround)
      .Watch(GameEvents::GameSucceed)
      .Watch(GameEvents::GameLosed);
  Kestrin::Events::CountdownPreFinish.Call();
  Kestrin::InputManager::SetHorizontal(0);
  Kestrin::InputManager::SetVertical(1);
  Kestrin::InputManager::SetIsPointerDown(true);
  auto* respawn = player->GetCharacterRespawn();
  w.world.host.StepUntil([&] { return respawn->GetRespawnCount() == 1; }, 64 * 10, "the fall and the respawn");
  EXPECT_FALSE(tiles[6]->GetGameObject()->IsActiveSelf()) << "the first decoy broke and went back to its pool";
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NE(tiles[i]->GetTileContent(), tipToe->GetRightTileContent()) << "path " << i;
  w.world.host.StepUntil([&] { return w.world.Game()->IsGameSucceed() || w.world.Game()->IsGameLosed(); }, 64 * 20,
                         "the finish");
  Kestrin::InputManager::SetIsPointerDown(false);
  Kestrin::InputManager::SetVertical(0);
  w.world.host.Step(64);

  std::vector<std::string> names;
  for (const std::string& raise : watch.Raises()) names.push_back(raise.substr(0, raise.find('(')));
  EXPECT_EQ(names, (std::vector<std::string>{"CharacterBeforeRespawn", "PlayerRespawned", "PlayerFinishRotateAround",
                                             "GameSucceed"}));
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(tiles[i]->GetTileContent(), tipToe->GetRightTileContent()) << "path tile " << i << " stepped on";
  ASSERT_TRUE(w.world.Podium()->HasPlayerOnPedestal());
  EXPECT_EQ(w.world.Podium()->GetPlayerPlaceIndex(), 0);
}

}  // namespace
