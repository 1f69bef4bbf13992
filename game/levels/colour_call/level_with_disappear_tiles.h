#pragma once
// The levels raced over coloured tiles under the colour call: they hand the call their contents and weights
// when the countdown starts, ask for the first call when it ends, and at the end of every call take the
// ground from under every tile of another colour at once, flash, fade those tiles out, keep them away for
// hideTileTime, bring them back solid and ask for the next call. A win or a loss stops the call; a running
// hide sequence still completes, and its request is refused because the game is over.
//
// Timeline of one hide sequence, from the end of the call (H = hideTileTime):
//   0            colliders off (before the end event returns); every hidden content flashes 0 -> 1
//   0.15         hidden tiles take the one shared transparent material, which fades 1 -> 0
//   0.30 .. +H   invisible
//   0.30 + H     the shared material fades 0 -> 1
//   0.45 + H     hidden tiles back on their contents' materials; the flash fades 1 -> 0
//   0.60 + H     colliders on; the next call is requested
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/type_registry.h"
#include "framework/events/subscriptions.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/tile_content.h"

namespace Zarvik::Game {

class ITile;

/// The hide-and-return sequence above, owned by `owner`, over `hiddenTiles` and the contents they carry;
/// `onReturned` runs as the colliders come back.
void RunHideAndReturnSequence(Kestrin::Core::Base& owner, std::vector<const TileContent*> hiddenContents,
                              const std::vector<ITile*>& hiddenTiles, std::function<void()> onReturned);

class LevelWithDisappearTiles : public ILevelWithTiles {
 public:
  /// Seconds of each flash, fade and pause of the hide sequence.
  static constexpr float kStepTime = 0.15f;

  const TilesContentSettings* tileContentSettings = nullptr;
  const TilesContentSettings* GetTilesContentSettings() const override { return tileContentSettings; }

  /// Runs the hide-and-return sequence for the call of `calledContent`.
  void OnFinishTrackNextTileContent(const TileContent* calledContent);

  static void DescribeFields(eng::Fields<LevelWithDisappearTiles>& f);

 protected:
  void OnCreated() override;
  /// The base, then the call is stopped, then the level leaves the events.
  void OnDestroyed() override;
  virtual void SubscribeOnEvents();
  virtual void UnsubscribeFromEvents();

  void OnGameLosed();
  void OnGameSucceed();
  void OnCountdownStart();
  void OnCountdownPostFinish();

 private:
  bool IsLive() const;

  Kestrin::SubscriptionSet levelEvents;
};

}  // namespace Zarvik::Game
