// The touch modes' levels: the tip-toe decoys after the path, from a bag of their own and outside the
// content index and the islands; the falling floors, each from its own settings entry and a fresh bag, of
// the level's shape; the editor's grouping of floors by height; a level without floor settings.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/levels/i_tile.h"
#include "game/levels/mode_levels.h"
#include "game/levels/tile_content.h"
#include "tests/game/levels/colour_call_world.h"

namespace {

using namespace Zarvik::Game;
using colour_call_test::TileJson;

// Builds levels straight from JSON in a test world and checks which tiles they spawn, in what
// order and with which contents. The fixture registers the tile templates and tip-toe settings on
// construction; a test adds any further settings, puts their paths into a level component's JSON,
// and lets Build instantiate it. The checks then read the level's flat tile list, where the
// layout's own tiles come first and the decoys or floors follow. The floor grouping is tested
// apart, on bare points without a level.
struct TouchWorld {
  flow_test::FlowWorld world;
  std::vector<TilesContentSettings*> settings;
  TilesContentSettingsTipToe* tipToe = nullptr;

  TouchWorld() {
    for (const char* type : {"TileRect", "TileHex", "TileBreakableRect", "TileBreakableHex", "TileFallioRect",
                             "TileFallioHex", "TileTipToeRightRect", "TileTipToeRightHex"})
      world.resources.AddForTests(std::string("Tiles/") + type,
                                  eng::Template::FromJson(eng::ParseJson(TileJson(type), type), std::string(type) + ".tpl.json"));
    tipToe = world.resources.AddForTests("Tiles/TipToe", std::make_unique<TilesContentSettingsTipToe>());
    // Three contents, because the decoy test expects three different ones among three decoys in a
    // row.
    for (int i = 0; i < 3; ++i) tipToe->tilesContent.push_back({});
    tipToe->OnEditorValidate();
  }
  /// Content settings "Tiles/S<i>" of `contents` contents.
  std::string AddSettings(int contents) {
    // The name is taken before the push below, so "Tiles/S0" is settings[0] and "Tiles/S1" is
    // settings[1]; the tests rely on that match to compare tiles with the settings they came from.
    const std::string path = "Tiles/S" + std::to_string(settings.size());
    auto* s = world.resources.AddForTests(path, std::make_unique<TilesContentSettings>());
    for (int i = 0; i < contents; ++i) s->tilesContent.push_back({});
    s->OnEditorValidate();
    settings.push_back(s);
    return path;
  }
  // Wraps the one component in a level object, instantiates it and returns its L. The settings
  // named in the JSON have to be registered before this call. Callers assert that the result is
  // not null before using it.
  template <class L>
  L* Build(const eng::Json& component) {
    eng::Json json = {{"name", "Level"}, {"components", eng::Json::array({component})}};
    templates.push_back(eng::Template::FromJson(json, "Level.tpl.json"));
    return eng::Instantiate(*templates.back())->GetComponent<L>();
  }
  // Keeps each built level's template alive as long as the fixture. Declared last, so it is
  // destroyed before the settings list and the world.
  std::vector<std::unique_ptr<eng::Template>> templates;
};

// A row of count points along x, 2 apart from x = 0, all at height y and depth z0; a count of 0
// gives an empty array.
eng::Json Row(int count, float y, float z0 = 0) {
  eng::Json points = eng::Json::array();
  for (int i = 0; i < count; ++i) points.push_back({{"position", {2 * i, y, z0}}, {"rotation", {0, 0, 0, 1}}});
  return points;
}

// The distinct contents of count tiles starting at from. A result as large as count means that no
// content was repeated in that stretch. The caller keeps from + count within the list, since
// nothing is checked here.
std::set<const TileContent*> ContentsOf(const std::vector<ITile*>& tiles, std::size_t from, std::size_t count) {
  std::set<const TileContent*> out;
  for (std::size_t i = from; i < from + count; ++i) out.insert(tiles[i]->GetTileContent());
  return out;
}

TEST(TipToeLevel, DecoysFollowThePathFromTheirOwnBagAndStayOutOfTheIndexAndTheIslands) {
  struct Case {
    int path;
    int decoys;
  };
  // Both lists filled, then each one empty in turn: without decoys the path must stand alone, and
  // without a path the decoys must start at index 0.
  for (const Case c : std::vector<Case>{{4, 7}, {5, 0}, {0, 3}}) {
    SCOPED_TRACE(std::to_string(c.path) + " path tiles, " + std::to_string(c.decoys) + " decoys");
    TouchWorld w;
    auto* level = w.Build<LevelTipToe>({{"$type", "LevelTipToe"},
                                        {"tileContentSettings", "Tiles/TipToe"},
                                        {"tilesPoints", Row(c.path, 0)},
                                        {"breakableTilesPoints", Row(c.decoys, 0, 20)}});
    ASSERT_NE(level, nullptr);
    const auto& tiles = level->GetAllTiles();
    ASSERT_EQ(tiles.size(), static_cast<std::size_t>(c.path + c.decoys));
    for (int i = 0; i < c.path; ++i) EXPECT_NE(dynamic_cast<ITileTipToeRight*>(tiles[static_cast<std::size_t>(i)]), nullptr);
    for (int i = 0; i < c.decoys; ++i) {
      ITile* decoy = tiles[static_cast<std::size_t>(c.path + i)];
      EXPECT_NE(dynamic_cast<TileBreakableRect*>(decoy), nullptr) << "decoy " << i;
      EXPECT_EQ(decoy->GetTransform()->GetPosition(), (eng::Vector3{2.0f * i, 0, 20})) << "in the saved order";
      EXPECT_NE(decoy->GetTileContent(), nullptr);
    }
    // Whatever the path drew last, the decoys' first three cover the three colours, and the next three again.
    for (int start = c.path; start + 3 <= c.path + c.decoys; start += 3)
      EXPECT_EQ(ContentsOf(tiles, static_cast<std::size_t>(start), 3).size(), 3u) << "decoys from " << start - c.path;
    // Adds up the tiles listed under each spawned content. With 4 path tiles and 7 decoys the sum
    // has to be 4, though 11 tiles were spawned.
    std::size_t indexed = 0;
    for (int hash : level->GetSpawnedContentHashes()) indexed += level->GetTilesByContentHash(hash).size();
    EXPECT_EQ(indexed, static_cast<std::size_t>(c.path)) << "only the path is indexed by content";
    EXPECT_EQ(level->GetTileIslandsCalculator()->IslandsCount(), c.path ? 1 : 0) << "decoys 20 away make no island";
  }
}

TEST(FallingFloorsLevel, FloorsTakeTheirSettingsInTurnEachFromAFreshBagInTheLevelsShape) {
  struct Case {
    int shape;
    std::type_index type;
  };
  // Shape 0 must give rectangular floor tiles and shape 1 hexagonal ones; typeid below compares
  // the exact type, so a derived class would not pass.
  for (const Case c : std::vector<Case>{{0, typeid(TileFallioRect)}, {1, typeid(TileFallioHex)}}) {
    SCOPED_TRACE(c.type.name());
    TouchWorld w;
    // Two entries of different sizes for three floors, so the third floor has to wrap round to the
    // first entry.
    const std::string a = w.AddSettings(2), b = w.AddSettings(3);
    auto* level = w.Build<LevelFallio>(
        {{"$type", "LevelFallio"},
         {"tileShape", c.shape},
         {"tileContentSettings", {a, b}},
         {"tilesPoints", Row(2, 9)},
         {"breakableTilesPoints", {{{"tilesPoints", Row(4, 6)}}, {{"tilesPoints", Row(6, 3)}}, {{"tilesPoints", Row(3, 0)}}}}});
    ASSERT_NE(level, nullptr);
    const auto& tiles = level->GetAllTiles();
    ASSERT_EQ(tiles.size(), 2u + 4 + 6 + 3);
    struct Floor {
      std::size_t from, count;
      const TilesContentSettings* settings;
    };
    // Start index, tile count and expected settings of each floor. The layout's 2 tiles come
    // first, so the floors start at 2, 2 + 4 = 6 and 6 + 6 = 12.
    for (const Floor f : std::vector<Floor>{{2, 4, w.settings[0]}, {6, 6, w.settings[1]}, {12, 3, w.settings[0]}}) {
      SCOPED_TRACE("floor from tile " + std::to_string(f.from));
      const auto own = f.settings->GetTilesContent();
      const std::set<const TileContent*> allowed(own.begin(), own.end());
      for (std::size_t i = f.from; i < f.from + f.count; ++i) {
        EXPECT_EQ(std::type_index(typeid(*tiles[i])), c.type) << "tile " << i;
        EXPECT_TRUE(allowed.count(tiles[i]->GetTileContent())) << "tile " << i << " from its floor's entry";
      }
      // Only as many tiles as the entry has contents are looked at: the first 2 of the first
      // floor, 3 of the second and 2 of the third. Each such stretch must hold every content once.
      EXPECT_EQ(ContentsOf(tiles, f.from, own.size()), allowed) << "the floor's first tiles cover its colours";
    }
    std::size_t indexed = 0;
    for (int hash : level->GetSpawnedContentHashes()) indexed += level->GetTilesByContentHash(hash).size();
    EXPECT_EQ(indexed, 2u) << "only the layout's own tiles are indexed";
  }
}

TEST(FallingFloorsLevel, WithoutSettingsItLogsAndSpawnsNoFloor) {
  TouchWorld w;
  // Capturing starts before the level is built, so that an error logged during the build is
  // counted.
  eng::LogCapture log;
  auto* level = w.Build<LevelFallio>({{"$type", "LevelFallio"},
                                      {"tileContentSettings", eng::Json::array()},
                                      {"breakableTilesPoints", {{{"tilesPoints", Row(3, 0)}}}}});
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->GetAllTiles().empty());
  EXPECT_EQ(log.Count(eng::LogType::Error, "has no content settings"), 1);
}

