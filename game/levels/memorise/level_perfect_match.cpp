/*
 * Runs the memorise stages as a loop driven by events. The routine counts down, covers the colours
 * and requests a call; the end of that call starts the show and hide animations, and the hide's
 * completion moves the stage index on and starts the next round. The overlay and the question
 * texture are set on the tile contents and their shared materials, not on single tiles, so they
 * are set anew for each stage and the texture is taken off when the level goes.
 */
#include "game/levels/memorise/level_perfect_match.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/assets/content_validation.h"
#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "framework/core/base.h"
#include "framework/core/scriptable_manager.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "framework/pools/pools_manager.h"
#include "framework/utils/extensions.h"
#include "game/flow/game_events.h"
#include "game/flow/generation_manager.h"
#include "game/levels/colour_call/default_levels.h"
#include "game/levels/colour_call/level_with_disappear_tiles.h"
#include "game/levels/i_tile.h"
#include "game/levels/mode_events.h"

namespace Zarvik::Game {

using Kestrin::Core::Base;

void LevelPerfectMatch::DescribeFields(eng::Fields<LevelPerfectMatch>& f) {
  f.Inherit<ILevelWithTiles>()("tileContentSettings", &LevelPerfectMatch::tileContentSettings);
}

int LevelPerfectMatch::GetMaxRewardAmount(float multiplier) const { return FirstPlaceRewardTimes(multiplier); }

const TilesContentSettings* LevelPerfectMatch::GetTilesContentSettings() const {
  if (tileContentSettings.empty()) return nullptr;
  // After the last stage the index equals the list size: with 3 stages it ends at 3 and is clamped
  // to 2, so the closing uncover still works on the last stage's settings.
  const int last = static_cast<int>(tileContentSettings.size()) - 1;
  return tileContentSettings[static_cast<std::size_t>(std::clamp(nextTileContentSettingsIndex, 0, last))];
}

// The subscriptions last until the level is destroyed, so an inactive level still hears the
// events; the handlers that would start animations or routines ask here first.
bool LevelPerfectMatch::IsLive() const { return GetGameObject()->IsActiveInHierarchy(); }

void LevelPerfectMatch::OnCreated() {
  ILevelWithTiles::OnCreated();
  try {
    // Copied, so the level keeps its own timings. If the lookup throws, the member keeps its
    // default values and the level still runs.
    settings = Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>().gamePerfectMatchSettings;
  } catch (const std::out_of_range&) {
    eng::Log::Error("No game settings are loaded: the memorise level runs on its default timings.", this);
  }
  // Starts fully covered, matching the 1 from which the uncover at the countdown's end begins.
  for (const TileContent* c : GetTilesContent()) c->SetOverlayMainColorsLerp(1);
  SetTileContentOverrideTexture(settings.tileQuestionTexture);
  levelEvents.Add(GameEvents::GameLosed, Kestrin::Bind<&LevelPerfectMatch::StopCall>(this))
      .Add(GameEvents::GameSucceed, Kestrin::Bind<&LevelPerfectMatch::StopCall>(this))
      .Add(Kestrin::Events::CountdownPostFinish, Kestrin::Bind<&LevelPerfectMatch::OnCountdownPostFinish>(this))
      .Add(GameEvents::FinishTrackNextTileWithContent,
           Kestrin::Bind<&LevelPerfectMatch::OnFinishTrackNextTileContent>(this));
}

void LevelPerfectMatch::OnDestroyed() {
  // The level a retry builds is made before this one is gone and may share its contents: those keep the
  // question texture the new level gave them.
  std::vector<const TileContent*> kept;
  auto* generation = GenerationManager::GetInstance();
  // The cast gives null when the spawned level is of another kind, and this level may itself still
  // be the spawned one; in both cases nothing is kept and every texture is cleared.
  if (auto* next = dynamic_cast<LevelPerfectMatch*>(generation ? generation->TryGetSpawnedLevel() : nullptr);
      next && next != this)
    kept = next->GetTilesContent();
  // The materials are shared and can outlive the level, so a texture left on them would go on
  // showing wherever they are used next.
  for (const TileContent* c : GetTilesContent())
    if (std::find(kept.begin(), kept.end(), c) == kept.end())
      c->GetTileSharedMaterial()->SetTexture(Base::KestrinOverrideMainTexturePropertyID, nullptr);
  ILevelWithTiles::OnDestroyed();
  GameEvents::RequestStopTrackNextTileWithContent.Call();
  levelEvents.Clear();
}

void LevelPerfectMatch::StopCall() { GameEvents::RequestStopTrackNextTileWithContent.Call(); }

void LevelPerfectMatch::SpawnTiles() {
  if (tileContentSettings.empty()) {
    ClearTilesDataStructures();
    // Refused at load; a stage index clamped into no stages would read outside the list.
    eng::Log::Error("The memorise level " + GetGameObject()->GetName() + " has no stages: no tiles are spawned.", this);
    return;
  }
  // The level's own copy of the layout: the loaded template keeps its order.
  Extensions::Shuffle(tilesPoints);
  ILevelWithTiles::SpawnTiles();
  // Remembered now because the index has already moved on when these tiles are returned to their
  // pool; asking the settings then would give the next stage's type.
  if (const TilesContentSettings* stage = GetTilesContentSettings()) spawnedTileType = stage->GetPoolableTileType(tileShape);
}

void LevelPerfectMatch::SetTileContentOverrideTexture(const eng::Texture* texture) {
  // The material only reads the texture.
  auto* shown = const_cast<eng::Texture*>(texture);
  for (const TileContent* c : GetTilesContent())
    c->GetTileSharedMaterial()->SetTexture(Base::KestrinOverrideMainTexturePropertyID, shown);
}

// A value of 1 is covered by the question texture and 0 shows the colours, so 1 to 0 uncovers and
// 0 to 1 covers.
void LevelPerfectMatch::CoverStage(float from, float to, float duration) {
  for (const TileContent* c : GetTilesContent()) c->RunOverlayMainColorsLerpAnimation(from, to, duration);
}

void LevelPerfectMatch::OnCountdownPostFinish() {
  if (!IsLive()) return;
  CoverStage(1, 0, kUncoverTime);
  RunMemorise();
}

void LevelPerfectMatch::RunMemorise() {
  // Stops a routine that is still running, since two at once would tick twice and request two
  // calls.
  StopRoutine(memorise);
  memorise = StartRoutine(MemoriseRoutine());
}

eng::Routine LevelPerfectMatch::MemoriseRoutine() {
  co_await eng::WaitSeconds{settings.beforeTikForMemoriseDelay};
  for (int i = 0; i < settings.tikCountForMemorise; ++i) {
    // Counts down to 1, never to 0: with 3 ticks the listeners hear 3, 2, 1. A count of 0 goes
    // straight on to the final delay.
    PerfectMatch::GamePerfectMatchEvents::MemoriseTimeLeftTik.Call(settings.tikCountForMemorise - i);
    co_await eng::WaitSeconds{settings.tikDuration};
  }
  co_await eng::WaitSeconds{settings.afterTikForMemoriseDelay};
  CoverStage(0, 1, kStepTime);
  // Waits as long as the cover takes, so that the call is not requested while colours can still be
  // seen.
  co_await eng::WaitSeconds{kStepTime};
  const auto contents = GetTilesContent();
  // The contents must be handed over before the call is requested. The second list holds a 1 for
  // each content, so 4 contents go with {1, 1, 1, 1}.
  GameEvents::SetTrackNextTileWithContentTilesContent.Call(contents, std::vector<int>(contents.size(), 1));
  GameEvents::RequestTrackNextTileWithContent.Call();
}

void LevelPerfectMatch::OnFinishTrackNextTileContent(const TileContent* calledContent) {
  if (!IsLive()) return;
  AnimateShowCorrectTiles(calledContent);
  // The uncover and the hide start together, but the stage moves on only in the hide's callback.
  // Until then the index, and with it the current settings, belongs to the stage being resolved.
  AnimateHideAndShowNotCorrectTiles(calledContent, [this] {
    ++nextTileContentSettingsIndex;
    TryRunNextTilesForMemorise();
  });
}

void LevelPerfectMatch::AnimateShowCorrectTiles(const TileContent* calledContent) {
  if (!calledContent) return;
  // Compared by hash, not by pointer, so every content that shares the called hash is uncovered.
  for (const TileContent* c : GetTilesContent())
    if (c->GetContentHash() == calledContent->GetContentHash()) c->RunOverlayMainColorsLerpAnimation(1, 0, kStepTime);
}

void LevelPerfectMatch::AnimateHideAndShowNotCorrectTiles(const TileContent* calledContent,
                                                          std::function<void()> onComplete) {
  // Without a called content the hash is -1, so every content and tile with another hash is
  // hidden, while AnimateShowCorrectTiles uncovers none.
  const int calledHash = calledContent ? calledContent->GetContentHash() : -1;
  std::vector<const TileContent*> contents;
  for (const TileContent* c : GetTilesContent())
    if (c->GetContentHash() != calledHash) contents.push_back(c);
  std::vector<ITile*> tiles;
  for (ITile* tile : GetAllTiles())
    if (tile->GetContentHash() != calledHash) tiles.push_back(tile);
  RunHideAndReturnSequence(*this, std::move(contents), tiles, std::move(onComplete));
}

void LevelPerfectMatch::TryRunNextTilesForMemorise() {
  // The callback has already raised the index: with 2 stages the first hide arrives with 1 and
  // lays out the second stage, and the next arrives with 2 and ends the mode.
  if (nextTileContentSettingsIndex < static_cast<int>(tileContentSettings.size())) {
    // The old tiles go back to the pool before SpawnTiles overwrites the remembered type. It is
    // empty if no stage has recorded one yet.
    if (spawnedTileType) Kestrin::PoolsManager::ReturnElements(*spawnedTileType);
    ResetContentBag();
    ResetTilesContentOverlayColorLerp();
    // The new stage may bring contents that did not have the question texture yet, so it is set
    // before their tiles appear.
    SetTileContentOverrideTexture(settings.tileQuestionTexture);
    SpawnTiles();
    // Has to follow the spawn, as the islands are those of the newly laid tiles.
    RebuildTileIslands();
    RunMemorise();
    return;
  }
  // Set at once rather than animated, and before the event, so listeners find the colours already
  // uncovered.
  for (const TileContent* c : GetTilesContent()) c->SetOverlayMainColorsLerp(0);
  PerfectMatch::GamePerfectMatchEvents::AllTilesForMemoriseFinished.Call();
}

void LevelPerfectMatch::CheckContent(const LevelPerfectMatch& level, eng::ContentCheck& check) {
  if (level.tileContentSettings.empty())
    check.Refuse("tileContentSettings", "a memorise level needs at least one stage: one content settings per stage");
  // Every missing stage is refused under its own index: if the second of three is missing, the
  // message names tileContentSettings[1].
  for (std::size_t i = 0; i < level.tileContentSettings.size(); ++i)
    if (!level.tileContentSettings[i])
      check.Refuse("tileContentSettings[" + std::to_string(i) + "]", "a stage's content settings are missing");
}

}  // namespace Zarvik::Game
