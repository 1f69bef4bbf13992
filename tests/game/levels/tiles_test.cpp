// Tiles and their contents: the shuffle bag and the index of a spawned layout, one touch per interactable
// tile, falling tiles armed by the countdown's end, the material queues, and the content animations told
// apart by material and property.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/core/base.h"
#include "framework/core/services.h"
#include "framework/events/events.h"
#include "framework/pools/pools_manager.h"
#include "game/flow/game_events.h"
#include "game/levels/i_tile.h"
#include "game/levels/level_tile_islands_calculator.h"
#include "game/levels/mode_levels.h"
#include "game/levels/tile_content.h"
#include "game/levels/tile_shared_materials_manager.h"
#include "tests/game/flow/flow_world.h"

namespace {

using namespace Zarvik::Game;
using Kestrin::Core::Base;

// A pooled tile template of `type` with a view child and a collider child.
std::string TileJson(const std::string& type) {
  // `type` goes in twice, as the object's name and as its component type. "Collider" is referenced
  // by the child's name and "renderer" by the id given to the MeshRenderer.
  return R"({"name": ")" + type + R"(", "components": [{"$type": ")" + type +
         R"(", "colliderObj": {"$ref": "Collider"}, "tileRenderer": {"$ref": "renderer"}}], "children": [
           {"name": "View", "components": [{"$type": "MeshFilter", "shape": "box", "size": [1.9, 0.3, 1.9]},
                                           {"$type": "MeshRenderer", "$id": "renderer"}]},
           {"name": "Collider", "components": [{"$type": "BoxCollider", "size": [1.9, 0.3, 1.9]}]}]})";
}

// A world with pooled tile templates, one colour list and the managers the tiles use. `colours` is
// borrowed from the world's resources, and `contents` sets how many colours it has.
struct TileWorld {
  flow_test::FlowWorld world;
  TileSharedMaterialsManager* materials = nullptr;
  TilesContentSettings* colours = nullptr;

  explicit TileWorld(int contents = 3) {
    for (const char* type : {"TileRect", "TileHex", "TileBreakableRect", "TileFallioRect", "TileTipToeRightRect"})
      world.resources.AddForTests(std::string("Tiles/") + type,
                                  eng::Template::FromJson(eng::ParseJson(TileJson(type), type), std::string(type) + ".tpl.json"));
    colours = world.resources.AddForTests("Tiles/Colours", std::make_unique<TilesContentSettings>());
    for (int i = 0; i < contents; ++i) colours->tilesContent.push_back({});
    // Gives the contents the hashes 0 to contents - 1, which the tests use as indices into
    // `tilesContent`.
    colours->OnEditorValidate();
    if (!Kestrin::SequenceManager::GetInstance())
      world.host.GetEngine().CreateGameObject("Sequences")->AddComponent<Kestrin::SequenceManager>();
    materials = world.host.GetEngine().CreateGameObject("Tile materials")->AddComponent<TileSharedMaterialsManager>();
  }

  // Asks the pool for exactly this type, which is what makes the static_cast valid, then gives the
  // tile content 0 and a solid collider.
  template <class T>
  T* Lend() {
    auto* tile = static_cast<T*>(Kestrin::PoolsManager::RetrieveElement(typeid(T)));
    tile->SetTileContent(&colours->tilesContent[0]);
    tile->ActivateCollider();
    return tile;
  }
};

// Three contents get 0, 1 and 2 and the path's content gets 3, so its hash cannot be mistaken for
// one of theirs.
TEST(TileContents, ValidationNumbersContentsAndTheTipToePathComesOnePastTheLast) {
  TilesContentSettingsTipToe tipToe;
  tipToe.tilesContent.resize(3);
  tipToe.OnEditorValidate();
  EXPECT_EQ(tipToe.tilesContent[2].GetContentHash(), 2);
  EXPECT_EQ(tipToe.GetRightTileContent()->GetContentHash(), 3);

  TilesContentSettingsTrivia trivia;
  trivia.tilesContent.resize(2);
  trivia.triviaTilesContent.resize(3);
  trivia.OnEditorValidate();
  // Validation empties this list; the trivia contents are what GetTilesContent hands out.
  EXPECT_TRUE(trivia.tilesContent.empty());
  const auto first = trivia.GetTilesContent();
  const auto second = trivia.GetTilesContent();
  ASSERT_EQ(first.size(), 3u);
  // A fresh list each time, of the very same objects: one material per content holds.
  EXPECT_NE(&first, &second);
  for (std::size_t i = 0; i < 3; ++i) {
    // Addresses are compared, because copies with equal hashes would not show that the objects are
    // the same.
    EXPECT_EQ(first[i], &trivia.triviaTilesContent[i]);
    EXPECT_EQ(first[i], second[i]);
    EXPECT_EQ(first[i]->GetContentHash(), static_cast<int>(i));
  }
}

