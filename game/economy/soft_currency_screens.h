#pragma once
// The counters of the soft currencies: the stored balance in a box that widens with the number, a pulse
// when the number changes, a count-up to the balance on request, and single icons that fly in from a point
// on the course and write the balance they carry when they land.
#include <cstdint>
#include <string_view>
#include <typeindex>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"
#include "framework/events/event.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace Zarvik::Global::UI {

class ISoftCurrencyScreen : public Kestrin::UI::CanvasElement {
 public:
  /// The box behind the number.
  struct Holder {
    eng::Ref<Kestrin::Core::Base> holder;
    /// The box's width beyond the text's preferred width.
    float extendSize = 0;

    /// Scale 1.2 and back in a quarter second, unless the box is already animating.
    void TryRunScaleAnimation();
    /// Stops the box's animations where they are and sets scale 1.
    void ResetHolder();
    void UpdateHolderSize(float textWidth);
    static void DescribeFields(eng::Fields<Holder>& f);
  };

  /// The id of the count-up's sequences.
  static constexpr std::string_view CoinsUpdateToActualSequenceId = "c.p";

  Holder holder;
  eng::Ref<eng::Text> text;
  /// Where single icons land.
  eng::Ref<eng::Image> coinImage;

  /// The balance this counter shows.
  virtual int GetCoinsCount() const = 0;
  /// The pooled icon type of single pick-ups.
  virtual std::type_index GetInGameCoinImageType() const = 0;

  /// Shown, the box settled, the balance written. A running count-up goes on.
  void OnReset();
  void UpdateCoinsText(int count);
  /// The balance at once with a pulse; during a count-up, the count-up carries on toward the new balance.
  void OnCoinsCountChanged();
  void OnRequestCoinsUpdateToActual(float animationTime);
  /// Counts from the number shown to the balance over `animationTime` seconds; one already running goes on
  /// beside it.
  void RunCoinsUpdateToActualAnimation(float animationTime);
  /// Restarts the running count-ups from the number shown, toward the balance, in the time they had left.
  void ReRunCoinsUpdateToActualAnimation();
  bool IsCoinsUpdateToActualAnimationRunning() const;
  /// One icon flies from the world point `position` into the counter, which then shows `coinsCount`.
  void OnRequestInGameCoinPickUpAnimation(eng::Vector3 position, int coinsCount);

  int GetCoinsCountInText() const { return coinsCountInText; }

  static void DescribeFields(eng::Fields<ISoftCurrencyScreen>& f);

 protected:
  /// The handlers every counter has, with the currency's own count-changed, count-up and single-icon events.
  void SubscribeCommon(Kestrin::Event<>& countChanged, Kestrin::Event<float>& updateToActual,
                       Kestrin::Event<eng::Vector3, int>& inGamePickUp);
  void SubscribeMetaClose();
  void Unsubscribe() override;

  Kestrin::SubscriptionSet listening;

 private:
  int coinsCountInText = 0;
  float lastCoinsUpdateToActualAnimationTime = 0;
  std::int64_t lastCoinsUpdateToActualTime = 0;  // Unix milliseconds, UTC
};

class Coins : public ISoftCurrencyScreen {
 public:
  ENG_COMPONENT(Coins)
  void Subscribe() override;
  int GetCoinsCount() const override;
  /// Coins have no in-game icon: raises Kestrin::NotImplementedException.
  std::type_index GetInGameCoinImageType() const override;
  static void DescribeFields(eng::Fields<Coins>& f);
};

class GemsScreen : public ISoftCurrencyScreen {
 public:
  ENG_COMPONENT(GemsScreen)
  void Subscribe() override;
  int GetCoinsCount() const override;
  std::type_index GetInGameCoinImageType() const override;
  static void DescribeFields(eng::Fields<GemsScreen>& f);
};

class BricksScreen : public ISoftCurrencyScreen {
 public:
  ENG_COMPONENT(BricksScreen)
  /// Outside the meta branch it hides and hears nothing, so it never shows.
  void Subscribe() override;
  int GetCoinsCount() const override;
  std::type_index GetInGameCoinImageType() const override;
  static void DescribeFields(eng::Fields<BricksScreen>& f);
};

}  // namespace Zarvik::Global::UI
