#pragma once
// What the three one-hint lessons share: each shows on its request, tells its layer switches when it starts
// showing and when it has finished hiding (a lesson that lifts nothing names no events), and marks its
// lesson through its manager as the hint starts to go, so a level left now does not show it again.
// `Derived` names Request(), Started() and Finished() (null for none); `Manager` stores the flag.
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/tutorials/trellon_show_tutorial_one_hint_screen.h"

namespace Quennet::Game::UI {

template <class Derived, class Manager>
class TrellonHintLessonScreen : public TrellonShowTutorialOneHintScreen {
 public:
  void Subscribe() override {
    TrellonShowTutorialOneHintScreen::Subscribe();
    listening.Add(Derived::Request(), Kestrin::Bind<&Kestrin::UI::CanvasElement::Show>(this));
  }
  void Unsubscribe() override {
    listening.Clear();
    TrellonShowTutorialOneHintScreen::Unsubscribe();
  }

 protected:
  void OnStartShowing() override {
    TrellonShowTutorialOneHintScreen::OnStartShowing();
    if (auto* started = Derived::Started()) started->Call();
  }
  void OnStartHiding() override {
    TrellonShowTutorialOneHintScreen::OnStartHiding();
    if (auto* manager = Manager::GetInstance()) manager->OnTutorialShown();
  }
  void OnFinishHiding() override {
    TrellonShowTutorialOneHintScreen::OnFinishHiding();
    if (auto* finished = Derived::Finished()) finished->Call();
  }
};

}  // namespace Quennet::Game::UI
