#pragma once
// The fuel hint of the fuel race; its layer switches lift their objects while it shows.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/events/events.h"
#include "game/flow/tutorials/trellon_show_fuel_tutorial_manager.h"
#include "game/flow/tutorials/trellon_hint_lesson_screen.h"

namespace Quennet::Game::UI {

class TrellonShowFuelTutorialScreen
    : public TrellonHintLessonScreen<TrellonShowFuelTutorialScreen, TrellonShowFuelTutorialManager> {
 public:
  ENG_COMPONENT(TrellonShowFuelTutorialScreen)

  static Kestrin::Event<>& Request() { return Kestrin::Events::RequestShowTrellonFuelTutorial; }
  static Kestrin::Event<>* Started() { return &Kestrin::Events::ShowTrellonFuelTutorialStarted; }
  static Kestrin::Event<>* Finished() { return &Kestrin::Events::ShowTrellonFuelTutorialFinished; }

  static void DescribeFields(eng::Fields<TrellonShowFuelTutorialScreen>& f);
};

}  // namespace Quennet::Game::UI
