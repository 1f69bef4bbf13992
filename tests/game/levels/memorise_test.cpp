// The memorise level on the fixed clock: the ticks, the cover, one call per stage, the called colour shown
// while the others vanish and return, the next stage laid out anew from its own contents, and the win after
// the last stage; the stage index clamped into the stages; the template's layout left as loaded; a rebuilt
// level keeping its question texture although the old one clears it on the way out; a hide that ends after
// the game is lost still starting the next stage or reporting all stages done, only the call refused.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "framework/core/base.h"
#include "framework/events/events.h"
#include "game/levels/i_tile.h"
#include "game/levels/mode_events.h"
#include "tests/game/levels/colour_call_world.h"

namespace {

using namespace Zarvik::Game;
using colour_call_test::Points;
using colour_call_test::TileJson;
using Kestrin::Core::Base;

// One sixty-fourth is an exact binary fraction, so the steps add up without rounding: a delay of
// 0.25 s is 16 steps and 0.5 s is 32.
constexpr float kDt = 1.0f / 64;

struct Timed {
  std::string what;
  double at;
};

// Builds a playable memorise level with its stages and records what it announces. Members are
// destroyed in reverse order after the destructor's body, so `listening` goes before the `seen`
// list its handlers write to, and `world` goes last, after the question texture.
struct MemoriseWorld {
  flow_test::FlowWorld world;
  std::vector<TilesContentSettings*> stages;
  eng::Texture2D question{2, 2};
  NextTileContentSelectManager* call = nullptr;
  const eng::Template* tpl = nullptr;
  std::vector<Timed> seen;
  Kestrin::SubscriptionSet listening;

  // Takes one entry per stage, its value being that stage's number of contents: {2, 3, 4} makes
  // three stages and an empty list a level without any. `points` is the number of tile positions
  // in the layout.
  explicit MemoriseWorld(const std::vector<int>& contentsPerStage, int points = 8) {
    for (const char* type : {"TileRect", "TileHex"})
      world.resources.AddForTests(std::string("Tiles/") + type,
                                  eng::Template::FromJson(eng::ParseJson(TileJson(type), type), std::string(type) + ".tpl.json"));
    eng::Json paths = eng::Json::array();
    for (int n : contentsPerStage) {
      const std::string path = "Tiles/Stage" + std::to_string(stages.size());
      auto* s = world.resources.AddForTests(path, std::make_unique<TilesContentSettings>());
      for (int i = 0; i < n; ++i) s->tilesContent.push_back({});
      // Numbers the contents from 0 within the stage. Hashes therefore repeat from stage to stage,
      // and the tests tell stages apart by content address.
      s->OnEditorValidate();
      stages.push_back(s);
      paths.push_back(path);
    }
    // With these values the ticks fall at 0.5, 0.75 and 1.0 s; the last tick's own 0.25 s and the
    // closing 0.25 s then put the cover at 1.5 s.
    auto& memorise = world.settings->gamePerfectMatchSettings;
    memorise.beforeTikForMemoriseDelay = 0.5f;
    memorise.tikCountForMemorise = 3;
    memorise.tikDuration = 0.25f;
    memorise.afterTikForMemoriseDelay = 0.25f;
    memorise.tileQuestionTexture = &question;
    // A lead of 0.25 s and one tick of 0.25 s give the 0.5 s between a call and its end;
    // hideTileTime is the adjustable part of the hide that follows.
    auto& tiles = world.settings->tileSettings;
    tiles.preTikDelay = 0.25f;
    tiles.tikDelay = 0.25f;
    tiles.defaultTikCount = 1;
    tiles.hideTileTime = 0.5f;

    eng::Json json = eng::ParseJson(flow_test::LevelJson("Level", flow_test::LevelSpec("LevelPerfectMatch").NoPodium()), "Level");
    json["components"][0]["tileContentSettings"] = paths;
    json["components"][0]["tilesPoints"] = Points(points);
    tpl = world.resources.AddForTests("Levels/Level", eng::Template::FromJson(json, "Level.tpl.json"));
    world.List(tpl);
    world.BuildScene();
    auto& engine = world.host.GetEngine();
    if (!Kestrin::SequenceManager::GetInstance()) engine.CreateGameObject("Sequences")->AddComponent<Kestrin::SequenceManager>();
    engine.CreateGameObject("Tile materials")->AddComponent<TileSharedMaterialsManager>();
    call = engine.CreateGameObject("Colour call")->AddComponent<NextTileContentSelectManager>();
    world.Start();
    using Zarvik::PerfectMatch::GamePerfectMatchEvents;
    listening.Add(GamePerfectMatchEvents::MemoriseTimeLeftTik, Kestrin::Bind<&MemoriseWorld::OnTik>(this))
        .Add(GamePerfectMatchEvents::AllTilesForMemoriseFinished, Kestrin::Bind<&MemoriseWorld::OnAll>(this))
        .Add(GameEvents::StartTrackNextTileWithContent, Kestrin::Bind<&MemoriseWorld::OnStart>(this))
        .Add(GameEvents::FinishTrackNextTileWithContent, Kestrin::Bind<&MemoriseWorld::OnEnd>(this));
  }