TEST(TileContents, PooledTypesByKindAndShapeAndTheRefusedShape) {
  TilesContentSettings plain;
  TilesContentSettingsTipToe tipToe;
  EXPECT_EQ(plain.GetPoolableTileType(TileShape::Rect), std::type_index(typeid(TileRect)));
  EXPECT_EQ(plain.GetPoolableTileType(TileShape::Hexagon), std::type_index(typeid(TileHex)));
  EXPECT_EQ(plain.GetPoolableBreakableTileType(TileShape::Hexagon), std::type_index(typeid(TileBreakableHex)));
  EXPECT_EQ(tipToe.GetPoolableTileType(TileShape::Rect), std::type_index(typeid(TileTipToeRightRect)));
  EXPECT_EQ(PoolableTileType(TileKind::Falling, TileShape::Hexagon), std::type_index(typeid(TileFallioHex)));
  // A try block and not EXPECT_THROW, because the message is checked too; FAIL covers the case
  // where nothing is thrown.
  try {
    plain.GetPoolableTileType(static_cast<TileShape>(2));
    FAIL() << "shape 2 has no tile";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "No tiles type with shape 2");
  }
}

TEST(TileContents, AnimationIdsKeepTheirTextYetTwoPairsWithOneTextAreTwoAnimations) {
  EXPECT_EQ(ColorOverlaySequenceId(-1234, 56), "-123456");
  // Both pairs join to "12345", so a lookup by this text alone would let one animation stop the
  // other.
  EXPECT_EQ(ColorOverlaySequenceId(12, 345), ColorOverlaySequenceId(123, 45)) << "the text alone cannot tell them apart";

  TileWorld w;
  ASSERT_NE(Kestrin::SequenceManager::GetInstance(), nullptr);
  const TileContent& a = w.colours->tilesContent[0];
  const TileContent& b = w.colours->tilesContent[1];
  // The first two runs differ by material and the first and third by property, the two parts that
  // tell animations apart.
  a.RunOverlayColorLerpAnimation(0, 1, 1);
  b.RunOverlayColorLerpAnimation(0, 1, 1);
  a.RunOverlayMainColorsLerpAnimation(1, 0, 1);
  // 30 frames are half of the one-second run. The wide bounds of 0.1 and 0.9 leave room for
  // easing.
  w.world.host.Step(30, 1.0f / 60);
  const float aHalf = a.GetTileSharedMaterial()->GetFloat(Base::KestrinOverrideColorLerpPropertyID);
  const float bHalf = b.GetTileSharedMaterial()->GetFloat(Base::KestrinOverrideColorLerpPropertyID);
  EXPECT_GT(aHalf, 0.1f);
  EXPECT_LT(aHalf, 0.9f);
  // Setting one content's property stops that animation only: the other content and property run on.
  a.SetOverlayColorLerp(0);
  w.world.host.Step(30, 1.0f / 60);
  // Half a second later the value is still the one set: a run that had merely been overwritten
  // would have moved it again.
  EXPECT_FLOAT_EQ(a.GetTileSharedMaterial()->GetFloat(Base::KestrinOverrideColorLerpPropertyID), 0);
  EXPECT_GT(b.GetTileSharedMaterial()->GetFloat(Base::KestrinOverrideColorLerpPropertyID), bHalf);
  EXPECT_LT(a.GetTileSharedMaterial()->GetFloat(Base::KestrinOverrideMainColorsLerpPropertyID), 0.5f);
}

// Starting a run from 1 does not make the value jump: it stays at 0.4 until a step. The shared
// transparent fade differs and sets its start at once.
TEST(TileContents, ARunLeavesTheValueUntilItsFirstStep) {
  TileWorld w;
  const TileContent& a = w.colours->tilesContent[0];
  a.SetOverlayColorLerp(0.4f);
  a.RunOverlayColorLerpAnimation(1, 0, 1);
  EXPECT_FLOAT_EQ(a.GetTileSharedMaterial()->GetFloat(Base::KestrinOverrideColorLerpPropertyID), 0.4f);
}

