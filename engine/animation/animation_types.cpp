/*
 * Enters the animation component and its two asset types in the registry, so content files can
 * name them.
 */
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/type_registry.h"

namespace eng {

void RegisterAnimationTypes() {
  ENG_REGISTER_COMPONENT(Animator);
  ENG_REGISTER_ASSET(AnimatorController);
  ENG_REGISTER_ASSET(AnimationClip);
}

}  // namespace eng
