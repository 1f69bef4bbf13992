/*
 * Runs the colour call as one routine fed by a replaceable picker. SetTilesContent builds the
 * picker from contents and weights, TryStartTrackNextTileWithContent checks the game state and
 * starts TrackRoutine, and the routine draws one content, then announces its start, its ticks and
 * its end. The queries read the fields that the routine updates, so they follow the call frame by
 * frame. The picker must be set before the first request, and replacing it during a call affects
 * the next draw, not the content already announced.
 */
#include "game/levels/colour_call/next_tile_content_select_manager.h"

#include <stdexcept>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "framework/core/scriptable_manager.h"
#include "framework/events/callback.h"
#include "framework/utils/extensions.h"
#include "game/flow/game_events.h"
#include "game/flow/game_settings.h"
#include "game/flow/global_game_manager.h"
#include "game/levels/tile_content.h"

namespace Zarvik::Game {

// Weights 2, 0 and 1 fill the bag with 0, 0, 2: content 0 is called twice per cycle, content 1 not
// at all. Zero and negative weights add nothing, and weights beyond the contents are ignored, so
// each index in the bag is valid for tilesContent. The bounds use the member because the parameter
// has already been moved from.
NextTileContentSelectManager::FakeProbabilityNextContentStrategy::FakeProbabilityNextContentStrategy(
    std::vector<const TileContent*> contents, const std::vector<int>& weights)
    : tilesContent(std::move(contents)) {
  for (std::size_t i = 0; i < weights.size() && i < tilesContent.size(); ++i)
    for (int k = 0; k < weights[i]; ++k) randomTileContentIndex.AddElement(static_cast<int>(i));
}

const TileContent* NextTileContentSelectManager::FakeProbabilityNextContentStrategy::GetNextTileContent() {
  return tilesContent.at(static_cast<std::size_t>(randomTileContentIndex.GetNext()));
}

// With probabilities 0.2, 0.5 and 0.3 and a draw of 0.6, the running sum goes 0.2, 0.7 and the
// second content is returned. The last content covers a draw above the total, as when the
// probabilities add up to less than 1 or rounding leaves the sum short.
const TileContent* NextTileContentSelectManager::ProbabilityNextContentStrategy::GetNextTileContent() {
  if (tilesContent.empty()) return nullptr;
  const float draw = Extensions::GetRandom(eng::Vector2{0, 1});
  float sum = 0;
  for (std::size_t i = 0; i < tilesContent.size() && i < tilesContentProbabilityPercentageList.size(); ++i) {
    sum += tilesContentProbabilityPercentageList[i];
    if (sum >= draw) return tilesContent[i];
  }
  return tilesContent.back();
}

void NextTileContentSelectManager::DescribeFields(eng::Fields<NextTileContentSelectManager>&) {}

void NextTileContentSelectManager::OnCreated() {
  BaseSingleton::OnCreated();
  settings = &Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>();
  listening
      .Add(GameEvents::SetTrackNextTileWithContentTilesContent, Kestrin::Bind<&NextTileContentSelectManager::SetTilesContent>(this))
      .Add(GameEvents::RequestTrackNextTileWithContent,
           Kestrin::Bind<&NextTileContentSelectManager::TryStartTrackNextTileWithContent>(this))
      .Add(GameEvents::RequestStopTrackNextTileWithContent, Kestrin::Bind<&NextTileContentSelectManager::StopTrackNextContent>(this));
}

void NextTileContentSelectManager::OnDestroyed() {
  listening.Clear();
  Base::OnDestroyed();
}

// Looks the settings up itself as long as OnCreated has not cached them.
int NextTileContentSelectManager::TikCount() const {
  return settings ? settings->tikCount() : Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>().tikCount();
}

// With preTikDelay 1, tikDelay 0.5 and 3 ticks this gives 2.5 s. It reads the cached settings, so
// it may be asked only after OnCreated.
float NextTileContentSelectManager::GetTotalCountdownTime() const {
  const auto& tiles = settings->tileSettings;
  return tiles.preTikDelay + tiles.tikDelay * static_cast<float>(TikCount());
}

// A wait ends on the first frame at or past its target, so the passed time can exceed the total;
// the clamp keeps that from giving a negative rest. After a stop the passed time is 0 and this
// returns the full total, so check IsCountdownRunning as well.
float NextTileContentSelectManager::GetTimeToCountdownFinish() const {
  const float left = GetTotalCountdownTime() - countdownPassedTime;
  return left > 0 ? left : 0;
}

void NextTileContentSelectManager::SetTilesContent(const std::vector<const TileContent*>& contents,
                                                   const std::vector<int>& weights) {
  if (contents.empty() || weights.empty()) {
    eng::Log::Error(std::string("The colour call was given ") + (contents.empty() ? "no contents" : "no weights") +
                        "; it keeps its previous picker.",
                    GetGameObject());
    return;
  }
  if (weights.size() != contents.size())
    eng::Log::Error("The colour call was given " + std::to_string(weights.size()) + " weights for " +
                        std::to_string(contents.size()) + " contents; contents without a weight are never called.",
                    GetGameObject());
  // Weights 3, 3, 3 mean the same as 1, 1, 1 and take the exclusive bag, as do all zeros. Weights
  // 2, 1, 1 build a weighted bag of four entries.
  bool allEqual = true;
  for (int w : weights) allEqual = allEqual && w == weights.front();
  if (!allEqual) {
    auto weighted = std::make_unique<FakeProbabilityNextContentStrategy>(contents, weights);
    // Unequal weights can still leave the bag empty, for example 0 and -1. Checking before the
    // move keeps an empty bag from becoming the picker; control then falls through to the
    // exclusive one.
    if (weighted->HasEntries()) {
      nextContentStrategy = std::move(weighted);
      return;
    }
    eng::Log::Error("The colour call's weights put no content in its bag (none above 0); it calls every content in turn.",
                    GetGameObject());
  }
  nextContentStrategy = std::make_unique<ExclusiveRandomNextContentStrategy>(contents);
}

void NextTileContentSelectManager::ResetCall() {
  isCountdownRunning = false;
  countdownPassedTime = 0;
  // Stops all routines of this component, not just the call, so any routine added here would be
  // cut off by each request and stop too.
  StopAllRoutines();
}

void NextTileContentSelectManager::StopTrackNextContent() { ResetCall(); }

void NextTileContentSelectManager::TryStartTrackNextTileWithContent() {
  // Comes before the checks, so a request that is then refused still cancels the running call.
  ResetCall();
  auto* manager = Global::GlobalGameManager::GetInstance();
  if (!manager) throw std::logic_error("BUG! Trying to get Game State but currently is not game state.");
  const auto* game = manager->TryGetGameState();
  if (game->IsGameLosed() || game->IsGameSucceed()) return;
  if (!nextContentStrategy) {
    eng::Log::Error("A colour call was requested before any contents were given; no call starts.", GetGameObject());
    return;
  }
  StartRoutine(TrackRoutine());
}

eng::Routine NextTileContentSelectManager::TrackRoutine() {
  // The flag, the time and the content are set before the start is announced, so listeners that
  // query the manager from the event see the new call.
  isCountdownRunning = true;
  countdownPassedTime = 0;
  nextContent = nextContentStrategy->GetNextTileContent();
  GameEvents::StartTrackNextTileWithContent.Call(nextContent);

  // The waits add the frame time from the frame they begin in and keep the overshoot, so a call's ticks
  // stay on the beat of its total time whatever the frame rate, and stand still at time scale 0.
  float target = countdownPassedTime + settings->tileSettings.preTikDelay;
  while (countdownPassedTime < target) {
    countdownPassedTime += eng::Time::deltaTime();
    co_await eng::NextFrame{};
  }
  // With a count of 3 the ticks announce 3, 2, 1, each followed by one tikDelay, and the end comes
  // after the last delay. If the count grows to 5 after the first tick, the second announces 4. A
  // count of 0 gives no tick, and the end follows preTikDelay directly.
  for (int i = 0;; ++i) {
    // Read before every tick: the running level may change its count.
    const int tikCount = TikCount();
    if (i >= tikCount) break;
    GameEvents::TrackTikNextTileWithContent.Call(tikCount - i);
    target = countdownPassedTime + settings->tileSettings.tikDelay;
    while (countdownPassedTime < target) {
      countdownPassedTime += eng::Time::deltaTime();
      co_await eng::NextFrame{};
    }
  }
  // Cleared before the end is announced, so its listeners no longer see a running call.
  isCountdownRunning = false;
  GameEvents::FinishTrackNextTileWithContent.Call(nextContent);
}

}  // namespace Zarvik::Game