TEST(TileLevels, TheBagGivesEachRunOfTilesEveryContentAndTheIndexHoldsOnlySpawnedHashes) {
  struct Case {
    int points;
    int contents;
  };
  // Six points with three contents are two full runs; two with three leave one content without a
  // tile; zero gives an empty level; seven with one repeat a single content.
  for (const Case c : std::vector<Case>{{6, 3}, {2, 3}, {0, 3}, {7, 1}}) {
    SCOPED_TRACE(std::to_string(c.points) + " points, " + std::to_string(c.contents) + " contents");
    TileWorld w(c.contents);
    std::string points;
    // The points lie 2 apart along z, closer than the island reach of 4, so they all link into one
    // island.
    for (int i = 0; i < c.points; ++i)
      points += std::string(i ? ", " : "") + R"({"position": [0, 0, )" + std::to_string(2 * i) + R"(], "rotation": [0, 0, 0, 1]})";
    const std::string json = R"({"name": "Level", "components": [{"$type": "LevelDefault", "tileContentSettings": "Tiles/Colours", "tilesPoints": [)" +
                             points + "]}]}";
    // Built as generation builds it: the tiles come when the copy is created.
    auto tpl = eng::Template::FromJson(eng::ParseJson(json, "level"), "Level.tpl.json");
    auto* built = eng::Instantiate(*tpl)->GetComponent<LevelDefault>();
    const auto& tiles = built->GetAllTiles();
    ASSERT_EQ(static_cast<int>(tiles.size()), c.points);
    // Only complete runs are checked. For 2 points and 3 contents the condition 0 + 3 <= 2 fails
    // at once and the loop does nothing.
    for (int start = 0; start + c.contents <= c.points; start += c.contents) {
      std::set<int> run;
      for (int i = start; i < start + c.contents; ++i) run.insert(tiles[static_cast<std::size_t>(i)]->GetContentHash());
      EXPECT_EQ(static_cast<int>(run.size()), c.contents) << "tiles " << start << "..";
    }
    // Sums the lists over all hashes; a tile left out or listed twice would make the total differ
    // from the tile count.
    std::size_t indexed = 0;
    for (int hash = 0; hash < c.contents; ++hash) {
      const auto& list = built->TryGetTilesByContentHash(hash);
      indexed += list.size();
      if (list.empty()) {
        // The two lookups differ on an absent hash: the Try version returns an empty list, this
        // one throws.
        EXPECT_THROW(built->GetTilesByContentHash(hash), std::out_of_range) << "a hash no tile carries";
        continue;
      }
      for (ITile* t : list) {
        EXPECT_EQ(t->GetContentHash(), hash);
        EXPECT_EQ(t->GetTileRenderer()->GetSharedMaterial(), w.colours->tilesContent[static_cast<std::size_t>(hash)].GetTileSharedMaterial())
            << "one material per content";
        EXPECT_TRUE(t->IsColliderActive());
      }
    }
    EXPECT_EQ(indexed, tiles.size());
    // One entry of 1 per content, whether or not the content got a tile.
    EXPECT_EQ(built->GetContentsProbabilityPercentageList(), std::vector<int>(static_cast<std::size_t>(c.contents), 1));
    EXPECT_EQ(built->GetTileIslandsCalculator()->IslandsCount(), c.points ? 1 : 0);
  }
}

TEST(TileLevels, ASpawnedTileIsPlacedBeforeItWakesAndComesBackSolid) {
  TileWorld w;
  auto* level = w.world.host.GetEngine().CreateGameObject("Level")->AddComponent<LevelDefault>();
  level->tileContentSettings = w.colours;
  ITile* first = level->SpawnTile({{5, 0, 7}, {0, 0, 0, 1}}, &w.colours->tilesContent[1], typeid(TileRect));
  // The tile goes back to the pool without its collider, so the next spawn has to restore it.
  first->DeactivateCollider();
  Kestrin::PoolsManager::ReturnElement(first);
  // Position and content both differ from the first spawn, so values kept from it would be
  // noticed.
  ITile* again = level->SpawnTile({{1, 0, 2}, {0, 0, 0, 1}}, &w.colours->tilesContent[2], typeid(TileRect));
  EXPECT_EQ(again, first) << "the pool lends the returned tile again";
  EXPECT_EQ(again->GetTransform()->GetPosition(), (eng::Vector3{1, 0, 2}));
  EXPECT_TRUE(again->IsColliderActive()) << "a tile left without collider comes back solid";
  EXPECT_EQ(again->GetContentHash(), 2);
}

