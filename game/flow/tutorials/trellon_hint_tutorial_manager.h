#pragma once
// The shape the fuel-race hint managers share: after "Go!" has gone, one of the mode's levels asks for its
// hint once. `Derived` names its flag (Key), its level of the mode (LevelOfMode) and its request (Request()).
#include "framework/core/singleton.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "framework/events/subscriptions.h"
#include "game/flow/tutorials/i_tutorial_manager.h"
#include "game/flow/tutorials/tutorial_conditions.h"

namespace Quennet::Game {

template <class Derived>
class TrellonHintTutorialManager : public Kestrin::BaseSingleton<Derived>, public ITutorialManager {
 public:
  bool IsTutorialShown() override { return TutorialConditions::IsFlagSet(Derived::Key); }
  void OnTutorialShown() override { TutorialConditions::SetFlag(Derived::Key); }
  /// Its flag is not stored, the game plays the fuel race, and this is the hint's level of the mode.
  bool IsNeedTutorial() {
    return !IsTutorialShown() && TutorialConditions::IsInTrellonMode() &&
           TutorialConditions::LevelOfMode() == Derived::LevelOfMode;
  }
  /// Asks for the hint whatever the conditions.
  void StartTutorial() { Derived::Request().Call(); }

 protected:
  void OnCreated() override {
    Kestrin::BaseSingleton<Derived>::OnCreated();
    listening.Add(Kestrin::Events::CountdownUI_Hidden,
                  Kestrin::Bind<&TrellonHintTutorialManager::OnCountdownPostFinish>(this));
  }
  void OnCountdownPostFinish() {
    if (IsNeedTutorial()) Derived::Request().Call();
  }

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Quennet::Game
