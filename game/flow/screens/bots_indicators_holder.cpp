/*
 * The end of the countdown shows the screen, and a loss, a win, a reset or leaving the game state
 * hides it. Arrows and bots are paired by their position in the two lists, anew at each start of
 * showing, and the pairs then stay as they are.
 */
#include "game/flow/screens/bots_indicators_holder.h"

#include "engine/assets/fields.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/game_events.h"
#include "game/flow/screens/off_screen_target_indicator.h"
#include "game/racers/bots_managers.h"

namespace Zarvik::Game::UI {

void BotsIndicatorsHolder::DescribeFields(eng::Fields<BotsIndicatorsHolder>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("indicators", &BotsIndicatorsHolder::indicators);
}

void BotsIndicatorsHolder::Subscribe() {
  CanvasElement::Subscribe();
  listening.Add(Kestrin::Events::CountdownPostFinish, Kestrin::Bind<&BotsIndicatorsHolder::Show>(this))
      .Add(Zarvik::Game::GameEvents::GameLosed, Kestrin::Bind<&BotsIndicatorsHolder::Hide>(this))
      .Add(Zarvik::Game::GameEvents::GameSucceed, Kestrin::Bind<&BotsIndicatorsHolder::Hide>(this))
      .Add(Zarvik::Game::GameEvents::AfterGenerationPreReset, Kestrin::Bind<&BotsIndicatorsHolder::Hide>(this))
      .Add(Zarvik::Game::GameEvents::ExitGameState, Kestrin::Bind<&BotsIndicatorsHolder::Hide>(this));
}

void BotsIndicatorsHolder::Unsubscribe() {
  listening.Clear();
  CanvasElement::Unsubscribe();
}

void BotsIndicatorsHolder::OnStartShowing() {
  CanvasElement::OnStartShowing();
  std::vector<Zarvik::Game::Character*> bots;
  // Without a manager the list stays empty, and the loop switches all the arrows off.
  if (auto* managers = Zarvik::Game::BotsManagers::GetInstance()) bots = managers->GetActiveBots();
  for (std::size_t i = 0; i < indicators.size(); ++i) {
    Zarvik::Game::OffScreenTargetIndicator* arrow = indicators[i].Get();
    if (!arrow) continue;
    // With five arrows and three bots, arrows 0 to 2 get targets and 3 and 4 go off. A null slot
    // still uses up its index, so the bot at that place gets no arrow.
    if (i < bots.size()) {
      arrow->SetTarget(bots[i]);
      arrow->Activate();
    } else {
      arrow->Deactivate();
    }
  }
}

}  // namespace Zarvik::Game::UI
