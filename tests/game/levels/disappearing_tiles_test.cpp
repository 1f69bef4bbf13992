// The disappearing tiles of a colour-call level: the call gets the level's contents and weights at the
// countdown's start and its first request at the end; at every call's end the other colours lose their
// colliders at once, flash, fade through one shared material, stay away and come back, then the next call
// is asked for. A win stops the call and lets a running sequence finish without a further call. The win's
// burst hides at every reset and replays from its start at each win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "framework/core/base.h"
#include "framework/events/events.h"
#include "game/game_types.h"
#include "game/levels/colour_call/success_particle.h"
#include "game/levels/i_tile.h"
#include "tests/game/levels/colour_call_world.h"

namespace {

using namespace Zarvik::Game;
using colour_call_test::CallRecorder;
using colour_call_test::Points;
using colour_call_test::TileLevelWorld;
using Kestrin::Core::Base;

constexpr float kDt = 1.0f / 64;
constexpr float kHide = 1.0f;

// A default level of six tiles over three contents, its call of one tick ended: frames count from the end.
struct HideWorld {
  TileLevelWorld t;
  CallRecorder calls;
  const TileContent* called = nullptr;

  HideWorld() {
    t.world.settings->tileSettings.hideTileTime = kHide;
    t.world.settings->tileSettings.preTikDelay = 0.25f;
    t.world.settings->tileSettings.tikDelay = 0.25f;
    t.world.settings->tileSettings.defaultTikCount = 1;
    t.ListLevel("LevelDefault", {{"tilesPoints", Points(6)}});
    t.Build();
    calls.Listen();
    t.world.Play();
    Kestrin::Events::CountdownStart.Call();
    Kestrin::Events::CountdownPostFinish.Call();
    t.world.host.StepUntil([this] { return calls.Count("end") == 1; }, 200, "the first call's end", kDt);
    called = t.call->TryGetNextContent();
  }
  std::vector<ITile*> Tiles(bool ofCalled) {
    std::vector<ITile*> out;
    for (ITile* tile : t.Level()->GetAllTiles())
      if ((tile->GetTileContent() == called) == ofCalled) out.push_back(tile);
    return out;
  }
};

TEST(DisappearingTiles, TheCallGetsTheContentsAtTheCountdownsStartAndItsFirstRequestAtTheEnd) {
  TileLevelWorld t;
  CallRecorder calls;
  t.ListLevel("LevelDefault", {{"tilesPoints", Points(3)},
                               {"contentProbabilityInfos", {{{"tilesCountOnLevelRatio", 1}, {"contentShowOnNextCountdownRatio", 3}},
                                                            {{"tilesCountOnLevelRatio", 1}, {"contentShowOnNextCountdownRatio", 1}},
                                                            {{"tilesCountOnLevelRatio", 1}, {"contentShowOnNextCountdownRatio", 0}}}}});
  t.Build();
  calls.Listen();
  t.world.Play();
  EXPECT_TRUE(calls.seen.empty());
  Kestrin::Events::CountdownStart.Call();
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"set 3 [3,1,0]"}));
  Kestrin::Events::CountdownPostFinish.Call();
  ASSERT_EQ(calls.seen.size(), 3u);
  EXPECT_EQ(calls.seen[1], "request");
  EXPECT_EQ(calls.seen[2].substr(0, 5), "start") << "the call starts inside the countdown's end";
  EXPECT_NE(calls.seen[2], "start 2") << "weight 0 is never called";
}

TEST(DisappearingTiles, TheHideTimelineWithCollidersAndMaterials) {
  HideWorld w;
  const auto hidden = w.Tiles(false);
  const auto kept = w.Tiles(true);
  ASSERT_FALSE(hidden.empty());
  ASSERT_FALSE(kept.empty());
  eng::Material* transparent = w.t.materials->GetSharedTransparentMaterial();
  // Racers lose their ground in the frame the call ends, while the tiles still show their colours.
  for (ITile* tile : hidden) {
    EXPECT_FALSE(tile->IsColliderActive());
    EXPECT_EQ(tile->GetTileRenderer()->GetSharedMaterial(), tile->GetTileContent()->GetTileSharedMaterial());
  }
  struct Check {
    int frame;  // after the end; each phase's boundary lies at least 1.5 frames away
    const char* phase;
    bool onTransparent;
    float alphaMin, alphaMax;      // of the shared transparent material, while the tiles are on it
    float overlayMin, overlayMax;  // of a hidden content's flash, while they are on their own
    bool solid;
    int starts;
  };
  const std::vector<Check> checks = {
      {3, "0 .. 0.15: flashing", false, 0, 1, 0.01f, 0.99f, false, 1},
      {14, "0.15 .. 0.30: fading out", true, 0.01f, 0.99f, 0, 1, false, 1},
      {51, "0.30 .. 0.30 + H: away", true, 0, 0, 0, 1, false, 1},
      {88, "0.30 + H .. 0.45 + H: fading in", true, 0.01f, 0.99f, 0, 1, false, 1},
      {97, "0.45 + H .. 0.60 + H: back, flash fading", false, 0, 1, 0.01f, 0.99f, false, 1},
      {100, "just before 0.60 + H", false, 0, 1, 0, 0.5f, false, 1},
      {104, "0.60 + H: solid, the next call", false, 0, 1, 0, 0.2f, true, 2},
  };
  int at = 0;
  for (const Check& c : checks) {
    SCOPED_TRACE(c.phase);
    w.t.world.host.Step(c.frame - at, kDt);
    at = c.frame;
    for (ITile* tile : hidden) {
      EXPECT_EQ(tile->IsColliderActive(), c.solid);
      eng::Material* material = tile->GetTileRenderer()->GetSharedMaterial();
      if (c.onTransparent) {
        EXPECT_EQ(material, transparent) << "one material for every hidden colour";
        EXPECT_GE(transparent->GetColor().a, c.alphaMin);
        EXPECT_LE(transparent->GetColor().a, c.alphaMax);
      } else {
        EXPECT_EQ(material, tile->GetTileContent()->GetTileSharedMaterial());
        const float overlay = material->GetFloat(Base::KestrinOverrideColorLerpPropertyID);
        EXPECT_GE(overlay, c.overlayMin);
        EXPECT_LE(overlay, c.overlayMax);
      }
    }
    for (ITile* tile : kept) {
      EXPECT_TRUE(tile->IsColliderActive()) << "the called colour is never touched";
      EXPECT_EQ(tile->GetTileRenderer()->GetSharedMaterial(), w.called->GetTileSharedMaterial());
      EXPECT_FLOAT_EQ(w.called->GetTileSharedMaterial()->GetFloat(Base::KestrinOverrideColorLerpPropertyID), 0);
    }
    EXPECT_EQ(w.calls.Count("start"), c.starts);
  }
}

