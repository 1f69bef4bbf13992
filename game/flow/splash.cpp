#include "game/flow/splash.h"

#include <utility>

#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/tween/ease.h"

namespace Zarvik::Global::Global::UI {

void Splash::DescribeFields(eng::Fields<Splash>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("background", &Splash::background)("fadeInTime", &Splash::fadeInTime)(
      "fadeOutTime", &Splash::fadeOutTime);
}

void Splash::Subscribe() {
  listening.Add(GlobalEvents::RequestSplashTransitionToAction, Kestrin::Bind<&Splash::OnRequestSplashTransitionToAction>(this));
}

void Splash::Unsubscribe() { listening.Clear(); }

void Splash::OnRequestSplashTransitionToAction(Zarvik::Global::Action action) {
  if (phase_ != Phase::Idle && !fade_.IsActive()) {
    // The fade was cut short from outside (the screen switched off): what waited for its cover, waits for this one.
    eng::Log::Warning("Splash: a fade was cut short; its actions run at the next cover", this);
    for (auto& a : next_) atCover_.push_back(std::move(a));
    next_.clear();
    phase_ = Phase::Idle;
  }
  switch (phase_) {
    case Phase::Idle:
      atCover_.push_back(std::move(action));
      StartFade();
      break;
    case Phase::Covering:
      atCover_.push_back(std::move(action));
      break;
    case Phase::Uncovering:
      next_.push_back(std::move(action));
      break;
  }
}

void Splash::StartFade() {
  Show();
  phase_ = Phase::Covering;
  if (!background) {
    // Nothing to cover with: the switch must still happen, or the game stops where it is.
    eng::Log::Error("Splash: no background to fade; the switch runs uncovered", this);
    AtFullCover();
    Uncovered();
    return;
  }
  background->SetFade(0);
  const eng::Ref<Splash> self(this);
  fade_ = background->Sequence({
      background->Fade(1, fadeInTime).SetEase(eng::Ease::InSine),
      background->OnFinish([self] {
        if (self) self->AtFullCover();
      }),
      background->Fade(0, fadeOutTime).SetEase(eng::Ease::InSine),
      background->OnFinish([self] {
        if (self) self->Uncovered();
      }),
  });
}

void Splash::AtFullCover() {
  phase_ = Phase::Uncovering;
  // An action may ask for another fade: that one is queued behind this cover.
  std::vector<Zarvik::Global::Action> actions = std::move(atCover_);
  atCover_.clear();
  for (auto& a : actions)
    if (a) a();
}

void Splash::Uncovered() {
  if (next_.empty()) {
    phase_ = Phase::Idle;
    Hide();
    return;
  }
  atCover_ = std::move(next_);
  next_.clear();
  StartFade();
}

}  // namespace Zarvik::Global::Global::UI
