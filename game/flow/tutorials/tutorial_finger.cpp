/*
 * Loops a tap by swapping two sprites on the object's own image.
 */
#include "game/flow/tutorials/tutorial_finger.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace Quennet::Game::UI {

void TutorialFinger::DescribeFields(eng::Fields<TutorialFinger>& f) {
  f("delay", &TutorialFinger::delay)("normal", &TutorialFinger::normal)(
      "pressed", &TutorialFinger::pressed);
}

void TutorialFinger::Animate() {
  // Without this, a second call would leave two endless loops swapping the same image.
  KillSequences(false);
  auto* image = GetGameObject()->GetComponent<eng::Image>();
  // The sprite is captured when Animate() runs, so a later change to `normal` or `pressed` needs
  // another call.
  auto show = [image](const eng::Sprite* sprite) {
    return [image, sprite] {
      if (image) image->sprite = sprite;
    };
  };
  // One round takes twice `delay`, 0.8 s by default.
  Sequence({OnFinish(show(normal)), Delay(delay), OnFinish(show(pressed)), Delay(delay)}).SetLoops(-1);
}

}  // namespace Quennet::Game::UI
