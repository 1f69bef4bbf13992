#pragma once
// The pushes hint of the fuel race; it lifts nothing, so it raises no lesson events.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/events/events.h"
#include "game/flow/tutorials/trellon_show_pushes_tutorial_manager.h"
#include "game/flow/tutorials/trellon_hint_lesson_screen.h"

namespace Quennet::Game::UI {

class TrellonShowPushesTutorialScreen
    : public TrellonHintLessonScreen<TrellonShowPushesTutorialScreen, TrellonShowPushesTutorialManager> {
 public:
  ENG_COMPONENT(TrellonShowPushesTutorialScreen)

  static Kestrin::Event<>& Request() { return Kestrin::Events::RequestShowTrellonPushesTutorial; }
  static Kestrin::Event<>* Started() { return nullptr; }
  static Kestrin::Event<>* Finished() { return nullptr; }

  static void DescribeFields(eng::Fields<TrellonShowPushesTutorialScreen>& f);
};

}  // namespace Quennet::Game::UI
