// The level object: built from its template at each reset, the old one switched off before the new one is
// built and destroyed at the frame's end, none left once the game state is left; tiles lent at its points.
#include "game/flow/generation_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "framework/events/subscriptions.h"
#include "game/flow/game_events.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/i_tile.h"
#include "game/levels/mode_levels.h"
#include "game/racers/finish_pedestal.h"
#include "tests/game/flow/flow_world.h"

namespace {

using flow_test::FlowWorld;
using Zarvik::Game::GameEvents;

// The levels are created by the engine from a template and have no way to reach the test's locals,
// so they all write to this one log. It outlives each test, which is why it is cleared before each
// part.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// A level that tells when it is created, enabled, disabled and destroyed, and what it hears of the reset.
class RecordingLevel : public Zarvik::Game::LevelDefault {
 public:
  ENG_COMPONENT(RecordingLevel)
  static void DescribeFields(eng::Fields<RecordingLevel>& f) { f.Inherit<LevelDefault>(); }

 protected:
  // The number is taken from a counter that runs on for the whole process, template instances
  // included if they are created too. Tests must therefore read a level's name from the log and
  // not assume it is level 1.
  void OnCreated() override {
    LevelDefault::OnCreated();
    static int made = 0;
    name = "level " + std::to_string(++made);
    Note("created");
  }
  void OnEnabled() override {
    Note("enabled");
    // Listening lasts only while the level is enabled. A level still switched on during a reset
    // would leave a "hears" entry, which is how the test can tell that the old one is off.
    listening.Add(GameEvents::AfterGenerationReset, Kestrin::Bind<&RecordingLevel::OnAfterGenerationReset>(this));
  }
  void OnDisabled() override {
    LevelDefault::OnDisabled();
    // Dropped before the entry is written, so nothing the level hears can follow its "disabled"
    // line.
    listening.Clear();
    Note("disabled");
  }
  void OnDestroyed() override { Note("destroyed"); }

