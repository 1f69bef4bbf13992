/*
 * Gives lesson screens their slow motion, camera request and hint animations. Showing requests the
 * time scale in this screen's name and turns the first-person camera on; hiding releases the one
 * and turns off the other. The hint helpers run their sequences on the text object, so each begins
 * by killing what that text was still playing.
 */
#include "game/flow/tutorials/trellon_show_tutorial_screen.h"

#include "engine/assets/fields.h"
#include "engine/tween/ease.h"
#include "framework/texts/base_mesh_text.h"
#include "game/flow/global_events.h"
#include "game/flow/time_scale_owner.h"

namespace Quennet::Game::UI {

using Zarvik::Global::TimeScaleOwner;

void TrellonShowTutorialScreen::DescribeFields(eng::Fields<TrellonShowTutorialScreen>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("backgroundFade", &TrellonShowTutorialScreen::backgroundFade)(
      "timeScale", &TrellonShowTutorialScreen::timeScale)("fixedDeltaTime", &TrellonShowTutorialScreen::fixedDeltaTime);
}

void TrellonShowTutorialScreen::OnStartShowing() {
  CanvasElement::OnStartShowing();
  SaveTimeScale();
  SetTimeScale(timeScale);
  Zarvik::Global::GlobalEvents::RequestFirstPersonCameraActivationWithParameters.Call(backgroundFade);
}

void TrellonShowTutorialScreen::OnStartHiding() {
  CanvasElement::OnStartHiding();
  RestoreTimeScale();
  Zarvik::Global::GlobalEvents::RequestFirstPersonCameraDeactivation.Call();
}

void TrellonShowTutorialScreen::OnDestroyed() {
  // Also runs for a screen that was hidden first, so Release() can be called twice for one
  // showing.
  RestoreTimeScale();
  CanvasElement::OnDestroyed();
}

// The base step, not the engine's current one: under another lesson's slow motion that is already scaled.
void TrellonShowTutorialScreen::SaveTimeScale() { fixedDeltaTime = TimeScaleOwner::BaseFixedDeltaTime(); }

void TrellonShowTutorialScreen::SetTimeScale(float scale) { TimeScaleOwner::RequestSlowMotion(this, scale); }

// Withdraws the request under the same `this` that made it, instead of writing a scale back.
void TrellonShowTutorialScreen::RestoreTimeScale() { TimeScaleOwner::Release(this); }

void TrellonShowTutorialScreen::ShowTutorialText(Kestrin::UI::BaseMeshText* infoText, const std::string& text,
                                                 float animationTime, float delayAfterAnimation,
                                                 std::function<void()> onFinish) {
  // With no text nothing is scheduled, so onFinish does not run either.
  if (!infoText) return;
  // A fade-out left by HideTutorialText() would otherwise work against the new fade-in.
  infoText->KillSequences(false);
  infoText->SetText(std::string());
  infoText->SetFade(0);
  // Two sequences run side by side: this one fades and times the end, the next one types. For an
  // animationTime of 1 and a delay of 2, typing starts at showTime and onFinish runs at showTime +
  // 3.
  infoText->Sequence({infoText->TweenFade(1, showTime), infoText->Delay(animationTime + delayAfterAnimation),
                      infoText->OnFinish([onFinish = std::move(onFinish)] {
                        // The default argument is an empty std::function, and calling one throws.
                        if (onFinish) onFinish();
                      })});
  const eng::Ref<Kestrin::UI::BaseMeshText> target(infoText);
  // `text` is captured by copy, since the caller's string may be gone when typing starts.
  infoText->Sequence({infoText->Delay(showTime), infoText->OnFinish([target, text, animationTime] {
                        if (!target) return;
                        target->SetText(text);
                        target->SequenceTextCharactersShow(animationTime);
                      })});
}

void TrellonShowTutorialScreen::HideTutorialText(Kestrin::UI::BaseMeshText* infoText) {
  if (!infoText) return;
  // Drops typing that has not begun and a pending onFinish too. The words stay in the text; only
  // its fade changes.
  infoText->KillSequences(false);
  infoText->Sequence({infoText->TweenFade(0, hideTime).SetEase(eng::Ease::InSine)});
}

void TrellonShowTutorialScreen::InstantHideTutorialText(Kestrin::UI::BaseMeshText* infoText) {
  if (!infoText) return;
  infoText->KillSequences(false);
  // The fade is left as it was, because ShowTutorialText() sets it to 0 itself.
  infoText->SetText(std::string());
}

}  // namespace Quennet::Game::UI
