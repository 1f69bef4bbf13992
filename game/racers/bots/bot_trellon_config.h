#pragma once
// The fuel-race bots' decisions: ordered probability lists for which fuel to go for, how long to wait before
// going, when to cross to the next island and at which colour-call tick to stand on the called colour; and a
// bot's three sets of them, for behind, level with and ahead of the player.
//
// Every list is read first-win: in list order, one fresh draw r in [0, 1] per entry looked at, and the first
// entry whose probability is at least r wins. Entries a filter (fuel, tick) leaves out take no draw, so
// adding a filtered-out entry never changes what the others draw.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"
#include "engine/math/vector.h"

namespace eng {
class ContentCheck;
}  // namespace eng

namespace Zarvik::Game {

/// A uniform float in [min, max], both ends included. The lists draw through one so a test can script the
/// draws; the default is the engine's generator.
using TrellonDraw = std::function<float(float min, float max)>;

class BotTrellonConfig : public eng::Asset {
 public:
  /// The engine's generator.
  static const TrellonDraw& EngineDraw();

  struct ProbabilityToMoveToNearestFuel {
    struct Probability {
      std::string name;
      float probability = 0;
      /// 0 the nearest fuel of the zone, 1 the second nearest, ...
      int closestFuelIndex = 0;
      static void DescribeFields(eng::Fields<Probability>& f);
    };
    int defaultClosestFuelIndex = 0;
    std::vector<Probability> probabilities;
    int GetMoveToClosestFuelIndex(const TrellonDraw& draw = EngineDraw()) const;
    static void DescribeFields(eng::Fields<ProbabilityToMoveToNearestFuel>& f);
  };
  struct ProbabilityToDelayBeforeFuelPickUp {
    struct Probability {
      std::string name;
      float probability = 0;
      /// Least and greatest seconds.
      eng::Vector2 delay{0, 0};
      static void DescribeFields(eng::Fields<Probability>& f);
    };
    float defaultDelay = 0;
    std::vector<Probability> probabilities;
    /// A winner's delay is drawn in its range (one more draw); the default is not drawn.
    float GetDelay(const TrellonDraw& draw = EngineDraw()) const;
    static void DescribeFields(eng::Fields<ProbabilityToDelayBeforeFuelPickUp>& f);
  };
  struct ProbabilityToMoveForward {
    struct Probability {
      std::string name;
      float probability = 0;
      /// Seconds of fuel the bot needs for this entry to be looked at.
      float minJetpackDuration = 0;
      static void DescribeFields(eng::Fields<Probability>& f);
    };
    std::vector<Probability> probabilities;
    bool CanMoveForward(float jetpackAvailableDuration, const TrellonDraw& draw = EngineDraw()) const;
    static void DescribeFields(eng::Fields<ProbabilityToMoveForward>& f);
  };
  struct ProbabilityWaitForCountdown {
    struct Probability {
      std::string name;
      float probability = 0;
      /// The colour-call tick (counting down to 1) at which this entry is looked at.
      int countdownTik = 0;
      static void DescribeFields(eng::Fields<Probability>& f);
    };
    std::vector<Probability> probabilities;
    bool IsHaveToWaitForCountdown(int tik, const TrellonDraw& draw = EngineDraw()) const;
    static void DescribeFields(eng::Fields<ProbabilityWaitForCountdown>& f);
  };

  /// Factor on the fuel of every pickup the bot takes; below 1 the bonus takes fuel away again.
  float pickUpFuelMultiplier = 1;
  /// Horizontal distance at which a path corner counts as reached.
  float stopOffsetToTargetPoint = 0.3f;
  ProbabilityToMoveToNearestFuel probabilityToMoveToNearestFuel;
  ProbabilityToDelayBeforeFuelPickUp delayBeforeFuelPickUp;
  ProbabilityToMoveForward probabilityToMoveForward;
  ProbabilityWaitForCountdown probabilityWaitForCountdown;

  int GetMoveToClosestFuelIndex(const TrellonDraw& draw = EngineDraw()) const {
    return probabilityToMoveToNearestFuel.GetMoveToClosestFuelIndex(draw);
  }
  float GetDelayBeforeFuelPickUp(const TrellonDraw& draw = EngineDraw()) const { return delayBeforeFuelPickUp.GetDelay(draw); }
  bool CanMoveToNextStage(float jetpackAvailableDuration, const TrellonDraw& draw = EngineDraw()) const {
    return probabilityToMoveForward.CanMoveForward(jetpackAvailableDuration, draw);
  }
  bool IsNeedToWaitForCountdown(int tik, const TrellonDraw& draw = EngineDraw()) const {
    return probabilityWaitForCountdown.IsHaveToWaitForCountdown(tik, draw);
  }

  /// Labels every entry with its values, as the editor did on every edit.
  void OnEditorValidate();

  static void DescribeFields(eng::Fields<BotTrellonConfig>& f);
  /// Labels the entries, then refuses what the editor would have clamped: a negative fuel index, a delay
  /// range with a negative end or a start outside [0, end], a minimum fuel outside [0, the fuel race's
  /// maxJetpackDuration] and a tick outside [0, 10000].
  static void CheckContent(BotTrellonConfig& config, eng::ContentCheck& check);
};

/// A fuel-race bot's configurations by where it stands against the player, counted in checkpoints passed.
class BotTrellonAdaptiveConfig : public eng::Asset {
 public:
  const BotTrellonConfig* botBeforePlayer = nullptr;
  const BotTrellonConfig* botWithPlayer = nullptr;
  const BotTrellonConfig* botAfterPlayer = nullptr;

  /// botBeforePlayer while the bot has passed fewer checkpoints than the player, botWithPlayer at as many,
  /// botAfterPlayer at more. A missing one (settings made in code) reads as a default configuration, logged.
  const BotTrellonConfig& GetConfig(int botZoneIndex, int playerZoneIndex) const;

  static void DescribeFields(eng::Fields<BotTrellonAdaptiveConfig>& f);
  /// Refuses a configuration left empty.
  static void CheckContent(BotTrellonAdaptiveConfig& config, eng::ContentCheck& check);
};

}  // namespace Zarvik::Game