  // The level goes before the settings it reads: the world's assets die before its engine.
  ~MemoriseWorld() {
    if (world.generation->TryGetSpawnedLevel()) world.manager->EnterStartLobbyState();
    // This last frame runs while the stages, the texture and the recorder still exist, since
    // members are destroyed only after this body ends.
    world.host.Step(1, kDt);
  }

  LevelPerfectMatch* Level() { return dynamic_cast<LevelPerfectMatch*>(world.generation->TryGetSpawnedLevel()); }
  void Note(std::string what) { seen.push_back({std::move(what), eng::Time::time()}); }
  void OnTik(int left) { Note("tik " + std::to_string(left)); }
  void OnAll() { Note("all"); }
  void OnStart(const TileContent* c) { Note("call " + std::to_string(c->GetContentHash())); }
  void OnEnd(const TileContent* c) { Note("end " + std::to_string(c->GetContentHash())); }

  // Reads the content's shared material, so one number stands for all tiles of that colour: 0 is
  // shown, 1 is fully covered.
  static float Covered(const TileContent* c) {
    return c->GetTileSharedMaterial()->GetFloat(Base::KestrinOverrideMainColorsLerpPropertyID);
  }
  static eng::Texture* Override(const TileContent* c) {
    return c->GetTileSharedMaterial()->GetTexture(Base::KestrinOverrideMainTexturePropertyID);
  }
};

// Follows each stage by waiting for its five events, three ticks, a call and its end, and checks
// the tiles at each halt; the recorded times are then compared with offsets from the countdown's
// end.
TEST(MemoriseLevel, ThreeStagesRunTheirTicksCoversCallsAndHidesOnTheClockAndTheGameIsWon) {
  // Eight points are enough for the largest stage of four contents, so each content can get a tile
  // and the carried colours can equal the stage's set.
  MemoriseWorld m({2, 3, 4});
  const auto* loaded = dynamic_cast<LevelPerfectMatch*>(ILevel::OfTemplate(*m.tpl));
  ASSERT_NE(loaded, nullptr);
  // A copy, not a reference: comparing the template with itself at the end would prove nothing.
  const auto templatePoints = loaded->tilesPoints;
  ASSERT_EQ(templatePoints.size(), 8u);
  m.world.Play();
  LevelPerfectMatch* level = m.Level();
  ASSERT_NE(level, nullptr);
  for (const TileContent* c : m.stages[0]->GetTilesContent()) {
    EXPECT_EQ(MemoriseWorld::Covered(c), 1) << "stage 0 waits covered for the countdown";
    EXPECT_EQ(MemoriseWorld::Override(c), &m.question);
  }
  m.world.host.Step(8, kDt);
  EXPECT_TRUE(m.seen.empty()) << "nothing runs before the countdown ends";
  Kestrin::Events::CountdownStart.Call();
  Kestrin::Events::CountdownPostFinish.Call();
  const double t0 = eng::Time::time();

  // Per stage: ticks 3, 2, 1 at 0.5, 0.75, 1.0; the cover at 1.5; the call at 1.65, its end 0.5 later; the
  // hide sequence 0.6 + hideTileTime after that, when the next stage starts.
  const double stageLength = 1.65 + 0.5 + 1.1;
  for (std::size_t stage = 0; stage < 3; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    const double s0 = t0 + stageLength * static_cast<double>(stage);
    // Each stage adds exactly five entries, so `first` is 0, 5 and 10, and a size of `first + n`
    // means the stage's nth event has come.
    const std::size_t first = m.seen.size();
    m.world.host.StepUntil([&] { return m.seen.size() >= first + 1; }, 200, "the first tick", kDt);
    // The stage's tiles carry its colours only, every one of them, shown now.
    const auto own = m.stages[stage]->GetTilesContent();
    // Compared by address, because hash 0 exists in every stage and tiles left over from the
    // previous one could pass a hash check.
    const std::set<const TileContent*> allowed(own.begin(), own.end());
    std::set<const TileContent*> carried;
    for (ITile* tile : level->GetAllTiles()) carried.insert(tile->GetTileContent());
    EXPECT_EQ(carried, allowed);
    EXPECT_EQ(level->GetAllTiles().size(), 8u);
    for (const TileContent* c : own) {
      EXPECT_EQ(MemoriseWorld::Covered(c), 0) << "shown while memorising";
      EXPECT_EQ(MemoriseWorld::Override(c), &m.question);
    }
    m.world.host.StepUntil([&] { return m.seen.size() >= first + 4; }, 400, "the call", kDt);
    for (const TileContent* c : own) EXPECT_EQ(MemoriseWorld::Covered(c), 1) << "covered when the call starts";
    m.world.host.StepUntil([&] { return m.seen.size() >= first + 5; }, 400, "the call's end", kDt);
    // The fifth entry reads like "end 2"; dropping its first four characters leaves the hash of
    // the called content.
    const int called = std::stoi(m.seen.back().what.substr(4));
    // A quarter second into the 1.1 s hide, when the other colours are gone and the next stage has
    // not begun.
    m.world.host.Step(16, kDt);
    for (const TileContent* c : own) {
      EXPECT_EQ(MemoriseWorld::Covered(c), c->GetContentHash() == called ? 0 : 1) << "content " << c->GetContentHash();
      for (ITile* tile : level->TryGetTilesByContentHash(c->GetContentHash()))
        EXPECT_EQ(tile->IsColliderActive(), c->GetContentHash() == called) << "only the called colour carries";
    }
    // Guards the indexing below and shows that nothing else was raised in the quarter second just
    // stepped.
    ASSERT_EQ(m.seen.size(), first + 5);
    const std::vector<std::pair<std::string, double>> expected = {
        {"tik 3", 0.5}, {"tik 2", 0.75}, {"tik 1", 1.0}, {"call", 1.65}, {"end", 2.15}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(m.seen[first + i].what.substr(0, expected[i].first.size()), expected[i].first);
      // The tolerance of 2.5 steps is about 0.04 s. Offsets count from the computed stage start,
      // so drift carried over from earlier stages shows up as well.
      EXPECT_NEAR(m.seen[first + i].at - s0, expected[i].second, 2.5 * kDt) << m.seen[first + i].what;
    }
  }
  m.world.host.StepUntil([&] { return m.seen.back().what == "all"; }, 400, "all stages done", kDt);
  EXPECT_NEAR(m.seen.back().at - t0, 3 * stageLength, 2.5 * kDt * 3);
  for (const TileContent* c : m.stages[2]->GetTilesContent()) EXPECT_EQ(MemoriseWorld::Covered(c), 0) << "all shown";
  EXPECT_TRUE(m.world.Game()->IsGameSucceed());
  int calls = 0;
  for (const auto& s : m.seen) calls += s.what.rfind("call", 0) == 0;
  EXPECT_EQ(calls, 3) << "one call per stage";

  // Three spawns later, the loaded template keeps its layout in its order.
  const auto* after = dynamic_cast<LevelPerfectMatch*>(ILevel::OfTemplate(*m.tpl));
  ASSERT_NE(after, nullptr);
  ASSERT_EQ(after->tilesPoints.size(), templatePoints.size());
  for (std::size_t i = 0; i < templatePoints.size(); ++i) EXPECT_EQ(after->tilesPoints[i].position, templatePoints[i].position);
}

// The index is limited to the last stage: 5 with three stages gives stage 2, and 4 with one stage
// gives stage 0. With no stages there is nothing to clamp to and the result is null.
TEST(MemoriseLevel, TheStageIndexIsClampedAndALevelWithoutStagesSpawnsNothing) {
  struct Case {
    int stages;
    int index;
    int expected;  // the stage returned, -1 for none
  };
  for (const Case c : std::vector<Case>{{3, 0, 0}, {3, 2, 2}, {3, 5, 2}, {1, 4, 0}, {0, 0, -1}, {0, 3, -1}}) {
    SCOPED_TRACE(std::to_string(c.stages) + " stages, index " + std::to_string(c.index));
    std::vector<int> sizes(static_cast<std::size_t>(c.stages), 2);
    MemoriseWorld m(sizes, 4);
    eng::LogCapture log;
    m.world.Play();
    LevelPerfectMatch* level = m.Level();
    ASSERT_NE(level, nullptr);
    // Set after the level has spawned, so it affects the lookup below and not the tiles already
    // laid out.
    level->nextTileContentSettingsIndex = c.index;
    if (c.expected < 0) {
      EXPECT_EQ(level->GetTilesContentSettings(), nullptr);
      EXPECT_TRUE(level->GetAllTiles().empty());
      // Counted after the direct lookup too, so the single error covers both the spawn and that
      // lookup.
      EXPECT_EQ(log.Count(eng::LogType::Error, "has no stages"), 1);
      level->TryRunNextTilesForMemorise();  // after its one call, it reports done without reading a stage
    } else {
      EXPECT_EQ(level->GetTilesContentSettings(), m.stages[static_cast<std::size_t>(c.expected)]);
    }
  }
}

// The contents belong to the stage settings, not to a level, so the old and the new level write to
// the same materials, and the order of setup and cleanup decides what remains.
TEST(MemoriseLevel, ARebuiltLevelKeepsItsQuestionTexture) {
  MemoriseWorld m({2, 3});
  m.world.Play();
  m.world.host.Step(2, kDt);
  m.world.Game()->ForceReset();  // the retry: the new level is built before the old one is destroyed
  m.world.host.Step(2, kDt);
  ASSERT_NE(m.Level(), nullptr);
  for (const TileContent* c : m.stages[0]->GetTilesContent()) {
    EXPECT_EQ(MemoriseWorld::Override(c), &m.question);
    EXPECT_EQ(MemoriseWorld::Covered(c), 1);
  }
  // Counterpart of the check above: leaving for good does clear the texture, so its survival of
  // the reset is not due to a cleanup that never happens.
  m.world.manager->EnterStartLobbyState();
  m.world.host.Step(2, kDt);
  for (const TileContent* c : m.stages[0]->GetTilesContent())
    EXPECT_EQ(MemoriseWorld::Override(c), nullptr) << "cleared once no memorise level is left";
}

TEST(MemoriseLevel, AHideEndingAfterTheGameIsLostStillStartsTheNextStageOrReportsAllDoneButCallsNoMore) {
  struct Case {
    int stages;
    std::vector<std::string> afterTheLoss;
  };
  // With two stages the second one gives its three ticks and no "call"; with one stage the end of
  // the hide leads straight to "all".
  for (const Case& c : std::vector<Case>{{2, {"tik 3", "tik 2", "tik 1"}}, {1, {"all"}}}) {
    SCOPED_TRACE(std::to_string(c.stages) + " stages");
    MemoriseWorld m(std::vector<int>(static_cast<std::size_t>(c.stages), 2));
    m.world.Play();
    Kestrin::Events::CountdownStart.Call();
    Kestrin::Events::CountdownPostFinish.Call();
    m.world.host.StepUntil([&] { return !m.seen.empty() && m.seen.back().what.rfind("end", 0) == 0; }, 400,
                           "the first call's end", kDt);
    // The player falls as the other colours start to vanish: the hide runs on.
    GameEvents::PlayerFallOut.Call();
    ASSERT_TRUE(m.world.Game()->IsGameLosed());
    const std::size_t lost = m.seen.size();
    // These 384 steps are 6 s. The hide takes up to 1.1 s and a call would come 1.65 s after it,
    // so a call that was not refused would be recorded.
    m.world.host.Step(64 * 6, kDt);  // the rest of the hide and a whole stage after it
    std::vector<std::string> after;
    for (std::size_t i = lost; i < m.seen.size(); ++i) after.push_back(m.seen[i].what);
    EXPECT_EQ(after, c.afterTheLoss) << "the next stage memorises, but its call is refused";
    EXPECT_TRUE(m.world.Game()->IsGameLosed());
    EXPECT_FALSE(m.world.Game()->IsGameSucceed()) << "all stages done does not turn a loss into a win";
    if (c.stages > 1) {
      const auto own = m.stages[1]->GetTilesContent();
      const std::set<const TileContent*> allowed(own.begin(), own.end());
      for (ITile* tile : m.Level()->GetAllTiles()) EXPECT_TRUE(allowed.count(tile->GetTileContent())) << "stage 1's tiles";
    }
  }
}

}  // namespace