 private:
  void OnAfterGenerationReset() { Note("hears AfterGenerationReset"); }
  void Note(const std::string& what) { Log().push_back(name + " " + what); }
  std::string name;
  Kestrin::SubscriptionSet listening;
};

TEST(Generation, TheOldLevelIsSwitchedOffBeforeTheNewOneIsBuiltAndDestroyedAtTheFramesEnd) {
  FlowWorld world;
  // Registered before LobbyWith, whose template names the class in its JSON.
  ENG_REGISTER_COMPONENT(RecordingLevel);
  world.LobbyWith("Recorder", flow_test::LevelSpec("RecordingLevel"));
  // Drops whatever loading the template and building the scene wrote, leaving only the spawned
  // level's entries.
  Log().clear();
  world.Play();
  world.host.Step();
  // Created, enabled and the reset heard. The count is asserted because the name is cut out of
  // entry 0.
  ASSERT_EQ(Log().size(), 3u);
  const std::string first = Log()[0].substr(0, Log()[0].find(" created"));
  Log().clear();

  // During the reset frame the podium found is the new level's.
  const Zarvik::Game::FinishPedestal* found = nullptr;
  // The lookup is made from inside the event, while the old level is switched off but not yet
  // destroyed. That is the moment when a search could still find the wrong podium.
  struct Lookup {
    FlowWorld* world;
    const Zarvik::Game::FinishPedestal** found;
    void OnPostReset() { *found = world->Podium(); }
  } lookup{&world, &found};
  Kestrin::SubscriptionSet watching;
  watching.Add(GameEvents::AfterGenerationPostReset, Kestrin::Bind<&Lookup::OnPostReset>(&lookup));

  world.Game()->ForceReset();
  // The last entry is the new level hearing the reset, so its name is what stands before " hears".
  const std::string second = Log().back().substr(0, Log().back().find(" hears"));
  // The old level appears only as disabled: no "destroyed" yet, and no sign that it heard the
  // reset.
  EXPECT_EQ(Log(), (std::vector<std::string>{first + " disabled", second + " created", second + " enabled",
                                             second + " hears AfterGenerationReset"}));
  ASSERT_NE(found, nullptr);
  // The podium is a direct child of the level's root in the test template, so its parent tells
  // which level it belongs to.
  EXPECT_EQ(found->GetGameObject()->GetTransform()->GetParent()->GetGameObject(),
            world.generation->TryGetSpawnedLevel()->GetGameObject());
  world.host.Step();
  EXPECT_EQ(Log().back(), first + " destroyed") << "destroyed at the end of the frame, not during the reset";

  Log().clear();
  // The fade is immediate in this test, so the state is left within this call and the level is
  // gone for lookups before any frame runs.
  world.manager->EnterStartLobbyState();
  EXPECT_EQ(world.generation->TryGetSpawnedLevel(), nullptr);
  EXPECT_EQ(world.Podium(), nullptr) << "no podium is found once the game state is left";
  world.host.Step();
  EXPECT_EQ(Log(), (std::vector<std::string>{second + " disabled", second + " destroyed"}));
}

TEST(Generation, TheLevelIsBuiltAtTheOriginAndAnswersTheTypeTests) {
  FlowWorld world;
  world.LobbyWith("TipToe", flow_test::LevelSpec("LevelTipToe"));
  EXPECT_EQ(world.generation->TryGetSpawnedLevel(), nullptr) << "no level in the lobby";
  world.Play();
  Zarvik::Game::ILevel* level = world.generation->TryGetSpawnedLevel();
  ASSERT_NE(level, nullptr);
  // The spawned level must not be the template's own object, or changes made during play would
  // carry over into the next reset.
  EXPECT_NE(level->GetGameObject(), world.levels->GetCurrentLevelTemplate()->GetGameObject()) << "a copy";
  EXPECT_TRUE(level->GetGameObject()->IsActiveInHierarchy());
  EXPECT_EQ(level->GetTransform()->GetPosition(), (eng::Vector3{0, 0, 0}));
  // The End child stands at z 30 in the template, and with the root at the origin this is also its
  // world position.
  EXPECT_EQ(level->GetLevelFinishPosition(), (eng::Vector3{0, 0, 30}));
  EXPECT_NE(world.generation->TryGetSpawnedLevelWithTiles(), nullptr);
  EXPECT_EQ(world.generation->TryGetSpawnedTipToeLevel(), level);
}

// Tiles at z positions, in spawn order.
std::string TilePoints(const std::vector<float>& zs) {
  std::string points;
  for (float z : zs)
    points += std::string(points.empty() ? "" : ", ") + R"({"position": [0, 0, )" + std::to_string(z) +
              R"(], "rotation": [0, 0, 0, 1]})";
  return points;
}

// A tile joins an island when it is less than 4 away from it in z. The islands depend on all the
// tiles and not only on neighbours in spawn order, so the cases include tiles spawned out of
// order.
TEST(Generation, TileLevelsLendATileAtEachPointAndGroupThemIntoIslands) {
  struct Case {
    std::vector<float> zs;
    std::vector<std::vector<int>> islands;  // tiles by spawn index
  };
  // In the third case the last tile lies 5 from both others, too far to join either. In the fourth
  // it lies 3 from both, so it links two islands that were separate until then.
  const std::vector<Case> cases = {
      {{0, 3, 6}, {{0, 1, 2}}},
      {{0, 4}, {{0}, {1}}},  // 4 apart is not less than 4
      {{0, 10, 5}, {{0}, {1}, {2}}},
      {{0, 6, 3}, {{0, 2, 1}}},  // the middle tile joins the first; the later island is absorbed
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.zs));
    // A fresh world for each case, so that neither tiles nor settings carry over.
    FlowWorld world;
    world.resources.AddForTests(
        "Tiles/Hex", eng::Template::FromJson(eng::ParseJson(R"({"name": "Hex", "components": [{"$type": "TileHex"}]})", "hex"),
                                             "Hex.tpl.json"));
    const std::string json = R"({"name": "Tiles", "components": [{"$type": "LevelDefault", "tileShape": 1, "tilesPoints": [)" +
                             TilePoints(c.zs) + R"(]}]})";
    world.List(world.resources.AddForTests("Levels/TilesLevel",
                                           eng::Template::FromJson(eng::ParseJson(json, "tiles"), "TilesLevel.tpl.json")));
    world.BuildScene();
    world.Start();
    world.Play();

    auto* level = world.generation->TryGetSpawnedLevelWithTiles();
    ASSERT_NE(level, nullptr);
    const auto& tiles = level->GetAllTiles();
    // Asserted, because the loop below uses the same index for the tiles and for the points.
    ASSERT_EQ(tiles.size(), c.zs.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      EXPECT_NE(dynamic_cast<Zarvik::Game::TileHex*>(tiles[i]), nullptr);
      EXPECT_FLOAT_EQ(tiles[i]->GetTransform()->GetPosition().z, c.zs[i]);
    }
    const auto* islands = level->GetTileIslandsCalculator();
    ASSERT_EQ(islands->IslandsCount(), static_cast<int>(c.islands.size()));
    for (std::size_t k = 0; k < c.islands.size(); ++k) {
      std::vector<int> got;
      // Turns each tile back into its spawn index, which makes the order inside an island
      // comparable as well: {0, 2, 1} is not the same as {0, 1, 2}.
      for (auto* tile : islands->GetTilesIsland(static_cast<int>(k)))
        got.push_back(static_cast<int>(std::find(tiles.begin(), tiles.end(), tile) - tiles.begin()));
      EXPECT_EQ(got, c.islands[k]);
    }
    // The count is one past the last valid index. In the case without tiles this is index 0, so an
    // empty level has no island to ask for.
    EXPECT_THROW(islands->GetTilesIsland(islands->IslandsCount()), std::out_of_range);
    if (!c.zs.empty()) {
      // Each case with tiles has its first one at z 0, and no tile lies below that.
      EXPECT_FLOAT_EQ(islands->GetIslandMinPointZ(0), 0);
      // A point far beyond the last tile belongs to no island, which is answered with -1 and not
      // with an exception.
      EXPECT_EQ(islands->TryGetTilesIslandIndex({0, 0, 100}), -1);
    }
  }
}

}  // namespace
