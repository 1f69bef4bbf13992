/*
 * A lobby entry runs TryToShow, which puts the current level to ShouldInvite and shows the screen
 * if it agrees. The buttons get their handlers at creation: one opens the meta, the other just
 * hides the screen, so the invitation can come back on a later lobby entry.
 */
#include "game/flow/lobby_extras/meta_tutorial_screen.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "framework/events/callback.h"
#include "game/flow/ab_version.h"
#include "game/flow/levels_manager.h"
#include "game/flow/lobby_events.h"
#include "meta/meta_manager.h"
#include "meta/orlesk_sdk.h"

namespace Zarvik {

bool MetaTutorialScreen::Tutorial() { return MetaManager::Tutorial(); }

bool MetaTutorialScreen::ShouldInvite(int level) {
  // Levels 1 and 3 fail on parity, and 0 is even but fails the lower bound, so 2 is the first
  // level that can pass.
  return level % 2 == 0 && level >= 2 && Global::ABVersion::Branch() == Global::ABBranch::metaBranch && Tutorial();
}

void MetaTutorialScreen::OnCreated() {
  CanvasElement::OnCreated();
  // The handlers are kept by the buttons, so they check this Ref and do nothing once the screen is
  // gone.
  const eng::Ref<MetaTutorialScreen> self(this);
  if (auto* b = openMetaButton.Get())
    b->onClick.push_back([self] {
      if (auto* s = self.Get()) s->Click_OpenMeta();
    });
  if (auto* b = laterButton.Get())
    b->onClick.push_back([self] {
      if (auto* s = self.Get()) s->Click_Later();
    });
}

void MetaTutorialScreen::Subscribe() {
  CanvasElement::Subscribe();
  listening_.Add(Lobby::LobbyEvents::EnterLobbyStartState, Kestrin::Bind<&MetaTutorialScreen::TryToShow>(this));
}

void MetaTutorialScreen::TryToShow() {
  auto* levels = Game::LevelsManager::GetInstance();
  if (!levels) return;
  if (ShouldInvite(levels->GetLevel())) Show();
}

void MetaTutorialScreen::Click_OpenMeta() {
  GetGameObject()->SetActive(false);
  Hide();
  Orlesk::Meta::OrleskSDK::Api.OpenMeta();
}

void MetaTutorialScreen::Click_Later() { Hide(); }

void MetaTutorialScreen::DescribeFields(eng::Fields<MetaTutorialScreen>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("openMetaButton", &MetaTutorialScreen::openMetaButton)(
      "laterButton", &MetaTutorialScreen::laterButton);
}

}  // namespace Zarvik
