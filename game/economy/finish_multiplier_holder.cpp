#include "game/economy/finish_multiplier_holder.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "framework/buttons/base_button.h"
#include "framework/monetization/ombrel_monetization_manager.h"
#include "game/flow/global_events.h"
#include "game/flow/global_game_manager.h"

namespace Zarvik::Game {

void FinishMultiplierHolder::DescribeFields(eng::Fields<FinishMultiplierHolder>& f) {
  f("continueButton", &FinishMultiplierHolder::continueButton);
}

void FinishMultiplierHolder::StartArrowAnimation() {
  isButtonClicked = false;
  GetGameObject()->SetActive(true);
  if (auto* button = continueButton.Get()) {
    button->GetGameObject()->SetActive(true);
    if (!isArmed) {
      button->onClick.push_back([ref = eng::Ref<FinishMultiplierHolder>(this)] {
        if (auto* holder = ref.Get()) holder->Click_Continue();
      });
      isArmed = true;
    }
  }
}

void FinishMultiplierHolder::Click_Continue() {
  if (isButtonClicked) return;
  isButtonClicked = true;
  Global::GlobalEvents::RequestClickSound.Call();
  if (auto* monetization = Kestrin::Monetization::OmbrelMonetizationManager::GetInstance()) {
    monetization->MissRewardOpportunityAfterLevelEnd(Kestrin::Bind<&FinishMultiplierHolder::OnMissedRewardNoticed>(this));
  } else {
    OnMissedRewardNoticed();
  }
}

void FinishMultiplierHolder::OnMissedRewardNoticed() {
  if (auto* manager = Global::GlobalGameManager::GetInstance()) manager->EnterStartLobbyState();
}

}  // namespace Zarvik::Game