TEST(InteractableTiles, OnlyTheFirstTouchActsWhateverTheKind) {
  TileWorld w;
  Zarvik::Game::GameEvents::GameStarted.Call();
  Kestrin::Events::CountdownPostFinish.Call();  // falling tiles are lent armed only after this: lend them first
  struct Case {
    const char* kind;
    ITileCharacterInteractable* tile;
  };
  std::vector<Case> cases = {{"breakable", w.Lend<TileBreakableRect>()}, {"falling", w.Lend<TileFallioRect>()},
                             {"tip-toe", w.Lend<TileTipToeRightRect>()}};
  // Raised again now that the falling tile is lent, so that it hears the countdown end.
  Kestrin::Events::CountdownPostFinish.Call();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_FALSE(c.tile->IsInteracted());
    c.tile->OnInteractedWithCharacter();
    EXPECT_TRUE(c.tile->IsInteracted());
    // Another touch must neither start nor stop anything, so the state before it is the reference,
    // not a fixed value that could differ by kind.
    const bool sequences = c.tile->IsAnySequenceRunning();
    c.tile->OnInteractedWithCharacter();  // a second racer
    EXPECT_EQ(c.tile->IsAnySequenceRunning(), sequences);
  }
  // The breakable tile is no longer solid at once, and gives itself back after its flash and fade.
  auto* breakable = static_cast<TileBreakableRect*>(cases[0].tile);
  EXPECT_FALSE(breakable->IsColliderActive());
  w.world.host.Step(30, 1.0f / 60);
  EXPECT_FALSE(breakable->GetGameObject()->IsActiveSelf()) << "returned to its pool";
  EXPECT_EQ(breakable->GetLentTileMaterial(), nullptr) << "its materials went back to the queues";
  // Lent again, it is untouched.
  auto* again = w.Lend<TileBreakableRect>();
  EXPECT_EQ(again, breakable);
  EXPECT_FALSE(again->IsInteracted());
}

TEST(FallingTiles, ArmedAtTheCountdownsEndFrozenAtTheGamesEndHiddenButLentOnceFallen) {
  struct Case {
    const char* what;
    bool touchBeforeCountdownEnd;
    bool endGameFirst;
    bool falls;
  };
  for (const Case c : std::vector<Case>{{"touched in the countdown falls at its end", true, false, true},
                                        {"touched after the end falls", false, false, true},
                                        {"touched after a win stays", false, true, false}}) {
    SCOPED_TRACE(c.what);
    TileWorld w;
    auto* tile = w.Lend<TileFallioRect>();
    // A touch before the tile is armed starts nothing yet but is remembered: in the first case no
    // second touch follows, and the tile still falls after the countdown.
    if (c.touchBeforeCountdownEnd) tile->OnInteractedWithCharacter();
    EXPECT_FALSE(tile->IsAnySequenceRunning()) << "not armed before the countdown ends";
    Kestrin::Events::CountdownPostFinish.Call();
    EXPECT_TRUE(tile->IsReadyToHide());
    if (c.endGameFirst) GameEvents::GameSucceed.Call();
    if (!c.touchBeforeCountdownEnd) tile->OnInteractedWithCharacter();
    // 90 frames are 1.5 s, longer than the 0.27 + 0.7 + 0.15 = 1.12 s of a complete fall.
    w.world.host.Step(90, 1.0f / 60);  // dip 0.27 s, flash 0.7 s, fade 0.15 s
    // The fall switches off the view and the collider while the tile object stays active, unlike a
    // breakable tile, whose object turns inactive on returning to its pool.
    EXPECT_EQ(!tile->GetTileRenderer()->GetGameObject()->IsActiveSelf(), c.falls);
    EXPECT_EQ(!tile->IsColliderActive(), c.falls);
    EXPECT_TRUE(tile->GetGameObject()->IsActiveSelf()) << "a fallen tile stays lent";
  }
}

