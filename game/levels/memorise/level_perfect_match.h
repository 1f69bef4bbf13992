#pragma once
// The memorise level: stage after stage, the colours are shown for a count of ticks, covered by the
// question texture, and one colour is called; at the call's end that colour is uncovered and every other
// tile vanishes for a while. Each stage lays its own contents out anew at shuffled points. After the last
// stage's hide, every colour is uncovered and the mode hears that all stages are done.
//
// Timeline of one stage from the routine's start (B, N, T, A = the memorise settings):
//   B + i*T      tick N - i (i = 0 .. N-1)
//   B + N*T + A  cover 0 -> 1 over 0.15 s
//   + 0.15       the stage's contents go to the colour call and one call is requested
// Stage 0's routine starts at the countdown's end (the colours uncover then); later stages start at once,
// shown, when the previous stage's hide sequence ends. A win or a loss stops the call; a hide sequence then
// still runs to its end and starts the next stage, whose call is refused because the game is over.
#include <functional>
#include <optional>
#include <typeindex>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/routine.h"
#include "framework/events/subscriptions.h"
#include "game/economy/in_game_currency_type.h"
#include "game/flow/game_settings.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/tile_content.h"

namespace eng {
class Texture;
}

namespace Zarvik::Game {

class LevelPerfectMatch : public ILevelWithTiles {
 public:
  ENG_COMPONENT(LevelPerfectMatch)

  /// Seconds of the uncover at the countdown's end.
  static constexpr float kUncoverTime = 0.175f;
  /// Seconds of every other cover and uncover.
  static constexpr float kStepTime = 0.15f;

  /// One content settings per stage, in play order.
  std::vector<const TilesContentSettings*> tileContentSettings;
  /// The current stage; only grows.
  int nextTileContentSettingsIndex = 0;
  /// The game settings' memorise section, read when the level is created.
  GameSettings::GamePerfectMatchSettings settings;

  GameModeType GetGameMode() const override { return GameModeType::GamePerfectMatch; }
  InGameCurrencyType GetRewardCurrencyType() const { return InGameCurrencyType::coins; }
  int GetMaxRewardAmount(float multiplier) const;
  /// The current stage's settings, the index clamped into the list; none for an empty list.
  const TilesContentSettings* GetTilesContentSettings() const override;

  /// Starts the memorise routine of the current stage afresh.
  void RunMemorise();
  /// The override texture of every content of the current stage.
  void SetTileContentOverrideTexture(const eng::Texture* texture);
  void AnimateShowCorrectTiles(const TileContent* calledContent);
  void AnimateHideAndShowNotCorrectTiles(const TileContent* calledContent, std::function<void()> onComplete);
  /// The next stage's tiles and memorising, or, after the last, every colour uncovered and the mode told.
  void TryRunNextTilesForMemorise();
  void OnFinishTrackNextTileContent(const TileContent* calledContent);

  static void DescribeFields(eng::Fields<LevelPerfectMatch>& f);
  /// Refuses a level without stages and a missing stage.
  static void CheckContent(const LevelPerfectMatch& level, eng::ContentCheck& check);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  /// Shuffles this level's points, then spawns the current stage on them. Without stages (refused at load)
  /// it logs and spawns nothing.
  void SpawnTiles() override;

 private:
  bool IsLive() const;
  void OnCountdownPostFinish();
  void StopCall();
  void CoverStage(float from, float to, float duration);
  eng::Routine MemoriseRoutine();

  eng::RoutineHandle memorise;
  std::optional<std::type_index> spawnedTileType;
  Kestrin::SubscriptionSet levelEvents;
};

}  // namespace Zarvik::Game
