/*
 * Runs one reward offer as a state machine. StartArrowAnimation opens it; Multiply passes through
 * Celebrating and WaitingForAd to Collecting, while No thanks goes straight to Collecting, and
 * both paths end in RequestReset. Steps that finish later, such as the arrow's pick-up animation
 * and the video's grant, carry the offerId they began with and are dropped when that id or the
 * state has moved on. The widgets come from one of two sets, so FindObjectsForAB must run before
 * the rest has anything to show.
 */
#include "game/economy/finish_multiplier_holder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/key_value_store.h"
#include "engine/core/log.h"
#include "engine/tween/ease.h"
#include "framework/buttons/base_button.h"
#include "framework/monetization/ombrel_monetization_manager.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/economy/multiplier/i_finish_multiplier_arrow.h"
#include "game/economy/multiplier/soft_currency_reward_text.h"
#include "game/flow/ab_version.h"
#include "game/flow/global_events.h"
#include "game/economy/soft_currencies_controller.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/level_reward_manager.h"
#include "game/skins/power_up_progression_skin_manager.h"
#include "game/skins/power_up_skin_events.h"

namespace Zarvik::Game {
namespace {

using Kestrin::Monetization::OmbrelMonetizationManager;
using Zarvik::Global::GlobalEvents;

void MultiplyOnLevelWithoutNotify(ISoftCurrencyManager& manager, int m) { manager.MultiplyCoinsOnLevelWithoutNotify(m); }

// Moves no balance: it only asks the currency's manager for the flying animation, and does nothing
// when that currency has no manager.
void RaisePickUp(InGameCurrencyType type, eng::Vector3 point, int amount) {
  if (auto* manager = SoftCurrenciesController::FindSoftCurrencyManager(type))
    manager->RequestCoinsPickUpAnimationFrom(point, amount);
}

ISoftCurrencyManager* FindManager(InGameCurrencyType type) { return SoftCurrenciesController::FindSoftCurrencyManager(type); }

// A label may be missing from the chosen widget set, so null is skipped here instead of at each
// call.
void Show(SoftCurrencyRewardText* label, int count) {
  if (label) label->SetCoinsCount(count);
}

// Without a label the burst starts from a default vector, so the flow still goes on.
eng::Vector3 PointOf(SoftCurrencyRewardText* label) { return label ? label->GetCoinsAnimationPoint() : eng::Vector3{}; }

}  // namespace

void FinishMultiplierHolder::DescribeFields(eng::Fields<FinishMultiplierHolder>& f) {
  f("multiplierArrow", &FinishMultiplierHolder::multiplierArrow)(
       "rewardText1", &FinishMultiplierHolder::rewardText1)("bricksRewardText1",
                                                            &FinishMultiplierHolder::bricksRewardText1)(
       "buttonMultipliedReward1", &FinishMultiplierHolder::buttonMultipliedReward1)(
       "bricksButtonMultipliedReward1", &FinishMultiplierHolder::bricksButtonMultipliedReward1)(
       "rewardText2", &FinishMultiplierHolder::rewardText2)("bricksRewardText2",
                                                            &FinishMultiplierHolder::bricksRewardText2)(
       "buttonMultipliedReward2", &FinishMultiplierHolder::buttonMultipliedReward2)(
       "bricksButtonMultipliedReward2", &FinishMultiplierHolder::bricksButtonMultipliedReward2)(
       "multiplyButton1", &FinishMultiplierHolder::multiplyButton1)("noThanksButton1",
                                                                    &FinishMultiplierHolder::noThanksButton1)(
       "multiplyButton2", &FinishMultiplierHolder::multiplyButton2)("noThanksButton2",
                                                                    &FinishMultiplierHolder::noThanksButton2);
}

// Every branch other than control counts as meta, so a newly added branch would get set 2 and the
// bricks burst.
bool FinishMultiplierHolder::IsMetaBranch() const { return Global::ABVersion::Branch() != Global::ABBranch::control; }

// Fills the underscore fields that the rest of the class works with. It can run again without
// doubling a press, because the handlers are added in OnCreated.
void FinishMultiplierHolder::FindObjectsForAB() {
  const bool meta = IsMetaBranch();
  _rewardText = meta ? rewardText2 : rewardText1;
  _bricksRewardText = meta ? bricksRewardText2 : bricksRewardText1;
  _buttonMultipliedReward = meta ? buttonMultipliedReward2 : buttonMultipliedReward1;
  _bricksButtonMultipliedReward = meta ? bricksButtonMultipliedReward2 : bricksButtonMultipliedReward1;
  _multiplyButton = meta ? multiplyButton2 : multiplyButton1;
  _noThanksButton = meta ? noThanksButton2 : noThanksButton1;
  // The other branch's widgets stay out of sight (a widget both sets share stays).
  const std::vector<Kestrin::Core::Base*> chosen = {_rewardText.Get(), _bricksRewardText.Get(),
                                                   _buttonMultipliedReward.Get(), _bricksButtonMultipliedReward.Get(),
                                                   _multiplyButton.Get(), _noThanksButton.Get()};
  // Built in the same way as the chosen list but from the opposite set; a widget added to one list
  // belongs in the other too.
  const std::vector<Kestrin::Core::Base*> other =
      meta ? std::vector<Kestrin::Core::Base*>{rewardText1.Get(), bricksRewardText1.Get(), buttonMultipliedReward1.Get(),
                                               bricksButtonMultipliedReward1.Get(), multiplyButton1.Get(),
                                               noThanksButton1.Get()}
           : std::vector<Kestrin::Core::Base*>{rewardText2.Get(), bricksRewardText2.Get(), buttonMultipliedReward2.Get(),
                                               bricksButtonMultipliedReward2.Get(), multiplyButton2.Get(),
                                               noThanksButton2.Get()};
  for (auto* widget : other) {
    // A widget assigned to both sets is found among the chosen ones and stays active. Without this
    // test, a shared button would be hidden in both branches.
    if (widget && std::find(chosen.begin(), chosen.end(), widget) == chosen.end()) {
      widget->GetGameObject()->SetActive(false);
    }
  }
}

// The widget choice comes first because the handlers go only on the chosen buttons. Each handler
// looks the holder up through a reference, so a press that finds no holder does nothing.
void FinishMultiplierHolder::OnCreated() {
  Base::OnCreated();
  FindObjectsForAB();
  eng::Ref<FinishMultiplierHolder> self(this);
  if (auto* button = _multiplyButton.Get()) {
    button->onClick.push_back([self] {
      if (auto* holder = self.Get()) holder->Click_Multiply();
    });
  }
  if (auto* button = _noThanksButton.Get()) {
    button->onClick.push_back([self] {
      if (auto* holder = self.Get()) holder->Click_NoThanks();
    });
  }
}

void FinishMultiplierHolder::OnEnabled() {
  Base::OnEnabled();
  if (auto* arrow = multiplierArrow.Get()) arrow->GetGameObject()->SetActive(true);
}

void FinishMultiplierHolder::OnDisabled() {
  // Base::OnDisabled would kill the delayed steps of a burst already under way, stranding the flow.
  if (auto* arrow = multiplierArrow.Get()) arrow->GetGameObject()->SetActive(false);
}

// Falls back to coins outside the game state. The IsGameState test also guards the TryGetGameState
// result, which is dereferenced straight away.
InGameCurrencyType FinishMultiplierHolder::LevelCurrency() const {
  auto* manager = Global::GlobalGameManager::GetInstance();
  return manager && manager->IsGameState() ? manager->TryGetGameState()->GetCurrencyType() : InGameCurrencyType::coins;
}

ISoftCurrencyManager* FinishMultiplierHolder::LevelManager() const { return FindManager(LevelCurrency()); }

BricksManager* FinishMultiplierHolder::GetBricksManager() const { return BricksManager::GetInstance(); }

int FinishMultiplierHolder::GetTotalCoinsCountOnLevel() const {
  auto* manager = LevelManager();
  return manager ? manager->GetCoinsCountOnLevel() : 0;
}

int FinishMultiplierHolder::GetTotalBricksCountOnLevel() const {
  auto* manager = GetBricksManager();
  return manager ? manager->GetCoinsCountOnLevel() : 0;
}

int FinishMultiplierHolder::BricksForPlace() const {
  auto* rewards = LevelRewardManager::GetInstance();
  return rewards ? rewards->GetBricksForPlace() : 0;
}

// Multiply is usable at once, while No thanks is active but scales in late. AnimateButtonsHide
// deactivates both, so each new offer has to activate them again.
void FinishMultiplierHolder::ShowButtons() {
  if (auto* button = _multiplyButton.Get()) button->GetGameObject()->SetActive(true);
  if (auto* button = _noThanksButton.Get()) {
    button->GetGameObject()->SetActive(true);
    button->AnimateScaleShow(3.1f, 0.3f, eng::Ease::OutBack);
  }
}

// Opens a fresh offer. Raising offerId first cuts off callbacks still held by the previous one,
// and clearing isButtonClicked undoes the lock that collecting left behind.
void FinishMultiplierHolder::StartArrowAnimation() {
  ++offerId;
  state = OfferState::Swinging;
  ShowButtons();
  Show(_rewardText.Get(), GetTotalCoinsCountOnLevel());
  Show(_bricksRewardText.Get(), BricksForPlace());
  isButtonClicked = false;
  if (auto* arrow = multiplierArrow.Get()) arrow->StartArrowAnimation();
  // Ends a tracking loop left from an earlier showing; otherwise two loops would write the same
  // labels each frame.
  StopAllRoutines();
  StartRoutine(TrackRewardFromArrow());
}

// Has no exit of its own and runs until StopAllRoutines. The level's earnings are read once at the
// start, while the multiplier is read again every frame.
eng::Routine FinishMultiplierHolder::TrackRewardFromArrow() {
  const int c = GetTotalCoinsCountOnLevel();
  while (true) {
    const int m = multiplierArrow ? multiplierArrow->GetArrowMultiplier() : 1;
    // The product is taken in 64 bits and then clamped: 50 coins at 3 show 150, while
    // 1,500,000,000 at 2 would be 3,000,000,000 and shows 2,147,483,647.
    Show(_buttonMultipliedReward.Get(), static_cast<int>(std::clamp<std::int64_t>(
                                            std::int64_t{c} * m, std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max())));
    Show(_bricksButtonMultipliedReward.Get(), BricksForPlace() * m);
    co_await eng::NextFrame{};
  }
}

// Stops the arrow as well as the labels, so the multiplier on show and the one read later by
// ProcessMultiply come from a halted arrow.
void FinishMultiplierHolder::StopTrackRewardFromArrow() {
  if (auto* arrow = multiplierArrow.Get()) arrow->StopArrowAnimation();
  StopAllRoutines();
}

// Shared gate for both buttons. Vibration and click sound come before the action, so they also
// play when the action then declines, for example because no video is ready. Setting the lock is
// left to the action.
void FinishMultiplierHolder::ProcessButtonClick(void (FinishMultiplierHolder::*onClick)()) {
  if (isButtonClicked) return;
  GlobalEvents::RequestContiniousRigidVibration.Call();
  GlobalEvents::RequestClickSound.Call();
  (this->*onClick)();
}

void FinishMultiplierHolder::Click_Multiply() { ProcessButtonClick(&FinishMultiplierHolder::DoMultiply); }

void FinishMultiplierHolder::Click_NoThanks() { ProcessButtonClick(&FinishMultiplierHolder::DoNoThanks); }

void FinishMultiplierHolder::DoMultiply() {
  // WaitingForAd is accepted too, so a player whose video ended without a grant can press Multiply
  // again.
  if (state != OfferState::Swinging && state != OfferState::WaitingForAd) return;
  auto* monetization = OmbrelMonetizationManager::GetInstance();
  // Nothing has changed yet at this point: the arrow keeps swinging, the state stays and the
  // buttons stay unlocked, so the player can try again or decline.
  if (!monetization || !monetization->IsRewardedReady()) {
    if (auto* button = _multiplyButton.Get()) button->Shake();
    return;
  }
  StopTrackRewardFromArrow();
  // Locks both buttons while the arrow's animation plays; ShowRewardedVideo unlocks them again.
  isButtonClicked = true;
  state = OfferState::Celebrating;
  const unsigned offer = offerId;
  eng::Ref<FinishMultiplierHolder> self(this);
  // May run well after this method returns, so it checks that the holder is there, that no newer
  // offer has begun and that the state is still Celebrating. Otherwise a stale animation could
  // open a video.
  auto next = [self, offer] {
    auto* holder = self.Get();
    if (!holder || holder->offerId != offer || holder->state != OfferState::Celebrating) return;
    holder->ShowRewardedVideo();
  };
  if (auto* arrow = multiplierArrow.Get()) {
    arrow->AnimateArrowPickUpAnimation(next);
  } else {
    // With no arrow there is no animation to wait for, and the video step has to be started
    // directly.
    next();
  }
}

// The state is set before the video is requested, so a grant is accepted even if it arrives during
// the ShowRewarded call. The buttons are unlocked because a video may end without a grant, and No
// thanks must then still work.
void FinishMultiplierHolder::ShowRewardedVideo() {
  isButtonClicked = false;
  state = OfferState::WaitingForAd;
  auto* monetization = OmbrelMonetizationManager::GetInstance();
  if (!monetization) return;
  const unsigned offer = offerId;
  monetization->ShowRewarded(OmbrelMonetizationManager::FinishMultiplierPlacementName,
                             Kestrin::Monetization::RewardCallback(
                                 this, [this, offer](const eng::AdPlacement&) { OnRewardGranted(offer); }));
}

// For example, a grant carrying offer 4 is dropped once StartArrowAnimation has raised offerId to
// 5. Moving to Collecting before paying makes a second grant for the same offer fail the state
// test.
void FinishMultiplierHolder::OnRewardGranted(unsigned offer) {
  // Only the video this offer waits for pays, and only once: not after No thanks, not once collecting has
  // begun, not a report left over from an earlier win.
  if (offer != offerId || state != OfferState::WaitingForAd) return;
  isButtonClicked = true;
  state = OfferState::Collecting;
  ProcessMultiply();
}

// Pays the difference into the stored balances and raises no change event. With 40 coins and a
// multiplier of 3, the level counter becomes 120 and the balance grows by 80, since the first 40
// were credited when earned.
void FinishMultiplierHolder::ProcessMultiply() {
  const int m = multiplierArrow ? multiplierArrow->GetArrowMultiplier() : 1;
  bricksMultiplier = m;
  auto* level = LevelManager();
  auto* bricks = GetBricksManager();
  // These copies are needed because the managers change their in-memory counters at once, and the
  // store's write group does not cover those.
  const int levelBefore = level ? level->GetCoinsCountOnLevel() : 0;
  const int levelMultiplierBefore = level ? level->GetCoinsMultiplierOnLevel() : 0;
  const int bricksBefore = bricks ? bricks->GetCoinsCountOnLevel() : 0;
  const int bricksMultiplierBefore = bricks ? bricks->GetCoinsMultiplierOnLevel() : 0;
  eng::KeyValueStore& store = eng::Engine::Current()->Store();
  {
    // Both balances move, or neither does.
    eng::StoreWriteGroup group(store);
    if (level) MultiplyOnLevelWithoutNotify(*level, m);
    if (bricks) MultiplyOnLevelWithoutNotify(*bricks, m);
  }
  // Asked only after the inner scope has closed, because the group's outcome is known once it
  // ends.
  if (!store.LastWriteGroupKept()) {
    // Nothing was paid, so the burst must not show a multiplied reward: the level's reward flies as it was.
    eng::Log::Error("FinishMultiplierHolder: the multiplied reward could not be saved; the level's reward stays as it was",
                    this);
    // Puts back the counters only. In the example above, 120 returns to 40, and the burst below
    // then reads 40.
    if (level) level->RestoreCoinsOnLevel(levelBefore, levelMultiplierBefore);
    if (bricks) bricks->RestoreCoinsOnLevel(bricksBefore, bricksMultiplierBefore);
    bricksMultiplier = 1;
  }
  // The burst reads the level counter when this step runs, so it shows the multiplied amount, or
  // the restored one after a failed save.
  DelaySequence(0.15f, [this] {
    AnimateButtonsHide();
    RequestCoinsPickUpAnimation(PointOf(_buttonMultipliedReward.Get()));
    if (IsMetaBranch()) RequestBricksPickUpAnimation(PointOf(_bricksButtonMultipliedReward.Get()));
  });
}

// Leaving WaitingForAd here is what makes a late grant worthless: OnRewardGranted finds Collecting
// and returns. In Idle there is no offer to decline.
void FinishMultiplierHolder::DoNoThanks() {
  if (state == OfferState::Collecting || state == OfferState::Reset || state == OfferState::Idle) return;
  isButtonClicked = true;
  state = OfferState::Collecting;
  ProcessClickNoThanks();
}

// Writes no balance, because the managers credit earnings as they are made; only the animation and
// the move onward remain.
void FinishMultiplierHolder::ProcessClickNoThanks() {
  StopTrackRewardFromArrow();
  // With nothing earned there is nothing to fly, so the burst and its 1.6 s wait are skipped.
  if (GetTotalCoinsCountOnLevel() == 0) {
    RequestReset();
    return;
  }
  // A gems level also goes on without a burst, whatever was earned.
  if (LevelCurrency() == InGameCurrencyType::gems) {
    RequestReset();
    return;
  }
  AnimateButtonsHide();
  RequestCoinsPickUpAnimation(PointOf(_rewardText.Get()));
  if (IsMetaBranch()) RequestBricksPickUpAnimation(PointOf(_bricksRewardText.Get()));
}

// The flow continues on a fixed timer, not on a signal from the burst, so it moves on even if no
// manager answered. After a grant that makes 0.15 + 1.6 = 1.75 s in total.
void FinishMultiplierHolder::RequestCoinsPickUpAnimation(eng::Vector3 point) {
  RaisePickUp(LevelCurrency(), point, GetTotalCoinsCountOnLevel());
  DelaySequence(1.6f, [this] { RequestReset(); });
}

void FinishMultiplierHolder::RequestBricksPickUpAnimation(eng::Vector3 point) { EarndBricks(point); }

void FinishMultiplierHolder::EarndBricks(eng::Vector3 point) {
  RaisePickUp(InGameCurrencyType::bricks, point, GetTotalBricksCountOnLevel());
}

// Deactivation waits 0.3 s, the length of the shrink; done at once, it would cut the animation
// off.
void FinishMultiplierHolder::AnimateButtonsHide() {
  for (auto* button : {_multiplyButton.Get(), _noThanksButton.Get()}) {
    if (button) button->AnimateScaleHide(0, 0.3f, eng::Ease::InBack);
  }
  DelaySequence(0.3f, [this] {
    for (auto* button : {_multiplyButton.Get(), _noThanksButton.Get()}) {
      if (button) button->GetGameObject()->SetActive(false);
    }
  });
}

// The single way out of the offer. The Reset state makes repeated calls harmless until
// StartArrowAnimation opens the next offer.
void FinishMultiplierHolder::RequestReset() {
  if (state == OfferState::Reset) return;
  state = OfferState::Reset;
  auto* progression = PowerUpSkin::PowerUpProgressionSkinManager::GetInstance();
  // While skins remain locked, the progress screen takes over and the lobby is not entered from
  // here.
  if (progression && !progression->IsAllSkinsUnlocked()) {
    PowerUpSkin::PowerUpSkinEvents::RequestProgressionSkinUIShow.Call();
    return;
  }
  auto enterLobby = [] {
    if (auto* manager = Global::GlobalGameManager::GetInstance()) manager->EnterStartLobbyState();
  };
  if (auto* monetization = OmbrelMonetizationManager::GetInstance()) {
    // The lobby step is passed as a callback for the monetization manager to run; without a
    // manager it runs directly.
    monetization->MissRewardOpportunityAfterLevelEnd(Kestrin::SdkCallback<>(this, enterLobby));
  } else {
    enterLobby();
  }
}

}  // namespace Zarvik::Game