TEST(FallingTiles, TheGamesEndFreezesAFallMidWay) {
  TileWorld w;
  auto* tile = w.Lend<TileFallioRect>();
  Kestrin::Events::CountdownPostFinish.Call();
  tile->OnInteractedWithCharacter();
  // Six frames are 0.1 s, inside the 0.27 s dip, so the view is below its rest height while the
  // tile is still solid.
  w.world.host.Step(6, 1.0f / 60);
  GameEvents::GameLosed.Call();
  const float y = tile->GetTileRenderer()->GetTransform()->GetLocalPosition().y;
  EXPECT_LT(y, 0);
  // Long enough for a whole fall: one that was not frozen would have lost its collider by now.
  w.world.host.Step(90, 1.0f / 60);
  EXPECT_FLOAT_EQ(tile->GetTileRenderer()->GetTransform()->GetLocalPosition().y, y);
  EXPECT_TRUE(tile->IsColliderActive());
  EXPECT_FALSE(tile->IsReadyToHide());
}

TEST(TileMaterials, QueuesMakeCopiesOnlyWhenEmptyAndReuseThemInOrder) {
  TileWorld w;
  eng::Material* a = w.materials->RetrieveTileMaterial();
  eng::Material* b = w.materials->RetrieveTileMaterial();
  EXPECT_NE(a, b);
  EXPECT_EQ(w.materials->MadeCopiesCount(), 2u);
  // Returned in the order a, b and lent again in that order; the count staying at 2 shows that no
  // new copy was made.
  w.materials->ReturnTileMaterial(a);
  w.materials->ReturnTileMaterial(b);
  EXPECT_EQ(w.materials->RetrieveTileMaterial(), a) << "first in, first out";
  EXPECT_EQ(w.materials->RetrieveTileMaterial(), b);
  EXPECT_EQ(w.materials->MadeCopiesCount(), 2u);
  eng::Material* t = w.materials->RetrieveTileTransparentMaterial();
  EXPECT_NE(t, a);
  EXPECT_NE(t, w.materials->GetSharedTransparentMaterial()) << "copies are lent, the shared one never";

  w.materials->RunSharedTransparentMaterialFadeAnimation(1, 0, 1);
  EXPECT_FLOAT_EQ(w.materials->GetSharedTransparentMaterial()->GetColor().a, 1) << "the start is set at once";
  EXPECT_TRUE(w.materials->ContainsSequence(TileSharedMaterialsManager::TransparentMaterialSequenceID));
  // Setting the fade by hand also removes the running sequence; otherwise the ten frames below
  // would pull the alpha away from 0.25.
  w.materials->SetSharedTransparentColorFade(0.25f);
  EXPECT_FALSE(w.materials->ContainsSequence(TileSharedMaterialsManager::TransparentMaterialSequenceID));
  w.world.host.Step(10, 1.0f / 60);
  EXPECT_FLOAT_EQ(w.materials->GetSharedTransparentMaterial()->GetColor().a, 0.25f);
}

}  // namespace

namespace {

TEST(TileIslands, APointFindsTheLowestIslandWithinReachAndLaterTilesStayOut) {
  TileWorld w;
  // Two islands 6 apart along z, then a point between them within reach of both.
  const std::string json = R"({"name": "Level", "components": [{"$type": "LevelDefault", "tileContentSettings": "Tiles/Colours",
    "tilesPoints": [{"position": [0, 0, 0], "rotation": [0, 0, 0, 1]}, {"position": [0, 0, 6], "rotation": [0, 0, 0, 1]},
                    {"position": [0, 3.9, 0], "rotation": [0, 0, 0, 1]}]}]})";
  auto tpl = eng::Template::FromJson(eng::ParseJson(json, "level"), "Level.tpl.json");
  auto* level = eng::Instantiate(*tpl)->GetComponent<LevelDefault>();
  const auto* islands = level->GetTileIslandsCalculator();
  // The third tile is 3.9 from the first and about 7.2 from the second, so it joins island 0, and
  // the tile at z = 6 stays alone in island 1.
  ASSERT_EQ(islands->IslandsCount(), 2) << "3.9 up is within reach in 3D";
  EXPECT_EQ(islands->GetTilesIsland(0).size(), 2u);
  EXPECT_EQ(islands->TryGetTilesIslandIndex({0, 0, 3}), 0) << "3 from both: the lower index";
  EXPECT_EQ(islands->TryGetTilesIsland({0, 0, 3}), &islands->GetTilesIsland(0));
  EXPECT_EQ(islands->TryGetTilesIsland({0, 0, 20}), nullptr);
  EXPECT_EQ(islands->GetIslandMaxPointZ(1), 6);
  // A tile spawned after creation is not in the islands.
  level->SpawnTile({{0, 0, 12}, {0, 0, 0, 1}}, &w.colours->tilesContent[0], typeid(TileRect));
  // The nearest grouped tile is 6 away, so -1 means the new tile was not taken into an island.
  EXPECT_EQ(islands->TryGetTilesIslandIndex({0, 0, 12}), -1);
}

