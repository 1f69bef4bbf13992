/*
 * Plays a lesson of two viewpoints with a hint at each, as one timed sequence started when the
 * screen begins to show. The sequence switches the camera points and calls the base class to type
 * and fade the hints, then hides the screen itself. Events raised at the start of showing and the
 * end of hiding let others follow the lesson.
 */
#include "game/flow/tutorials/trellon_show_move_forward_tutorial_screen.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "framework/texts/base_mesh_text.h"

namespace Quennet::Game::UI {

using Self = TrellonShowMoveForwardTutorialScreen;

void TrellonShowMoveForwardTutorialScreen::DescribeFields(eng::Fields<Self>& f) {
  f.Inherit<TrellonShowTutorialScreen>()("characterJetpackCameraPoint", &Self::characterJetpackCameraPoint)(
      "moveForwardCameraPoint", &Self::moveForwardCameraPoint)("enoughFuelText", &Self::enoughFuelText)(
      "moveForwardFuelText", &Self::moveForwardFuelText)("enoughFuelInfoText", &Self::enoughFuelInfoText)(
      "moveForwardInfoText", &Self::moveForwardInfoText)("showJetpackCameraDuration", &Self::showJetpackCameraDuration)(
      "showJetpackTutorialTextDuration", &Self::showJetpackTutorialTextDuration)(
      "delayAfterJetpackTutorialText", &Self::delayAfterJetpackTutorialText)(
      "showMoveForwardCameraDuration", &Self::showMoveForwardCameraDuration)(
      "showMoveForwardTextDuration", &Self::showMoveForwardTextDuration)(
      "delayAfterMoveForwardTutorialText", &Self::delayAfterMoveForwardTutorialText)(
      "moveBackCameraDuration", &Self::moveBackCameraDuration);
}

void TrellonShowMoveForwardTutorialScreen::Subscribe() {
  TrellonShowTutorialScreen::Subscribe();
  listening.Add(Kestrin::Events::RequestShowTrellonMoveForwardTutorial, Kestrin::Bind<&Self::Show>(this));
}

void TrellonShowMoveForwardTutorialScreen::Unsubscribe() {
  // Undoes Subscribe() in reverse order: the screen's own subscription goes first, then those of
  // the base.
  listening.Clear();
  TrellonShowTutorialScreen::Unsubscribe();
}

void TrellonShowMoveForwardTutorialScreen::OnStartShowing() {
  TrellonShowTutorialScreen::OnStartShowing();
  RunTutorialSequence();
  // Raised after the base has requested slow motion and the sequence has been set up.
  Kestrin::Events::ShowTrellonMoveForwardTutorialStarted.Call();
}

void TrellonShowMoveForwardTutorialScreen::OnFinishHiding() {
  TrellonShowTutorialScreen::OnFinishHiding();
  Kestrin::Events::ShowTrellonMoveForwardTutorialFinished.Call();
}

// The waits after each hint leave out the hint's own fade-in (showTime): the next step overlaps it.
void TrellonShowMoveForwardTutorialScreen::RunTutorialSequence() {
  auto activate = [](const eng::Ref<eng::GameObject>& point, bool on) {
    if (point) point->SetActive(on);
  };
  // With every duration at its default of 1, the jetpack hint starts at 1, the view moves on at 3,
  // the second hint starts at 4, the points go off at 6 and the screen hides at 7.
  Sequence({
      OnFinish([this, activate] {
        activate(characterJetpackCameraPoint, true);
        // Empties both texts before the first wait, so words left from an earlier showing do not
        // appear ahead of their turn.
        InstantHideTutorialText(enoughFuelInfoText.Get());
        InstantHideTutorialText(moveForwardInfoText.Get());
      }),
      Delay(showJetpackCameraDuration),
      OnFinish([this] {
        // No onFinish is passed, because this sequence times the next step itself. If showTime
        // were 0.25, typing would run from 0.25 to 1.25 and the hide would come at 2, leaving 0.75
        // to read.
        ShowTutorialText(enoughFuelInfoText.Get(), enoughFuelText, showJetpackTutorialTextDuration,
                         delayAfterJetpackTutorialText);
      }),
      Delay(showJetpackTutorialTextDuration + delayAfterJetpackTutorialText),
      OnFinish([this, activate] {
        HideTutorialText(enoughFuelInfoText.Get());
        // The jetpack point is still active here; the two are switched off together after the
        // second hint.
        activate(moveForwardCameraPoint, true);
      }),
      Delay(showMoveForwardCameraDuration),
      OnFinish([this] {
        ShowTutorialText(moveForwardInfoText.Get(), moveForwardFuelText, showMoveForwardTextDuration,
                         delayAfterMoveForwardTutorialText);
      }),
      Delay(showMoveForwardTextDuration + delayAfterMoveForwardTutorialText),
      OnFinish([this, activate] {
        HideTutorialText(moveForwardInfoText.Get());
        activate(characterJetpackCameraPoint, false);
        activate(moveForwardCameraPoint, false);
      }),
      Delay(moveBackCameraDuration),
      OnFinish([this] { Hide(); }),
  });
}

}  // namespace Quennet::Game::UI