TEST(DisappearingTiles, AWinDuringTheStayBringsTheTilesBackSolidAndStartsNoFurtherCall) {
  HideWorld w;
  w.t.world.host.Step(51, kDt);
  w.calls.seen.clear();
  w.t.world.Game()->TrySuccessGame();
  EXPECT_EQ(w.calls.seen, (std::vector<std::string>{"stop"}));
  w.t.world.host.Step(200, kDt);
  for (ITile* tile : w.t.Level()->GetAllTiles()) {
    EXPECT_TRUE(tile->IsColliderActive());
    EXPECT_EQ(tile->GetTileRenderer()->GetSharedMaterial(), tile->GetTileContent()->GetTileSharedMaterial());
  }
  EXPECT_EQ(w.calls.seen, (std::vector<std::string>{"stop", "request"})) << "the sequence's request is refused";
  EXPECT_FALSE(w.t.call->IsCountdownRunning());
}

TEST(DisappearingTiles, ADestroyedLevelStopsTheCallAndLeavesTheEvents) {
  HideWorld w;
  GameEvents::RequestTrackNextTileWithContent.Call();
  ASSERT_TRUE(w.t.call->IsCountdownRunning());
  w.calls.seen.clear();
  w.t.world.Game()->ForceReset();  // the level object is rebuilt; the old one goes at the frame's end
  // Switched off, the old level no longer answers: only the new one hands over its contents.
  Kestrin::Events::CountdownStart.Call();
  EXPECT_EQ(w.calls.seen, (std::vector<std::string>{"set 3 [1,1,1]"}));
  w.t.world.host.Step(1, kDt);
  EXPECT_FALSE(w.t.call->IsCountdownRunning());
  EXPECT_EQ(w.calls.seen, (std::vector<std::string>{"set 3 [1,1,1]", "stop"}));
  w.calls.seen.clear();
  Kestrin::Events::CountdownStart.Call();
  EXPECT_EQ(w.calls.seen, (std::vector<std::string>{"set 3 [1,1,1]"})) << "and once destroyed it has left the events";
}

TEST(SuccessParticle, HiddenAtEveryResetAndOnLeavingReplayedFromItsStartAtEachWin) {
  flow_test::FlowWorld world;
  eng::GameObject* object = world.host.GetEngine().CreateGameObject("SuccessParticle");
  auto* particles = object->AddComponent<eng::ParticleSystem>();
  particles->SetLooping(false);
  particles->SetPlayOnAwake(false);
  particles->SetDuration(2);
  particles->Emitter().rateOverTime = 0;
  particles->Emitter().bursts = {{0, 20}};
  object->AddComponent<SuccessParticle>();

  GameEvents::AfterGenerationReset.Call();
  EXPECT_FALSE(object->IsActiveSelf());
  GameEvents::GameSucceed.Call();
  EXPECT_TRUE(object->IsActiveSelf());
  EXPECT_TRUE(particles->IsPlaying());
  world.host.Step(32, kDt);
  EXPECT_EQ(particles->ParticleCount(), 20u);
  EXPECT_FLOAT_EQ(particles->ElapsedTime(), 0.5f);
  GameEvents::GameSucceed.Call();
  EXPECT_FLOAT_EQ(particles->ElapsedTime(), 0) << "from its start again";
  world.host.Step(1, kDt);
  EXPECT_EQ(particles->ParticleCount(), 40u) << "a fresh burst beside the first";
  GameEvents::ExitGameState.Call();
  EXPECT_FALSE(object->IsActiveSelf());
  EXPECT_EQ(particles->ParticleCount(), 0u);
}

TEST(SuccessParticle, TheShippedEffectWaitsHiddenAndBurstsOnceAtAWin) {
  eng::RegisterPhysicsTypes();
  Zarvik::RegisterGameTypes();
  eng::Resources content{std::string(GAME_SOURCE_DIR) + "/content"};
  flow_test::FlowWorld world;
  eng::GameObject* object = eng::Instantiate(*content.Load<eng::Template>("Effects/SuccessParticle"));
  auto* particles = object->GetComponent<eng::ParticleSystem>();
  ASSERT_NE(particles, nullptr);
  ASSERT_NE(object->GetComponent<SuccessParticle>(), nullptr);
  EXPECT_FALSE(particles->IsPlaying()) << "nothing before a win";
  GameEvents::AfterGenerationReset.Call();
  EXPECT_FALSE(object->IsActiveSelf());
  GameEvents::GameSucceed.Call();
  world.host.Step(32, kDt);
  EXPECT_GT(particles->ParticleCount(), 50u);
  world.host.Step(160, kDt);
  EXPECT_FALSE(particles->IsPlaying()) << "one burst, no loop";
}

}  // namespace
