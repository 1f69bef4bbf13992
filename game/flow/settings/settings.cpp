/*
 * Runs the lobby's folding column of buttons and a separate modal pop-up. The column keeps two
 * subscription sets: one for entering and leaving the lobby's start state, and one for the stores
 * and quests, filled when the column shows on lobby entry and emptied on exit. Fold and Unfold
 * only choose targets and hand them to Animate, which moves the holder, gear and buttons together.
 * The pop-up opens on a global request, reports its showing and hiding through global events, and
 * closes on its button or a level reset.
 */
#include "game/flow/settings/settings.h"

#include <cstddef>

#include "engine/assets/fields.h"
#include "engine/assets/operations.h"
#include "engine/platform/sdk/publisher_sdk.h"
#include "engine/tween/ease.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/lobby_events.h"
#include "game/skins/power_up_skin_events.h"

namespace Zarvik::Global::UI {

using Kestrin::Bind;

void Settings::Subscribe() {
  CanvasElement::Subscribe();
  lobbyListening_.Add(Lobby::LobbyEvents::EnterLobbyStartState, Bind<&Settings::TryShowAndSubscribe>(this))
      .Add(Lobby::LobbyEvents::ExitLobbyStartState, Bind<&Settings::HideAndUnsubscribe>(this));
}

void Settings::TryShowAndSubscribe() {
  // A column on its way out is not shown: a lobby entry during its hide must bring it back and listening,
  // or it stays hidden and deaf for the whole visit.
  if (IsShown() && !IsHiding()) return;
  Show();
  // The quests switch the column off without leaving the lobby, so handlers may still be held here.
  overlaysListening_.Clear();
  // Each handler must be held once: with a second copy, one store closing would call Show twice.
  overlaysListening_.Add(GlobalEvents::GlobalSkinStoreShown, Bind<&Settings::OnHide>(this))
      .Add(GlobalEvents::GlobalSkinStoreHidden, Bind<&Settings::OnShow>(this))
      .Add(PowerUpSkin::PowerUpSkinEvents::SkinStoreShown, Bind<&Settings::OnHide>(this))
      .Add(PowerUpSkin::PowerUpSkinEvents::SkinStoreHidden, Bind<&Settings::OnShow>(this))
      .Add(GlobalEvents::GlobalQuestsShown, Bind<&Settings::OnInstantHide>(this))
      .Add(GlobalEvents::GlobalQuestsHidden, Bind<&Settings::OnInstantShow>(this));
}

void Settings::HideAndUnsubscribe() {
  Hide();
  // With these handlers gone, a store or quest screen that closes after the lobby is left can't
  // bring the column back.
  overlaysListening_.Clear();
}

void Settings::OnStartShowing() {
  CanvasElement::OnStartShowing();
  // The flag and the visuals are reset together. The next click reads isFolded, so a column closed
  // while unfolded would otherwise answer its first click by folding.
  isFolded = true;
  if (holder) holder->SetRectHeight(holderFoldHeight);
  if (settingsButton) settingsButton->SetRotationZ(0);
  for (auto& button : buttons)
    if (button) button->SetScale(0.0f);
}

void Settings::Unfold() {
  isFolded = false;
  Animate(holderUnfoldHeight, 180, 1.0f, eng::Ease::OutBack, false);
}

void Settings::Fold() {
  isFolded = true;
  Animate(holderFoldHeight, 0, 0.0f, eng::Ease::InBack, true);
}

void Settings::Animate(float holderHeight, float gearZ, float buttonScale, eng::Ease buttonEase, bool lastFirst) {
  if (holder) {
    // A quick second click starts the opposite motion, and without this both tweens would drive
    // the same height.
    holder->KillSequences(false);
    holder->Sequence({holder->DoRectHeight(holderHeight, FoldTime).SetEase(eng::Ease::InSine)});
  }
  if (settingsButton) {
    settingsButton->KillSequences(false);
    settingsButton->Sequence({settingsButton->RotateZ(gearZ, FoldTime).SetEase(eng::Ease::InSine)});
  }
  // Each button gets an equal slice of FoldTime, so the whole cascade lasts FoldTime whatever the count.
  const std::size_t n = buttons.size();
  // Five buttons give 0.15 / 5 = 0.03 seconds each; the zero case avoids dividing by the count of
  // an empty column.
  const float step = n == 0 ? 0.0f : FoldTime / static_cast<float>(n);
  for (std::size_t i = 0; i < n; ++i) {
    Kestrin::Core::Base* b = buttons[i].Get();
    // An empty entry still uses up its slot, so the cascade pauses there for one step.
    if (!b) continue;
    // When four buttons fold, index 3 gets slot 0 and starts at once, while index 0 gets slot 3
    // and waits three steps.
    const std::size_t slot = lastFirst ? n - 1 - i : i;
    b->KillSequences(false);
    b->Sequence({b->Delay(step * static_cast<float>(slot)), b->Scale(buttonScale, step).SetEase(buttonEase)});
  }
}

void Settings::Click_OpenSettings() {
  // isFolded changes when a motion starts, not when it ends, so a click halfway through turns the
  // column round.
  if (isFolded) Unfold();
  else Fold();
  GlobalEvents::RequestRigidVibration.Call();
  GlobalEvents::RequestClickSound.Call();
}

void Settings::Click_OpenPrivacy() {
  // With no current SDK the click does nothing.
  if (auto* sdk = eng::PublisherSdk::Current()) sdk->OpenPrivacyPage();
}

void SettingsPopUp::OnCreated() {
  CanvasElement::OnCreated();
  // Taken before AnimateBackground sets the alpha to 0, since this value is the target of its
  // fade.
  if (background) backgroundFade = background->GetFade();
}

void SettingsPopUp::Subscribe() {
  CanvasElement::Subscribe();
  listening_.Add(GlobalEvents::RequestSettingsPopUp, Bind<&SettingsPopUp::OnShow>(this))
      .Add(Game::GameEvents::AfterGenerationReset, Bind<&SettingsPopUp::OnHide>(this));
}

void SettingsPopUp::Unsubscribe() {
  CanvasElement::Unsubscribe();
  listening_.Clear();
}

void SettingsPopUp::OnStartShowing() {
  CanvasElement::OnStartShowing();
  AnimateBackground();
  AnimatePopUp();
  // Sent at the start of the motion, so listeners hear it while the body is still growing.
  GlobalEvents::SettingsPopUpShown.Call();
}

void SettingsPopUp::OnStartHiding() {
  CanvasElement::OnStartHiding();
  // Sent from the hook rather than from Click_Close, so that hiding on a level reset is reported
  // too.
  GlobalEvents::SettingsPopUpHidden.Call();
}

void SettingsPopUp::AnimateBackground() {
  if (!background) return;
  background->SetFade(0);
  background->Sequence({background->Fade(backgroundFade, BackgroundFadeTime).SetEase(eng::Ease::InSine)});
}

void SettingsPopUp::AnimatePopUp() {
  if (!holder) return;
  holder->SetScale(0.0f);
  holder->Sequence({holder->Scale(1.0f, PopUpTime).SetEase(eng::Ease::OutBack)});
}

void SettingsPopUp::Click_Close() {
  Hide();
  GlobalEvents::RequestRigidVibration.Call();
  GlobalEvents::RequestClickSound.Call();
}

void Settings::DescribeFields(eng::Fields<Settings>& f) {
  // isFolded isn't listed, as OnStartShowing sets it on each show.
  f.Inherit<Kestrin::UI::CanvasElement>()("settingsButton", &Settings::settingsButton)("holder", &Settings::holder)(
      "holderFoldHeight", &Settings::holderFoldHeight)("holderUnfoldHeight", &Settings::holderUnfoldHeight)(
      "buttons", &Settings::buttons);
}

void Settings::DescribeOperations(eng::Operations<Settings>& o) {
  o("Click_OpenSettings", &Settings::Click_OpenSettings)("Click_OpenPrivacy", &Settings::Click_OpenPrivacy);
}

void SettingsPopUp::DescribeFields(eng::Fields<SettingsPopUp>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("background", &SettingsPopUp::background)("holder", &SettingsPopUp::holder);
}

void SettingsPopUp::DescribeOperations(eng::Operations<SettingsPopUp>& o) { o("Click_Close", &SettingsPopUp::Click_Close); }

}  // namespace Zarvik::Global::UI
