/*
 * Takes the win screen from the success event to its animated entrance. The event goes to the
 * analytics manager first, and the screen shows from that manager's callback, or at once when
 * there is no manager. Showing then has two steps: the start hook fills in the text, clears the
 * background and holder and raises the player's place, and the finish hook tweens the pieces back
 * in. Three other events hide the screen again.
 */
#include "game/flow/screens/success.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/ease.h"
#include "framework/analytics/ombrel_analytics_manager.h"
#include "framework/events/callback.h"
#include "game/economy/finish_multiplier_holder.h"
#include "game/economy/leader_board_manager.h"
#include "game/economy/leaderboard/leaderboard.h"
#include "game/flow/game_events.h"
#include "game/flow/global_game_manager.h"
#include "game/skins/power_up_skin_events.h"

namespace Zarvik::Game::UI {

void Success::DescribeFields(eng::Fields<Success>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("infoText", &Success::infoText)("background", &Success::background)(
      "holder", &Success::holder)("leaderboard", &Success::leaderboard)(
      "finishMultiplierHolder", &Success::finishMultiplierHolder)("backgroundFade", &Success::backgroundFade);
}

void Success::OnCreated() {
  CanvasElement::OnCreated();
  // Has to be read before ResetBackground zeroes the alpha, or the later fade would run from 0 to
  // 0.
  if (background) backgroundFade = background->GetFade();
}

void Success::Subscribe() {
  CanvasElement::Subscribe();
  listening.Add(Zarvik::Game::GameEvents::GameSucceed, Kestrin::Bind<&Success::ShowAfterOmbrelTavix>(this))
      .Add(Zarvik::Game::GameEvents::AfterGenerationPreReset, Kestrin::Bind<&Success::Hide>(this))
      .Add(Zarvik::Game::GameEvents::ExitGameState, Kestrin::Bind<&Success::Hide>(this))
      .Add(Zarvik::PowerUpSkin::PowerUpSkinEvents::ProgressionSkinUIShown, Kestrin::Bind<&Success::Hide>(this));
}

void Success::Unsubscribe() {
  listening.Clear();
  CanvasElement::Unsubscribe();
}

void Success::ShowAfterOmbrelTavix() {
  auto* analytics = Kestrin::Analytics::OmbrelAnalyticsManager::GetInstance();
  if (!analytics) {
    // No road to the SDK means no callback to wait for: the player must still see the outcome.
    eng::Log::Error("Success: no OmbrelAnalyticsManager; the screen shows without the completed notice", this);
    Show();
    return;
  }
  analytics->SendLevelCompletedEvent(Kestrin::Bind<&Success::Show>(this));
}

void Success::ResetBackground() {
  if (background) background->SetFade(0);
}

void Success::ResetHolder() {
  if (holder) holder->SetScale(0);
}

void Success::OnStartShowing() {
  CanvasElement::OnStartShowing();
  if (infoText) {
    auto* manager = Zarvik::Global::GlobalGameManager::GetInstance();
    // The IsGameState test guards the dereference of TryGetGameState; outside a game state the
    // text stays as it was.
    if (manager && manager->IsGameState()) infoText->SetText(manager->TryGetGameState()->GetSuccessScreenUIInfoText());
  }
  ResetBackground();
  ResetHolder();
  if (auto* board = Quennet::LeaderBoardManager::GetInstance()) {
    // The place changes before the leaderboard shows; the board's own animation waits for
    // OnFinishShowing.
    board->IncreasePlayerPlace(eng::Engine::Current()->GetRandom().Range(0.5f, 1.0f), 1);
  }
  if (leaderboard) leaderboard->Show();
  if (finishMultiplierHolder) finishMultiplierHolder->StartArrowAnimation();
}

void Success::OnFinishShowing() {
  CanvasElement::OnFinishShowing();
  if (background) background->Sequence({background->Fade(backgroundFade, 0.3f).SetEase(eng::Ease::InSine)});
  // The delay equals the background's fade time, so the holder starts growing as that fade ends
  // and reaches full size at 0.3 + 0.3 = 0.6 seconds.
  if (holder) holder->Sequence({holder->Delay(0.3f), holder->Scale(1.0f, 0.3f).SetEase(eng::Ease::InSine)});
  if (leaderboard) leaderboard->AnimateInTime(0.65f, {});
}

}  // namespace Zarvik::Game::UI
