#pragma once
// The leaderboard of invented players that the success screen shows. Its places, scores and scrolling come
// with the economy's own work; until then it keeps the calls it is given, so the success screen's road can
// be followed and tested.
#include <functional>
#include <vector>

#include "engine/assets/type_registry.h"
#include "framework/core/base.h"
#include "framework/core/singleton.h"

namespace Quennet {

class LeaderBoardManager : public Kestrin::BaseSingleton<LeaderBoardManager> {
 public:
  ENG_COMPONENT(LeaderBoardManager)

  struct PlaceIncrease {
    float placeDelta = 0;
    int scoreGain = 0;
  };

  /// A won level's climb: `placeDelta` (0 to 1) of the progression range and `scoreGain` points.
  void IncreasePlayerPlace(float placeDelta, int scoreGain) { increases.push_back({placeDelta, scoreGain}); }
  const std::vector<PlaceIncrease>& GetIncreases() const { return increases; }

 private:
  std::vector<PlaceIncrease> increases;
};

/// The success screen's leaderboard view.
class Leaderboard : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(Leaderboard)

  void Show() { ++showCount; }
  /// Runs `onFinished` (may be empty) after `delay` seconds, where the scroll will end (real time on the UI
  /// layer, where the success screen is).
  void AnimateInTime(float delay, std::function<void()> onFinished);

  int GetShowCount() const { return showCount; }
  const std::vector<float>& GetAnimateDelays() const { return animateDelays; }

 private:
  int showCount = 0;
  std::vector<float> animateDelays;
};

}  // namespace Quennet
