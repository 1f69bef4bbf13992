/*
 * Ties the countdown hint's events and manager to the shared lesson screen, which shows on the
 * request and stores the flag through the manager as hiding starts.
 */
#pragma once
// The countdown hint of the fuel race; its layer switches lift their objects while it shows.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/events/events.h"
#include "game/flow/tutorials/trellon_show_countdown_tutorial_manager.h"
#include "game/flow/tutorials/trellon_hint_lesson_screen.h"

namespace Quennet::Game::UI {

class TrellonShowCountdownTutorialScreen
    : public TrellonHintLessonScreen<TrellonShowCountdownTutorialScreen, TrellonShowCountdownTutorialManager> {
 public:
  ENG_COMPONENT(TrellonShowCountdownTutorialScreen)

  static Kestrin::Event<>& Request() { return Kestrin::Events::RequestShowTrellonCountdownTutorial; }
  // A pointer because the base accepts null for a lesson without this event. The countdown layer
  // switch listens to this event and the finished one, so its lift lasts until hiding is complete.
  static Kestrin::Event<>* Started() { return &Kestrin::Events::ShowTrellonCountdownTutorialStarted; }
  static Kestrin::Event<>* Finished() { return &Kestrin::Events::ShowTrellonCountdownTutorialFinished; }

  static void DescribeFields(eng::Fields<TrellonShowCountdownTutorialScreen>& f);
};

}  // namespace Quennet::Game::UI
