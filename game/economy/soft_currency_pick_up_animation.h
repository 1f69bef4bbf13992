#pragma once
// The bursts: a handful of currency icons thrown out of a point, gathered into the counter, and then the
// counter asked to count up to the new balance. Also the pooled single icons of course pick-ups.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"
#include "framework/events/event.h"
#include "framework/events/subscriptions.h"
#include "framework/pools/poolable_element.h"
#include "framework/ui/canvas_element.h"

namespace eng {
class Transform;
}

namespace Zarvik::Game {

/// One flying gem of a course pick-up, lent by its pool.
class InGameGemImage : public Kestrin::PoolableElement {
 public:
  ENG_COMPONENT(InGameGemImage)
};

/// One flying brick of a course pick-up, lent by its pool.
class InGameBrickImage : public Kestrin::PoolableElement {
 public:
  ENG_COMPONENT(InGameBrickImage)
};

}  // namespace Zarvik::Game

namespace Zarvik::Global::UI {

class ISoftCurrencyPickUpAnimationScreen : public Kestrin::UI::CanvasElement {
 public:
  /// Seconds of the flight into the target.
  static constexpr float coinsMoveToTime = 0.6f;
  /// Half-width of the spread square, in canvas units before the canvas's scale.
  static constexpr float coinsDeviation = 220;
  static constexpr eng::Vector2 coinsDeviationTime{0.4f, 0.5f};
  static constexpr eng::Vector2 coinsDelay{0.1f, 0.3f};
  /// When the counter is asked to count up, and when the screen hides, after a burst starts.
  static constexpr float updateRequestDelay = 0.9f;
  static constexpr float hideDelay = 1.5f;

  /// The point the icons leave from.
  eng::Ref<Kestrin::Core::Base> coinHolder;
  /// The icons; their number is the largest burst.
  std::vector<eng::Ref<Kestrin::Core::Base>> coins;
  /// The default target, normally the counter's icon.
  eng::Ref<eng::Transform> coinsMoveTo;

  void OnRequestCoinsPickUpAnimationFrom(eng::Vector3 from, int amount);
  void OnRequestCoinsPickUpAnimationFromTo(eng::Vector3 from, eng::Vector3 to, int amount);
  /// A burst of `coinsCount` icons (every icon for -1; otherwise clamped to [0, icons]) from `from` to `to`.
  /// A burst still running is dropped with its pending steps.
  void AnimateMoveFromTo(eng::Vector3 from, eng::Vector3 to, int coinsCount);
  /// Asks the matching counter to count up.
  virtual void OnRequestCoinsUpdateToActual() = 0;

  eng::Vector3 GetCoinsMoveToPosition() const { return coinsMoveToPosition; }

  static void DescribeFields(eng::Fields<ISoftCurrencyPickUpAnimationScreen>& f);

 protected:
  void SubscribeBursts(Kestrin::Event<eng::Vector3, int>& from, Kestrin::Event<eng::Vector3, eng::Vector3, int>& fromTo);
  void Unsubscribe() override;

 private:
  /// Every icon at the start point, scale 0, its own animations stopped.
  void ResetCoins();
  void AnimateCoins(int count);
  void HideInTime(float delay);

  eng::Vector3 coinsMoveToPosition{};
  Kestrin::SubscriptionSet listening;
};

class CoinsPickUpAnimation : public ISoftCurrencyPickUpAnimationScreen {
 public:
  ENG_COMPONENT(CoinsPickUpAnimation)
  void Subscribe() override;
  void OnRequestCoinsUpdateToActual() override;
  static void DescribeFields(eng::Fields<CoinsPickUpAnimation>& f);
};

class GemsPickUpAnimationScreen : public ISoftCurrencyPickUpAnimationScreen {
 public:
  ENG_COMPONENT(GemsPickUpAnimationScreen)
  void Subscribe() override;
  void OnRequestCoinsUpdateToActual() override;
  static void DescribeFields(eng::Fields<GemsPickUpAnimationScreen>& f);
};

class BricksPickUpAnimation : public ISoftCurrencyPickUpAnimationScreen {
 public:
  ENG_COMPONENT(BricksPickUpAnimation)
  void Subscribe() override;
  void OnRequestCoinsUpdateToActual() override;
  static void DescribeFields(eng::Fields<BricksPickUpAnimation>& f);
};

}  // namespace Zarvik::Global::UI
