/*
 * Animates a result stamp in two steps and hides it on the level reset. The start hook makes the
 * background clear and the stamp zero-sized, and the finish hook tweens both back. Derived kinds
 * call the base Subscribe, then add their own show event to the same subscription set.
 */
#include "game/flow/screens/video_stamp.h"

#include "engine/assets/fields.h"
#include "engine/tween/ease.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"

namespace Korvel::UI {

void VideoStamp::DescribeFields(eng::Fields<VideoStamp>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("background", &VideoStamp::background)("stamp", &VideoStamp::stamp)(
      "backgroundFade", &VideoStamp::backgroundFade);
}

void VideoStamp::OnCreated() {
  CanvasElement::OnCreated();
  if (background) backgroundFade = background->GetFade();
}

void VideoStamp::Subscribe() {
  CanvasElement::Subscribe();
  listening.Add(Zarvik::Game::GameEvents::AfterGenerationReset, Kestrin::Bind<&VideoStamp::Hide>(this));
}

void VideoStamp::Unsubscribe() {
  listening.Clear();
  CanvasElement::Unsubscribe();
}

void VideoStamp::OnStartShowing() {
  CanvasElement::OnStartShowing();
  if (background) background->SetFade(0);
  if (stamp) stamp->SetScale(0);
}

void VideoStamp::OnFinishShowing() {
  CanvasElement::OnFinishShowing();
  if (background) background->Sequence({background->Fade(backgroundFade, 0.3f).SetEase(eng::Ease::InSine)});
  // Starts at 0.2 seconds, while the background's fade still has 0.1 to run, and settles at 0.5
  // after a slight overshoot.
  if (stamp) stamp->Sequence({stamp->Delay(0.2f), stamp->Scale(1.0f, 0.3f).SetEase(eng::Ease::OutBack)});
}

}  // namespace Korvel::UI
