#pragma once
// When the flat background scrolls: after the start and every level reset, while the race runs, after a win
// and after a loss, each by its own flag. The threshold point the background recycles its parts at follows
// the player at a fixed offset.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"
#include "framework/core/singleton.h"
#include "framework/events/subscriptions.h"

namespace Zarvik::Game {
class Character;
}  // namespace Zarvik::Game

namespace Tools {

class ReusableMovingBackground2D;

class ReusableMovingBackground2DController : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(ReusableMovingBackground2DController)

  bool moveOnStart = true;
  bool moveOnGame = false;
  bool moveOnGameSuccess = true;
  bool moveOnGameLose = true;
  /// The background on the same object, found at creation.
  eng::Ref<ReusableMovingBackground2D> movingBackground2D;

  void OnAfterGenerationReset();
  void OnGameStarted();
  void OnGameSucceed();
  void OnGameLosed();

  static void DescribeFields(eng::Fields<ReusableMovingBackground2DController>& f);

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  void SetMoving(bool moving);
  Kestrin::SubscriptionSet listening;
};

class ReusableMovingBackground2DThresholdPoint
    : public Kestrin::BaseSingleton<ReusableMovingBackground2DThresholdPoint> {
 public:
  ENG_COMPONENT(ReusableMovingBackground2DThresholdPoint)

  eng::Vector3 playerOffset{};
  /// The player's racer, taken at the first frame.
  eng::Ref<Zarvik::Game::Character> player;

  static void DescribeFields(eng::Fields<ReusableMovingBackground2DThresholdPoint>& f);

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace Tools
