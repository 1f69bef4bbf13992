// The shipped level files played headless: each builds its layout from the pools with its contents, the
// finish marker goes to the end of the races and stays for the arena, and a rebuilt level finds the old one
// already switched off when its tiles are lent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/scene.h"
#include "game/flow/generation_manager.h"
#include "game/game_types.h"
#include "game/testing/game_host.h"
#include "game/levels/i_tile.h"
#include "game/levels/level_finish.h"
#include "game/levels/mode_levels.h"
#include "engine/render/material.h"
#include "game/levels/tile_content.h"
#include "game/economy/course_pick_ups.h"
#include "game/flow/game_events.h"
#include "game/racers/character.h"
#include "game/racers/character/course_triggers.h"
#include "game/racers/finish_pedestal.h"
#include "tests/game/flow/flow_world.h"

namespace {

using namespace Zarvik::Game;

// Plays shipped level files in a headless world and compares the spawned levels with their saved
// templates and with the rules of their modes. LevelFilesWorld joins two resource indexes: its own
// loads the level templates, and the flow world's is filled with tiles, materials and pick-ups. A
// test names its levels in the constructor, calls Play to have one generated, then asks the
// generation manager for it. RebuildProbe counts in statics, which outlive a world, so the test
// that reads them resets them first. The start-pose test works on the templates alone, without
// spawning a level.
const std::string kContent = std::string(GAME_SOURCE_DIR) + "/content";

// The content types, registered before the shipped files are read.
struct Registered {
  Registered() {
    eng::RegisterPhysicsTypes();
    Zarvik::RegisterGameTypes();
  }
};

// Whether the level that was spawned before the rebuild was still active when a tile of the new one woke.
struct RebuildProbe : eng::Component {
  ENG_COMPONENT(RebuildProbe)
  static void DescribeFields(eng::Fields<RebuildProbe>&) {}
  // Static, since the probes sit on many tiles and their wakes have to add up in one place. While
  // this is empty, a waking tile raises woke and nothing else.
  static inline eng::Ref<eng::GameObject> previous;
  static inline int wokeBesideActiveOld = 0;
  static inline int woke = 0;

 protected:
  void OnEnabled() override {
    ++woke;
    if (eng::GameObject* old = previous.Get(); old && old->IsActiveInHierarchy()) ++wokeBesideActiveOld;
  }
};

// The shipped files, loaded as the game loads them, beside a test world whose own index lends the pooled
// tiles (each with the probe).
struct LevelFilesWorld {
  // Declared first because members are constructed in declaration order, which puts the
  // registration ahead of both indexes.
  Registered registered;
  // Declared before world and so destroyed after it: world lists templates that were loaded from
  // here.
  eng::Resources content{kContent};
  flow_test::FlowWorld world;
  LevelFinish* finish = nullptr;

