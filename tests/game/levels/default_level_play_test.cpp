// A shipped default level played headless from the lobby's Play: the real countdown hands the contents to
// the colour call and asks for the first call, two calls run with their hide sequences, the player's finish
// wins, the call is stopped, and the last hide sequence's request starts nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "game/flow/countdown_manager.h"
#include "game/flow/countdown_settings.h"
#include "game/game_types.h"
#include "game/levels/i_tile.h"
#include "tests/game/levels/colour_call_world.h"

namespace {

using namespace Zarvik::Game;

const std::string kContent = std::string(GAME_SOURCE_DIR) + "/content";

// Registers the component types as a side effect of construction. It is the first member of the
// world below, so the types are known before the constructor body parses a shipped template.
struct Registered {
  Registered() {
    eng::RegisterPhysicsTypes();
    Zarvik::RegisterGameTypes();
  }
};

// Members are destroyed bottom to top: the recorder goes first, and the store the level template
// is loaded from outlives the flow world that lists it.
struct ShippedLevelWorld {
  Registered registered;
  eng::Resources content{kContent};
  flow_test::FlowWorld world;
  colour_call_test::CallRecorder calls;

  explicit ShippedLevelWorld(const std::string& level) {
    for (const char* tile : {"TileRect", "TileHex"}) {
      const std::string file = kContent + "/resources/Levels/Parts/" + tile + ".tpl.json";
      world.resources.AddForTests(std::string("Levels/Parts/") + tile,
                                  eng::Template::FromJson(eng::ParseJson(eng::ReadTextFile(file, tile), tile), file));
    }
    for (const char* material : {"PickUpGem", "PickUpBrick"}) {
      const std::string file = kContent + "/resources/Materials/" + material + ".json";
      auto asset = std::make_unique<eng::Material>();
      eng::Json json = eng::ParseJson(eng::ReadTextFile(file, material), file);
      // make_unique has already fixed the concrete type, so the type tag is dropped and only the
      // remaining keys are read into the material's fields.
      json.erase("$type");
      eng::FromJson(json, *asset);
      world.resources.AddForTests(std::string("Materials/") + material, std::move(asset));
    }
    for (const char* pickUp : {"Gem", "Brick"}) {
      const std::string file = kContent + "/resources/Pickups/" + pickUp + ".tpl.json";
      world.resources.AddForTests(std::string("Pickups/") + pickUp,
                                  eng::Template::FromJson(eng::ParseJson(eng::ReadTextFile(file, pickUp), pickUp), file));
    }
    auto countdown = std::make_unique<Fennick::CountdownSettings>();
    countdown->countdownTikTimePreDelay = 0.25f;
    countdown->countdownTikTime = 0.25f;
    world.resources.AddForTests("Settings/CountdownSettings", std::move(countdown));
    // The count of 2 gives each call the entries "tik 2" and "tik 1" between its start and its
    // end.
    auto& tiles = world.settings->tileSettings;
    tiles.preTikDelay = 0.5f;
    tiles.tikDelay = 0.25f;
    tiles.defaultTikCount = 2;
    tiles.hideTileTime = 0.5f;
    world.List(content.Load<eng::Template>(level));
    world.BuildScene();
    auto& engine = world.host.GetEngine();
    engine.CreateGameObject("Sequences")->AddComponent<Kestrin::SequenceManager>();
    engine.CreateGameObject("Tile materials")->AddComponent<TileSharedMaterialsManager>();
    engine.CreateGameObject("Colour call")->AddComponent<NextTileContentSelectManager>();
    engine.CreateGameObject("CountdownManager")->AddComponent<Fennick::CountdownManager>();
    calls.Listen();
    world.Start();
  }
};

TEST(DefaultLevelPlay, TwoCallsThenAWinStopsTheCallAndTheLastSequenceStartsNoThird) {
  ShippedLevelWorld w("Levels/Default01");
  w.world.Play();
  w.world.host.StepUntil([&w] { return w.calls.Count("end") == 2; }, 2000, "two calls' ends");
  // Splits the record at the win: the events so far are copied, a marker that is no event is
  // added, and whatever the recorder gains later is appended from index beforeWin on.
  std::vector<std::string> seen = w.calls.seen;
  const std::size_t beforeWin = seen.size();
  seen.push_back("win");
  w.world.Finish(w.world.player);
  ASSERT_TRUE(w.world.Game()->IsGameSucceed());
  // The second call's hide sequence is still running at the win; these steps let it finish and
  // raise its request.
  w.world.host.Step(300);
  for (std::size_t i = beforeWin; i < w.calls.seen.size(); ++i) seen.push_back(w.calls.seen[i]);

  // One set, two calls of five entries (request, start, two tiks, end), then win, stop and the
  // last request: 1 + 10 + 3 = 14. The check is fatal because the fixed indexes and substr below
  // need those entries.
  ASSERT_EQ(seen.size(), 14u) << testing::PrintToString(seen);
  EXPECT_EQ(seen[0], "set 3 [1,1,1]");
  const std::vector<std::string> rest(seen.begin() + 1, seen.end());
  // The test doesn't fix which content is called, so the hash is read from the start entry, past
  // the six characters of "start ", and the matching end must carry the same one. Both calls may
  // pick the same content.
  const std::string a = rest[1].substr(6);
  const std::string b = rest[6].substr(6);
  EXPECT_EQ(rest, (std::vector<std::string>{"request", "start " + a, "tik 2", "tik 1", "end " + a, "request", "start " + b,
                                            "tik 2", "tik 1", "end " + b, "win", "stop", "request"}));
  EXPECT_EQ(w.calls.Count("start"), 2) << "no third call";
  for (ITile* tile : w.world.generation->TryGetSpawnedLevelWithTiles()->GetAllTiles())
    EXPECT_TRUE(tile->IsColliderActive()) << "the last sequence brought its tiles back";
}

}  // namespace