// The grouping rule written out as plainly as it reads: each tile to the first island in reach, then one
// absorption per round, each round searching from island 0.
std::vector<std::vector<int>> PlainIslands(const std::vector<eng::Vector3>& at) {
  auto near = [&](int a, int b) {
    const eng::Vector3 d = at[static_cast<std::size_t>(a)] - at[static_cast<std::size_t>(b)];
    // Squared distances with a strict comparison: exactly 4 apart is out of reach. NaN fails the
    // comparison, as does infinity minus infinity, so such a tile is not even near itself and
    // forms its own island.
    return d.x * d.x + d.y * d.y + d.z * d.z < 16.0f;
  };
  std::vector<std::vector<int>> islands;
  for (int t = 0; t < static_cast<int>(at.size()); ++t) {
    // Points into `islands` and stays valid, because the outer vector grows only when no home was
    // found.
    std::vector<int>* home = nullptr;
    // The first match wins even if the tile reaches several islands; the merging below joins the
    // others.
    for (auto& island : islands)
      for (int o : island)
        if (!home && near(o, t)) home = &island;
    if (home) {
      home->push_back(t);
    } else {
      islands.push_back({t});
    }
  }
  // Each merge ends both inner loops, since erasing shifts the indices, and the search starts
  // again from island 0. A merge removes one island, so the rounds come to an end.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t a = 0; a < islands.size() && !merged; ++a)
      for (std::size_t b = 0; b < islands.size() && !merged; ++b) {
        if (a == b) continue;
        bool touch = false;
        for (int x : islands[a])
          for (int y : islands[b]) touch = touch || near(x, y);
        if (!touch) continue;
        // Appended before the erase, because removing an index lower than `a` would shift island
        // `a`. The order of the tiles matters, as the test compares the lists exactly.
        islands[a].insert(islands[a].end(), islands[b].begin(), islands[b].end());
        islands.erase(islands.begin() + static_cast<std::ptrdiff_t>(b));
        merged = true;
      }
  }
  return islands;
}

TEST(TileIslands, GroupingMatchesThePlainRuleOnRandomLayouts) {
  // Lattices of pitch 2 and 4 (4 apart is exactly out of reach) with holes, jittered heights and stray
  // tiles far out, in shuffled spawn order, so islands merge in long chains and at the edge of reach.
  const float inf = std::numeric_limits<float>::infinity();
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const float pitch = seed % 2 ? 2.0f : 4.0f;
    std::vector<eng::Vector3> at;
    for (int x = 0; x < 12; ++x)
      for (int z = 0; z < 12; ++z) {
        // Leaves out about a third of the 144 cells.
        if (random() % 3 == 0) continue;
        // Remainder 3 of 4 implies an odd seed, so heights of 0, 1.5 or 3 come with pitch 2:
        // neighbours 3 apart in height are about 3.6 apart, still in reach.
        const float y = seed % 4 == 3 ? static_cast<float>(random() % 3) * 1.5f : 0.0f;
        // Seed 10, for example, has pitch 4 and shifts of up to 0.02 in z, which put neighbours
        // between 3.98 and 4.02 apart, on both sides of the limit.
        at.push_back({x * pitch, y, z * pitch + (seed % 5 == 0 ? 0.01f * static_cast<float>(random() % 3) : 0.0f)});
      }
    at.push_back({100, 0, 100});
    // Positions that are not finite are near nothing, so such a tile stays an island of its own.
    if (seed % 7 == 0) at.push_back({std::nanf(""), 0, 0});
    if (seed % 7 == 1) at.push_back({inf, 0, 0});
    std::shuffle(at.begin(), at.end(), random);
    // Exact equality: the order of the islands and of the tiles inside them must agree, not just
    // the groups.
    EXPECT_EQ(LevelTileIslandsCalculator::GroupIntoIslands(at), PlainIslands(at));
  }
}

}  // namespace