  explicit LevelFilesWorld(const std::vector<std::string>& levels) {
    // Has to come before the tile templates are built, since their JSON now names this type.
    ENG_REGISTER_COMPONENT(RebuildProbe);
    for (const char* tile : {"TileRect", "TileHex", "TileBreakableRect", "TileBreakableHex", "TileFallioRect", "TileFallioHex",
                             "TileTipToeRightRect", "TileTipToeRightHex"}) {
      const std::string file = kContent + "/resources/Levels/Parts/" + tile + ".tpl.json";
      eng::Json json = eng::ParseJson(eng::ReadTextFile(file, tile), tile);
      // Added to the parsed JSON, so tiles made from this template carry a probe while the shipped
      // file stays as it is.
      json["components"].push_back({{"$type", "RebuildProbe"}});
      world.resources.AddForTests(std::string("Levels/Parts/") + tile, eng::Template::FromJson(json, file));
    }
    // The pick-ups some levels spawn on their tiles.
    // The pick-ups some levels spawn on their tiles, with their materials.
    for (const char* material : {"PickUpGem", "PickUpBrick"}) {
      const std::string file = kContent + "/resources/Materials/" + material + ".json";
      auto asset = std::make_unique<eng::Material>();
      eng::Json json = eng::ParseJson(eng::ReadTextFile(file, material), file);
      // The concrete type is already chosen by make_unique, so the tag is taken out and just the
      // material's own fields reach FromJson.
      json.erase("$type");
      eng::FromJson(json, *asset);
      world.resources.AddForTests(std::string("Materials/") + material, std::move(asset));
    }
    for (const char* pickUp : {"Gem", "Brick"}) {
      const std::string file = kContent + "/resources/Pickups/" + pickUp + ".tpl.json";
      world.resources.AddForTests(std::string("Pickups/") + pickUp,
                                  eng::Template::FromJson(eng::ParseJson(eng::ReadTextFile(file, pickUp), pickUp), file));
    }
    for (const auto& level : levels) world.List(content.Load<eng::Template>(level));
    world.BuildScene();
    finish = world.host.GetEngine().CreateGameObject("LevelFinish")->AddComponent<LevelFinish>();
    // A recognisable spot: modes that leave the marker alone are checked against exactly this
    // position, so the two must change together.
    finish->GetTransform()->SetPosition({0, 0, -50});
    world.Start();
  }
};

TEST(LevelFiles, EachListedFileBuildsItsLayoutInItsContentsAndPlacesTheFinish) {
  struct Case {
    const char* file;
    int contents;
    // True where the marker must end at the level's own finish position, false where it must still
    // be where the world's constructor put it.
    bool finishMoves;
  };
  const std::vector<Case> cases = {
      {"Levels/Default01", 3, true},     {"Levels/Default02", 4, true},     {"Levels/Trivia01", 4, true},
      {"Levels/Arena01", 4, false},      {"Levels/TipToe01", 1, true},      {"Levels/BonusGems01", 3, true},
      {"Levels/Fallio01", 3, false},     {"Levels/PerfectMatch01", 2, false}, {"Levels/Trellon01", 3, true},
      {"Levels/Trellon02", 4, true},     {"Levels/WatchAd01", 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    LevelFilesWorld w({c.file});
    // The level component inside the template, not a spawned one. It supplies the saved points
    // that the spawned level is measured against.
    const auto* tpl = ILevel::OfTemplate(*w.content.Load<eng::Template>(c.file));
    const auto* saved = dynamic_cast<const ILevelWithTiles*>(tpl);
    ASSERT_NE(saved, nullptr);
    w.world.Play();
    ILevelWithTiles* level = w.world.generation->TryGetSpawnedLevelWithTiles();
    ASSERT_NE(level, nullptr);
    const auto& tiles = level->GetAllTiles();
    // The layout's tiles come first; the tip-toe decoys and the falling floors follow, outside the index.
    const std::size_t layout = saved->tilesPoints.size();
    ASSERT_GE(tiles.size(), layout);
    // Needed beside the check above, which a level with no saved points and no tiles would pass as
    // 0 >= 0.
    ASSERT_FALSE(tiles.empty());
    const auto contents = level->GetTilesContent();
    ASSERT_EQ(static_cast<int>(contents.size()), c.contents);
    std::size_t indexed = 0;
    for (const int hash : level->GetSpawnedContentHashes()) {
      // A content hash doubles as an index into contents here, so both bounds are asserted before
      // it is used as one.
      ASSERT_GE(hash, 0);
      ASSERT_LT(hash, c.contents);
      const TileContent* content = contents[static_cast<std::size_t>(hash)];
      for (ITile* tile : level->GetTilesByContentHash(hash)) {
        EXPECT_EQ(tile->GetTileContent(), content) << "referenced, not copied";
        EXPECT_EQ(tile->GetTileRenderer()->GetSharedMaterial(), content->GetTileSharedMaterial());
        EXPECT_TRUE(tile->IsColliderActive());
      }
      indexed += level->GetTilesByContentHash(hash).size();
    }
    // A layout tile missing from the index would leave the sum short; a tile listed under two
    // hashes, or a decoy or floor let into the index, would push it over.
    EXPECT_EQ(indexed, layout);
    // Enough tiles for every content: each one is on the course (a falling-floors level may stand on its
    // floors alone).
    if (layout > 0) {
      EXPECT_EQ(static_cast<int>(level->GetSpawnedContentHashes().size()), c.contents);
    }
    std::vector<eng::Vector3> placed, points;
    for (std::size_t i = 0; i < layout; ++i) {
      placed.push_back(tiles[i]->GetTransform()->GetPosition());
      points.push_back(saved->tilesPoints[i].position);
    }
    if (dynamic_cast<const LevelPerfectMatch*>(level)) {
      // A memorise stage lays its tiles at the same points in a shuffled order.
      const auto before = [](const eng::Vector3& a, const eng::Vector3& b) {
        // Compares x, then y, then z, so the same points laid in two different orders sort into
        // one sequence and can be compared by index.
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
      };
      std::sort(placed.begin(), placed.end(), before);
      std::sort(points.begin(), points.end(), before);
    }
    // Outside the memorise stage neither list was sorted, so this also proves that tile i stands
    // on saved point i.
    for (std::size_t i = 0; i < layout; ++i) EXPECT_EQ(placed[i], points[i]) << "tile " << i;
    if (c.finishMoves)
      EXPECT_EQ(w.finish->GetTransform()->GetPosition(), level->GetLevelFinishPosition());
    else
      EXPECT_EQ(w.finish->GetTransform()->GetPosition(), (eng::Vector3{0, 0, -50})) << "this mode leaves the marker";
  }
}

TEST(LevelFiles, FuelRacesAreIslandsAtLeastFourApartInCourseOrder) {
  for (const char* file : {"Levels/Trellon01", "Levels/Trellon02"}) {
    SCOPED_TRACE(file);
    LevelFilesWorld w({file});
    w.world.Play();
    const auto* islands = w.world.generation->TryGetSpawnedLevelWithTiles()->GetTileIslandsCalculator();
    // With fewer than two islands the loop below would not run at all and the spacing would go
    // unchecked.
    ASSERT_GE(islands->IslandsCount(), 2) << "the move-forward tutorial measures island 0 to island 1";
    // Starts at 1 because each island is measured against the one before it. If island 0 ends at z
    // 10, island 1 must begin at z 14 or later; islands that overlap or come out of course order
    // give a gap below 4 and fail too.
    for (int i = 1; i < islands->IslandsCount(); ++i)
      EXPECT_GE(islands->GetIslandMinPointZ(i) - islands->GetIslandMaxPointZ(i - 1), 4.0f);
  }
}

TEST(LevelFiles, ARebuiltLevelLendsItsTilesOnlyOnceTheOldOneIsSwitchedOff) {
  LevelFilesWorld w({"Levels/Default01", "Levels/Arena01"});
  w.world.Play();
  ILevel* first = w.world.generation->TryGetSpawnedLevel();
  ASSERT_NE(first, nullptr);
  // Set after Play, so the first level's own tiles are not held against it. The counters are
  // zeroed for the same reason: they still hold the wakes of earlier builds.
  RebuildProbe::previous = first->GetGameObject();
  RebuildProbe::woke = RebuildProbe::wokeBesideActiveOld = 0;
  w.world.Game()->ForceReset();
  ILevel* second = w.world.generation->TryGetSpawnedLevel();
  // Proves that the reset really brought a different level. The old pointer is still dereferenced
  // below, so this test relies on the old object being switched off but not yet destroyed when
  // ForceReset returns.
  ASSERT_NE(second, first);
  // Without a single wake the zero expected below would prove nothing.
  EXPECT_GT(RebuildProbe::woke, 0);
  EXPECT_EQ(RebuildProbe::wokeBesideActiveOld, 0) << "two level objects were active at once";
  EXPECT_FALSE(first->GetGameObject()->IsActiveSelf());
  // The static would otherwise carry a reference to this world's level into later tests.
  RebuildProbe::previous = {};
}

// Racers stand on the start platform: every file has solid ground under the main scene's start poses.
TEST(LevelFiles, EveryTileLevelHasGroundUnderTheMainScenesStartPoses) {
  Zarvik::Testing::GameHost host;
  eng::Resources content{kContent};
  const eng::Json scene = eng::ParseJson(eng::ReadTextFile(kContent + "/scenes/main.scene.json", "main"), "main");
  std::vector<eng::Vector3> poses;
  // Adds up local positions down the tree: a parent at z -5 with a child at z 2 gives -3, and an
  // object without a position stands where its parent does. Rotation and scale are ignored, so the
  // sums are world positions only while the ancestors have neither. It is a std::function because
  // it calls itself.
  std::function<void(const eng::Json&, eng::Vector3)> walk = [&](const eng::Json& o, eng::Vector3 parent) {
    eng::Vector3 at = parent;
    if (o.contains("position")) at = at + eng::Vector3{o["position"][0], o["position"][1], o["position"][2]};
    if (o.contains("components"))
      for (const auto& c : o["components"])
        if (c.value("$type", "") == "PlayerManager" || c.value("$type", "") == "BotManager") poses.push_back(at);
    if (o.contains("children"))
      for (const auto& c : o["children"]) walk(c, at);
  };
  for (const auto& o : scene["objects"]) walk(o, {0, 0, 0});
  // Also guards the loops below, which would check nothing if no start pose were found.
  ASSERT_EQ(poses.size(), 4u) << "the player and three bots";
  for (const eng::Template* tpl : content.LoadAll<eng::Template>("Levels")) {
    const auto* level = dynamic_cast<const ILevelWithTiles*>(ILevel::OfTemplate(*tpl));
    if (!level) continue;
    SCOPED_TRACE(tpl->ResourcePath());
    const eng::GameObject& root = tpl->Prototype();
    for (const eng::Vector3& pose : poses) {
      bool grounded = false;
      for (auto* box : root.GetComponentsInChildren<eng::BoxCollider>(true)) {
        // A trigger holds nobody up, so a fall-out or finish volume must not count as ground.
        if (box->IsTrigger()) continue;
        const eng::Vector3 c = box->GetTransform()->GetPosition() + box->GetCenter();
        const eng::Vector3 half = box->GetSize() * 0.5f;
        // Grounded means inside the box's footprint, edges included, and less than 0.05 from its
        // top. A centre at y -0.5 with height 1 puts the top at 0, so a pose at 0.04 stands and
        // one at 0.06 does not. One such box is enough, and boxes are taken as unrotated and
        // unscaled.
        grounded |= std::abs(pose.x - c.x) <= half.x && std::abs(pose.z - c.z) <= half.z &&
                    std::abs(pose.y - (c.y + half.y)) < 0.05f;
      }
      EXPECT_TRUE(grounded) << "no ground under (" << pose.x << ", " << pose.y << ", " << pose.z << ")";
    }
  }
}

}  // namespace

namespace {

TEST(LevelFiles, ATouchedPathTileTakesThePathColourAndTheIndexStaysAsSpawned) {
  LevelFilesWorld w({"Levels/TipToe01"});
  w.world.Play();
  auto* level = w.world.generation->TryGetSpawnedTipToeLevel();
  ASSERT_NE(level, nullptr);
  // The front tile belongs to the layout, since the decoys are appended after it.
  auto* tile = dynamic_cast<ITileTipToeRight*>(level->GetAllTiles().front());
  ASSERT_NE(tile, nullptr) << "a tip-toe layout is laid in path tiles";
  // Read before the touch, because the touch changes the hash that the tile reports.
  const int spawnedHash = tile->GetContentHash();
  const std::size_t before = level->GetTilesByContentHash(spawnedHash).size();
  tile->OnInteractedWithCharacter();
  const TileContent* path = level->tileContentSettings->GetRightTileContent();
  EXPECT_EQ(tile->GetTileContent(), path);
  EXPECT_EQ(tile->GetContentHash(), 1) << "one past the single content";
  EXPECT_EQ(tile->GetTileRenderer()->GetSharedMaterial(), path->GetTileSharedMaterial());
  EXPECT_EQ(level->GetTilesByContentHash(spawnedHash).size(), before) << "the index keeps the spawned content";
  // The touched tile now reports hash 1, but the index never gained that key, and an unknown key
  // throws instead of giving an empty list. The current hash of a touched tile therefore cannot be
  // used to look it up.
  EXPECT_THROW(level->GetTilesByContentHash(1), std::out_of_range);
}

}  // namespace

namespace {

// The trigger volumes of `level` whose object carries `Mark`.
template <class Mark>
std::vector<eng::BoxCollider*> MarkedVolumes(const ILevel& level) {
  std::vector<eng::BoxCollider*> found;
  for (auto* box : level.GetComponentsInChildren<eng::BoxCollider>(true))
    if (box->IsTrigger() && box->GetComponent<Mark>()) found.push_back(box);
  return found;
}

// Whether `box` spans every tile of `level` seen from above.
bool SpansEveryTile(const eng::BoxCollider& box, ILevelWithTiles& level) {
  const eng::Vector3 c = box.GetTransform()->GetPosition() + box.GetCenter();
  const eng::Vector3 half = box.GetSize() * 0.5f;
  for (ITile* tile : level.GetAllTiles()) {
    const eng::Vector3 p = tile->GetTransform()->GetPosition();
    // Tests the tile's position, not its full extent. The tile must also lie strictly above the
    // volume: with a centre at y -10 and height 4 the top is -8, and a tile at -8 fails. A level
    // without tiles passes.
    if (std::abs(p.x - c.x) > half.x || std::abs(p.z - c.z) > half.z || p.y <= c.y + half.y) return false;
  }
  return true;
}

TEST(LevelFiles, TheArenaIsWonOnceItsThreeBotsHaveFallenOutAndPaysCoins) {
  for (const char* file : {"Levels/Arena01", "Levels/ChoiceBonus/Arena"}) {
    SCOPED_TRACE(file);
    LevelFilesWorld w({file});
    w.world.Play();
    auto* arena = dynamic_cast<LevelArena*>(w.world.generation->TryGetSpawnedLevel());
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(w.world.Game()->GetBotsCount(), 3);
    const auto volumes = MarkedVolumes<CharacterFallOutTrigger>(*arena);
    ASSERT_EQ(volumes.size(), 1u) << "one fall-out volume";
    EXPECT_TRUE(SpansEveryTile(*volumes.front(), *arena)) << "a racer off any tile falls into it";
    // The bots have no fall-out of their own yet: each is told as its controller will tell it.
    for (int fallen = 1; fallen <= 3; ++fallen) {
      GameEvents::BotFallOut.Call();
      // Checked after each fall, so a win that comes one bot too early fails as surely as one that
      // never comes.
      EXPECT_EQ(w.world.Game()->IsGameSucceed(), fallen == 3) << fallen << " fallen";
    }
    EXPECT_FALSE(w.world.Game()->IsGameLosed());
    EXPECT_EQ(arena->GetRewardCurrencyType(), InGameCurrencyType::coins);
  }
}

TEST(LevelFiles, TheArenasLargestRewardIsTheWinnersCoinsTimesTheMultiplierHalvesToEven) {
  LevelFilesWorld w({"Levels/Arena01"});
  w.world.Play();
  auto* arena = dynamic_cast<LevelArena*>(w.world.generation->TryGetSpawnedLevel());
  ASSERT_NE(arena, nullptr);
  // The world's winner gets 100 coins.
  const struct {
    // 100 times 0.125 is 12.5 and goes down to 12, while 100 times 0.375 is 37.5 and goes up to
    // 38. Rounding halves up would give 13 and cutting them off 37, so the pair rules out both.
    // Both multipliers are exact in binary, which makes these true halves.
    float multiplier;
    int amount;
  } cases[] = {{1, 100}, {2.5f, 250}, {0.125f, 12}, {0.375f, 38}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(arena->GetMaxRewardAmount(c.multiplier), c.amount) << c.multiplier;
  // Comes last, because it empties the reward table that the cases above depend on.
  w.world.settings->rewardSettings.rewardsForPlace.clear();
  EXPECT_EQ(arena->GetMaxRewardAmount(1), 0) << "no places, no reward";
}

TEST(LevelFiles, BonusLevelsAreGemRacesWithoutBotsOrPodiumOutsideTheLevelNumber) {
  for (const char* file : {"Levels/BonusGems01", "Levels/ChoiceBonus/Bonus"}) {
    SCOPED_TRACE(file);
    LevelFilesWorld w({file});
    w.world.Play();
    auto* bonus = dynamic_cast<LevelBonus*>(w.world.generation->TryGetSpawnedLevel());
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(bonus->isSkipLevelNumber);
    EXPECT_EQ(bonus->GetComponentInChildren<FinishPedestal>(true), nullptr);
    EXPECT_EQ(w.world.Game()->GetBotsCount(), 0);
    EXPECT_EQ(bonus->GetRewardCurrencyType(), InGameCurrencyType::gems);
    const auto* gems = bonus->GetComponent<GemsSpawner>();
    ASSERT_NE(gems, nullptr) << "the gems lie on the level's own object";
    // A count of zero would let the two reward checks below pass without showing that gems are
    // paid.
    EXPECT_GT(gems->randomGemsCount, 0);
    EXPECT_EQ(bonus->GetMaxRewardAmount(1), gems->randomGemsCount);
    EXPECT_EQ(bonus->GetMaxRewardAmount(3), gems->randomGemsCount) << "the multiplier does not apply";
    // Finishing wins: the finish volume must tell the racer so.
    const auto finishes = MarkedVolumes<CharacterFinishTrigger>(*bonus);
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_EQ(finishes.size(), 1u);
    // Compares only the position along the course, with half a unit of tolerance.
    EXPECT_NEAR(finishes.front()->GetTransform()->GetPosition().z, bonus->GetLevelFinishPosition().z, 0.5f);
  }
}

}  // namespace

namespace {

// A flow racer given the body it falls with: rigid body and capsule, on the racers' layer.
void GiveBody(Character& c) {
  eng::GameObject* g = c.GetGameObject();
  g->SetLayer(9);
  g->AddComponent<eng::Rigidbody>()->SetConstraints(eng::FreezeRotation);
  auto* capsule = g->AddComponent<eng::CapsuleCollider>();
  capsule->SetRadius(0.4f);
  capsule->SetHeight(1.8f);
  // Half of the 1.8 height, so the capsule's lower end sits at the object's origin and the racer's
  // position is at its feet.
  capsule->SetCenter({0, 0.9f, 0});
}

TEST(LevelFiles, BotsOffTheArenaFallIntoItsVolumeAndTheThirdFallWins) {
  // The racers' layer number is the one GiveBody assigns, so the two must stay in step. Both names
  // are set before the world and its level exist.
  eng::Layers::SetName(8, "Ground");
  eng::Layers::SetName(9, "CharacterCapsule");
  LevelFilesWorld w({"Levels/Arena01"});
  // Each bot's controller tells the flow of its racer's fall.
  for (Character* bot : w.world.bots) GiveBody(*bot);
  w.world.Play();
  ASSERT_NE(dynamic_cast<LevelArena*>(w.world.generation->TryGetSpawnedLevel()), nullptr);
  // Pushed off the side one after another: each runs on beside the course, over nothing but the volume.
  for (std::size_t i = 0; i < w.world.bots.size(); ++i) {
    Character* bot = w.world.bots[i];
    // Gives x 12, 14 and 16. Two units between capsules 0.8 wide keeps one bot from touching
    // another.
    bot->GetTransform()->SetPosition({12.0f + 2.0f * static_cast<float>(i), 1, 4});
    bot->EnterMoveState();
    w.world.host.StepUntil([&] { return bot->IsFallOut(); }, 64 * 8, "a bot's fall");
    // The next bot is moved only once this one has fallen, so the result can be read after each
    // fall; it must turn true at the last bot and not before.
    EXPECT_EQ(w.world.Game()->IsGameSucceed(), i + 1 == w.world.bots.size()) << i + 1 << " fallen";
  }
  EXPECT_FALSE(w.world.Game()->IsGameLosed());
  EXPECT_FALSE(w.world.player->IsFallOut()) << "the player still stands";
}

}  // namespace
