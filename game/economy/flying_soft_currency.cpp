/*
 * Decides when the flying gem is due, shows it and pays for it. The manager hears the lobby screen
 * open and close, compares the current level with the stored level of the last claim, and raises
 * show and hide events that the screen obeys. A tap on the gem leads through a rewarded video back
 * to the manager's ClaimReward, the one place that pays and advances the two stored keys.
 */
#include "game/economy/flying_soft_currency.h"

#include <algorithm>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/key_value_store.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/sdk/publisher_sdk.h"
#include "engine/tween/ease.h"
#include "engine/ui/text.h"
#include "framework/buttons/base_button.h"
#include "framework/events/callback.h"
#include "framework/monetization/ombrel_monetization_manager.h"
#include "framework/persistence/prefs_x.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/flow/ab_version.h"
#include "game/flow/levels_manager.h"
#include "game/flow/lobby_events.h"

namespace Zarvik {

using Kestrin::Monetization::OmbrelMonetizationManager;

void FlyingSoftCurrencyConfig::DescribeFields(eng::Fields<FlyingSoftCurrencyConfig>& f) {
  f("availableFromLevel", &FlyingSoftCurrencyConfig::availableFromLevel)(
      "showEachNLevels", &FlyingSoftCurrencyConfig::showEachNLevels)("rewards", &FlyingSoftCurrencyConfig::rewards);
}

// With rewards 5, 10, 20, index 1 gives 10 and index 7 gives 20. The empty test must come first,
// since the upper bound would otherwise be -1 and the clamp range invalid.
int FlyingSoftCurrencyConfig::CalculateRewardAtIndex(int powerIndex) const {
  if (rewards.empty()) return 0;
  const int last = static_cast<int>(rewards.size()) - 1;
  return rewards[static_cast<std::size_t>(std::clamp(powerIndex, 0, last))];
}

void FlyingSoftCurrencyManager::DescribeFields(eng::Fields<FlyingSoftCurrencyManager>& f) {
  f("config", &FlyingSoftCurrencyManager::config);
}

// Outside the control branch nothing is subscribed, so the lobby never triggers the gem.
void FlyingSoftCurrencyManager::OnCreated() {
  BaseSingleton::OnCreated();
  if (Global::ABVersion::Branch() != Global::ABBranch::control) return;
  listening.Add(Lobby::LobbyEvents::StartLobbyScreenShown, Kestrin::Bind<&FlyingSoftCurrencyManager::TryShow>(this))
      .Add(Lobby::LobbyEvents::StartLobbyScreenHidden, Kestrin::Bind<&FlyingSoftCurrencyManager::TryHide>(this));
}

void FlyingSoftCurrencyManager::OnDestroyed() {
  listening.Clear();
  BaseSingleton::OnDestroyed();
}

// Without a levels manager the player counts as being on level 1.
int FlyingSoftCurrencyManager::CurrentLevel() {
  auto* levels = Game::LevelsManager::GetInstance();
  return levels ? levels->GetLevel() : 1;
}

// With a gap of 3 and a claim at level 5, levels 6 and 7 give differences of 1 and 2 and are
// refused; level 8 gives 3 and is due.
bool FlyingSoftCurrencyManager::IsNeedToBeShown() const {
  if (!config || config->rewards.empty()) return false;
  const int level = CurrentLevel();
  return level >= config->availableFromLevel && level - GetLastShownLevel() >= config->showEachNLevels;
}

void FlyingSoftCurrencyManager::TryShow() {
  if (IsNeedToBeShown()) FlyingSoftCurrencyEvents::RequestFlyingSoftCurrencyShow.Call();
}

// After a claim the gem is normally no longer due, so this stays silent; that is why ClaimReward
// raises the hide event itself.
void FlyingSoftCurrencyManager::TryHide() {
  if (IsNeedToBeShown()) FlyingSoftCurrencyEvents::RequestFlyingSoftCurrencyHide.Call();
}

// The fallback makes the difference in IsNeedToBeShown exactly the gap, so a player who never
// claimed is held back only by availableFromLevel.
int FlyingSoftCurrencyManager::GetLastShownLevel() const {
  const int gap = config ? config->showEachNLevels : 0;
  return eng::Engine::Current()->Store().GetInt(LastShownAtLevel, CurrentLevel() - gap);
}

int FlyingSoftCurrencyManager::GetSavedRewardIndex() const {
  return eng::Engine::Current()->Store().GetInt(RewardIndex, 0);
}

int FlyingSoftCurrencyManager::GetNextReward() const {
  return config ? config->CalculateRewardAtIndex(GetSavedRewardIndex()) : 0;
}

void FlyingSoftCurrencyManager::SaveLastShownLevel() {
  eng::Engine::Current()->Store().SetInt(LastShownAtLevel, CurrentLevel());
}

// The index may grow past the end of the list; CalculateRewardAtIndex clamps it when it is read.
void FlyingSoftCurrencyManager::IncrementRewardIndex() { Kestrin::Utils::PrefsX::Increment(RewardIndex, 0); }

void FlyingSoftCurrencyManager::ClaimReward(eng::Vector3 uiPosition) {
  // A first claim stores the current level, so a repeated grant on that level sees a difference of
  // 0 and stops here, given a gap above 0.
  if (!IsNeedToBeShown()) {
    eng::Log::Warning("A flying-gem reward came while no flying gem was due; nothing is paid", GetGameObject());
    return;
  }
  auto* gems = Game::GemsManager::GetInstance();
  if (!gems) {
    eng::Log::Error("No gems manager to pay the flying gem", GetGameObject());
    return;
  }
  // Read before the index is raised; afterwards it would name the following reward.
  const int amount = GetNextReward();
  {
    // Paid and recorded together: a crash can neither lose the gems nor leave the gem claimable again.
    eng::StoreWriteGroup group(eng::Engine::Current()->Store());
    gems->IncreaseCoinsWithoutNotify(amount);
    SaveLastShownLevel();
    IncrementRewardIndex();
  }
  // Comes after the write group has closed, and only animates: the gems are already in the
  // balance.
  gems->RequestCoinsPickUpAnimationFrom(uiPosition, amount);
  FlyingSoftCurrencyEvents::RequestFlyingSoftCurrencyHide.Call();
}

void FlyingSoftCurrency::DescribeFields(eng::Fields<FlyingSoftCurrency>& f) {
  f("rewardText", &FlyingSoftCurrency::rewardText)("rewardedButton", &FlyingSoftCurrency::rewardedButton)(
      "flySpeed", &FlyingSoftCurrency::flySpeed)("flightPath", &FlyingSoftCurrency::flightPathPoints)(
      "pathDistanceTravelled", &FlyingSoftCurrency::pathDistanceTravelled);
}

void FlyingSoftCurrency::OnCreated() {
  // Points that do not form a path are logged and flightPath stays as default-constructed, while
  // the button still gets its handler below.
  try {
    flightPath = eng::BezierPath(flightPathPoints);
  } catch (const std::invalid_argument& e) {
    eng::Log::Error(std::string("The flying gem's path is not a Bezier path: ") + e.what(), GetGameObject());
  }
  if (auto* button = rewardedButton.Get()) button->onClick.push_back([self = eng::Ref<FlyingSoftCurrency>(this)] {
    if (auto* gem = self.Get()) gem->Click_ClaimReward();
  });
}

void FlyingSoftCurrency::OnFrame() { TravelAlongPath(); }

// The distance only grows; Reverse folds it back at the ends. On a path 100 units long, a distance
// of 130 lies 30 back from the end, at 70. At speed 200, a frame of 0.02 s adds 4 units.
void FlyingSoftCurrency::TravelAlongPath() {
  pathDistanceTravelled += flySpeed * eng::Engine::Current()->GetTime().deltaTime;
  SetPosition(flightPath.PointAtDistance(pathDistanceTravelled, eng::EndOfPathInstruction::Reverse));
}

// The scale drops to zero first, so that a gem shown before grows in again.
void FlyingSoftCurrency::AnimateScaleShow() {
  SetScale(0.0f);
  Sequence({Scale(1.0f, 0.25f).SetEase(eng::Ease::InSine)});
}

// Starts anywhere on the outward leg, so showings do not all begin at the same spot.
void FlyingSoftCurrency::CalculateRandomTravelledDistanceAlongPath() {
  pathDistanceTravelled = eng::Engine::Current()->GetRandom().Range(0.0f, flightPath.Length());
}

// Uses the same GetNextReward as ClaimReward, so the label matches what a claim pays.
void FlyingSoftCurrency::UpdateRewardView() {
  auto* manager = FlyingSoftCurrencyManager::GetInstance();
  if (auto* text = rewardText.Get()) text->SetText("+" + std::to_string(manager ? manager->GetNextReward() : 0));
}

void FlyingSoftCurrency::StartFly() {
  AnimateScaleShow();
  CalculateRandomTravelledDistanceAlongPath();
  UpdateRewardView();
}

// Without a ready video the button only shakes; nothing is stored, so the gem stays claimable.
void FlyingSoftCurrency::Click_ClaimReward() {
  auto* monetization = OmbrelMonetizationManager::GetInstance();
  if (!monetization || !monetization->IsRewardedReady()) {
    if (auto* button = rewardedButton.Get()) button->Shake();
    return;
  }
  monetization->ShowRewarded(OmbrelMonetizationManager::FlyingSoftCurrencyPlacementName,
                             Kestrin::Bind<&FlyingSoftCurrency::OnRewardGranted>(this));
}

void FlyingSoftCurrency::OnRewardGranted(const eng::AdPlacement& placement) {
  // Only this flow's video pays this flow's reward.
  if (placement.placementName != OmbrelMonetizationManager::FlyingSoftCurrencyPlacementName) return;
  // The burst starts from where the gem is when the grant arrives, not from where it was tapped.
  if (auto* manager = FlyingSoftCurrencyManager::GetInstance()) manager->ClaimReward(GetPosition());
}

void FlyingSoftCurrencyScreen::DescribeFields(eng::Fields<FlyingSoftCurrencyScreen>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("flyingSoftCurrency", &FlyingSoftCurrencyScreen::flyingSoftCurrency);
}

void FlyingSoftCurrencyScreen::Subscribe() {
  CanvasElement::Subscribe();
  listening.Add(FlyingSoftCurrencyEvents::RequestFlyingSoftCurrencyShow, Kestrin::Bind<&FlyingSoftCurrencyScreen::Show>(this))
      .Add(FlyingSoftCurrencyEvents::RequestFlyingSoftCurrencyHide, Kestrin::Bind<&FlyingSoftCurrencyScreen::Hide>(this));
}

void FlyingSoftCurrencyScreen::Unsubscribe() {
  listening.Clear();
  CanvasElement::Unsubscribe();
}

// Runs on each showing, which also refreshes the label after a claim has moved the reward index.
void FlyingSoftCurrencyScreen::OnStartShowing() {
  CanvasElement::OnStartShowing();
  if (auto* gem = flyingSoftCurrency.Get()) gem->StartFly();
}

}  // namespace Zarvik
