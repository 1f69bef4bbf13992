#pragma once
// The level-end reward offer of the success screen. An arrow swings over multiplier blocks and the Multiply
// button shows the level's reward times the block it points at; Multiply shows a rewarded video and, when it
// is granted, multiplies what the level earned and flies it into the counters. No thanks (shown after 3.1 s)
// collects the reward as it is. Either way the flow goes on to the power-up progress or to the lobby.
#include <functional>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"
#include "game/economy/in_game_currency_type.h"

namespace Kestrin::UI {
class BaseButton;
}  // namespace Kestrin::UI

namespace Zarvik::Game {

class IFinishMultiplierArrow;
class ISoftCurrencyManager;
class BricksManager;
class SoftCurrencyRewardText;

class FinishMultiplierHolder : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(FinishMultiplierHolder)

  /// Where the offer is in its life; a grant counts only while it waits for its own video.
  enum class OfferState { Idle, Swinging, Celebrating, WaitingForAd, Collecting, Reset };

  eng::Ref<IFinishMultiplierArrow> multiplierArrow;
  // Set 1: the control branch.
  eng::Ref<SoftCurrencyRewardText> rewardText1;
  eng::Ref<SoftCurrencyRewardText> bricksRewardText1;
  eng::Ref<SoftCurrencyRewardText> buttonMultipliedReward1;
  eng::Ref<SoftCurrencyRewardText> bricksButtonMultipliedReward1;
  // Set 2: the meta branch.
  eng::Ref<SoftCurrencyRewardText> rewardText2;
  eng::Ref<SoftCurrencyRewardText> bricksRewardText2;
  eng::Ref<SoftCurrencyRewardText> buttonMultipliedReward2;
  eng::Ref<SoftCurrencyRewardText> bricksButtonMultipliedReward2;
  eng::Ref<Kestrin::UI::BaseButton> multiplyButton1;
  eng::Ref<Kestrin::UI::BaseButton> noThanksButton1;
  eng::Ref<Kestrin::UI::BaseButton> multiplyButton2;
  eng::Ref<Kestrin::UI::BaseButton> noThanksButton2;

  /// The multiplier last applied.
  int bricksMultiplier = 1;
  /// While true, presses on either button are ignored.
  bool isButtonClicked = false;

  /// Called by the success screen when it starts showing.
  void StartArrowAnimation();
  void Click_Multiply();
  void Click_NoThanks();

  /// Chooses the widget set of the A/B branch without adding the button handlers.
  void FindObjectsForAB();
  void ShowButtons();
  void EnableButtonClick() { isButtonClicked = false; }
  void DisableButtonClick() { isButtonClicked = true; }
  void StopTrackRewardFromArrow();
  /// The level currency's earnings on this level, the bricks' earnings, the bricks manager.
  int GetTotalCoinsCountOnLevel() const;
  int GetTotalBricksCountOnLevel() const;
  BricksManager* GetBricksManager() const;
  void RequestBricksPickUpAnimation(eng::Vector3 point);
  void EarndBricks(eng::Vector3 point);

  OfferState GetOfferState() const { return state; }
  SoftCurrencyRewardText* GetRewardText() const { return _rewardText.Get(); }
  SoftCurrencyRewardText* GetBricksRewardText() const { return _bricksRewardText.Get(); }
  SoftCurrencyRewardText* GetButtonMultipliedReward() const { return _buttonMultipliedReward.Get(); }
  SoftCurrencyRewardText* GetBricksButtonMultipliedReward() const { return _bricksButtonMultipliedReward.Get(); }
  Kestrin::UI::BaseButton* GetMultiplyButton() const { return _multiplyButton.Get(); }
  Kestrin::UI::BaseButton* GetNoThanksButton() const { return _noThanksButton.Get(); }

  static void DescribeFields(eng::Fields<FinishMultiplierHolder>& f);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  /// Hides the arrow but leaves the holder's own delayed steps running (the hide, the reset after a burst).
  void OnDisabled() override;

 private:
  void ProcessButtonClick(void (FinishMultiplierHolder::*onClick)());
  void DoMultiply();
  void DoNoThanks();
  void ShowRewardedVideo();
  void OnRewardGranted(unsigned offer);
  void ProcessMultiply();
  void ProcessClickNoThanks();
  void RequestCoinsPickUpAnimation(eng::Vector3 point);
  void AnimateButtonsHide();
  void RequestReset();
  eng::Routine TrackRewardFromArrow();
  InGameCurrencyType LevelCurrency() const;
  ISoftCurrencyManager* LevelManager() const;
  int BricksForPlace() const;
  bool IsMetaBranch() const;

  eng::Ref<SoftCurrencyRewardText> _rewardText;
  eng::Ref<SoftCurrencyRewardText> _bricksRewardText;
  eng::Ref<SoftCurrencyRewardText> _buttonMultipliedReward;
  eng::Ref<SoftCurrencyRewardText> _bricksButtonMultipliedReward;
  eng::Ref<Kestrin::UI::BaseButton> _multiplyButton;
  eng::Ref<Kestrin::UI::BaseButton> _noThanksButton;
  OfferState state = OfferState::Idle;
  /// Counts offers, so a grant meant for an earlier showing pays nothing in this one.
  unsigned offerId = 0;
};

}  // namespace Zarvik::Game
