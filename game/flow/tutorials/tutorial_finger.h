#pragma once
// The tapping finger of the power-up lessons: its image flips between a resting and a pressed sprite.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"

namespace eng {
class Sprite;
}

namespace Quennet::Game::UI {

class TutorialFinger : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(TutorialFinger)

  /// Seconds each sprite stays.
  float delay = 0.4f;
  const eng::Sprite* normal = nullptr;
  const eng::Sprite* pressed = nullptr;

  /// Restarts the endless tap: normal, wait, pressed, wait.
  void Animate();

  static void DescribeFields(eng::Fields<TutorialFinger>& f);
};

}  // namespace Quennet::Game::UI