// Calls the static grouping directly and compares the heights floor by floor, so both the order of
// the floors and the order of points within each are checked.
TEST(FallingFloorsLevel, TheEditorsSaveGroupsFloorsByTheFirstPointsHeight) {
  struct Case {
    std::vector<float> heights;
    std::vector<std::vector<float>> floors;
  };
  // A gap of 0.09 still joins a floor and 0.1 starts a new one. In the third case 0.18 is 0.09
  // above its neighbour but 0.18 above the floor's first point, so it splits off. In the fourth,
  // points join an earlier floor even when another lies between them, a height just below the
  // first point counts as well, and the floors stay in order of first appearance, not sorted by
  // height.
  const std::vector<Case> cases = {
      {{0, 0.05f, 3, 3.09f}, {{0, 0.05f}, {3, 3.09f}}},
      {{0, 0.1f}, {{0}, {0.1f}}},
      {{0, 0.09f, 0.18f}, {{0, 0.09f}, {0.18f}}},  // measured from the first point, not the nearest
      {{3, 0, 3.05f, -0.05f}, {{3, 3.05f}, {0, -0.05f}}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<Kestrin::Utils::BasePoint> points;
    for (float y : c.heights) points.push_back({{0, y, 0}, {0, 0, 0, 1}});
    const auto floors = LevelFallio::GroupIntoFloors(points);
    std::vector<std::vector<float>> got;
    for (const auto& floor : floors) {
      got.emplace_back();
      for (const auto& p : floor.tilesPoints) got.back().push_back(p.position.y);
    }
    EXPECT_EQ(got, c.floors) << c.heights.size() << " points";
  }
}

}  // namespace
