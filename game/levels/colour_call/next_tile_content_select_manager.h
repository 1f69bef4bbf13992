#pragma once
// The colour call: the heartbeat of the tile modes. On request it picks one of the level's contents,
// announces it, ticks down and announces the end; the level that asked reacts to the end and asks again.
// Everything goes through the colour-call events of GameEvents; bots and boards read the three queries.
//
// It never starts a call by itself, and a request once the game is won or lost starts nothing, so a
// level's last hide-and-return sequence cannot drag a finished game into another call.
#include <memory>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/routine.h"
#include "framework/core/singleton.h"
#include "framework/events/subscriptions.h"
#include "framework/utils/exclusive_random.h"

namespace Zarvik::Game {

class GameSettings;
class TileContent;

class NextTileContentSelectManager : public Kestrin::BaseSingleton<NextTileContentSelectManager> {
 public:
  ENG_COMPONENT(NextTileContentSelectManager)

  /// Chooses the content of the next call.
  class NextContentStrategy {
   public:
    virtual ~NextContentStrategy() = default;
    virtual const TileContent* GetNextTileContent() = 0;
  };
  /// Every content once per pass in random order; a pass never begins with the content that ended the last.
  class ExclusiveRandomNextContentStrategy : public NextContentStrategy {
   public:
    explicit ExclusiveRandomNextContentStrategy(const std::vector<const TileContent*>& contents)
        : exclusiveRandomTilesContent(contents) {}
    const TileContent* GetNextTileContent() override { return exclusiveRandomTilesContent.GetNext(); }
    Kestrin::Utils::ExclusiveRandom<const TileContent*> exclusiveRandomTilesContent;
  };
  /// A bag of content indexes, index i present weight[i] times: each full cycle calls each content as
  /// often as its weight, and a content may be called twice running across a cycle's end.
  class FakeProbabilityNextContentStrategy : public NextContentStrategy {
   public:
    FakeProbabilityNextContentStrategy(std::vector<const TileContent*> contents, const std::vector<int>& weights);
    const TileContent* GetNextTileContent() override;
    /// Whether the weights put any index in the bag.
    bool HasEntries() const { return !randomTileContentIndex.GetOriginalArray().empty(); }
    std::vector<const TileContent*> tilesContent;
    Kestrin::Utils::ExclusiveRandom<int> randomTileContentIndex;
  };
  /// The first content whose running sum of probabilities reaches a uniform draw in [0, 1], the last when
  /// none does. Nothing builds it; it is kept for levels that may want true odds.
  class ProbabilityNextContentStrategy : public NextContentStrategy {
   public:
    ProbabilityNextContentStrategy(std::vector<const TileContent*> contents, std::vector<float> probabilities)
        : tilesContent(std::move(contents)), tilesContentProbabilityPercentageList(std::move(probabilities)) {}
    const TileContent* GetNextTileContent() override;
    std::vector<const TileContent*> tilesContent;
    std::vector<float> tilesContentProbabilityPercentageList;
  };

  /// The content of the running or last call; none before the first call of the scene.
  const TileContent* TryGetNextContent() const { return nextContent; }
  bool IsCountdownRunning() const { return isCountdownRunning; }
  /// preTikDelay + tikDelay x the tick count; only inside a game state (the tick count asks it).
  float GetTotalCountdownTime() const;
  /// What is left of the call's waits, 0 when nothing is; only inside a game state.
  float GetTimeToCountdownFinish() const;
  float GetCountdownPassedTime() const { return countdownPassedTime; }

  /// A new picker from the level's contents and one weight per content: the exclusive bag when every
  /// weight equals the first, else the weighted bag. An empty list of either is refused (the old picker
  /// stays); weights that put nothing in the bag give the exclusive bag. Both logged as errors.
  void SetTilesContent(const std::vector<const TileContent*>& contents, const std::vector<int>& weights);
  /// Stops any call, then, unless the game is won or lost, starts one; its start is raised before this
  /// returns. Without a picker it logs an error and starts nothing.
  void TryStartTrackNextTileWithContent();
  /// Stops any call without announcing its end.
  void StopTrackNextContent();
  /// The picker built from the last accepted list; none before one.
  NextContentStrategy* GetNextContentStrategy() const { return nextContentStrategy.get(); }

  static void DescribeFields(eng::Fields<NextTileContentSelectManager>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  eng::Routine TrackRoutine();
  void ResetCall();
  int TikCount() const;

  float countdownPassedTime = 0;
  bool isCountdownRunning = false;
  const TileContent* nextContent = nullptr;
  const GameSettings* settings = nullptr;
  std::unique_ptr<NextContentStrategy> nextContentStrategy;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game
