#pragma once

namespace eng {

/// Registers the animation types content files may name: the Animator component and the assets
/// AnimatorController and AnimationClip. Calling again does nothing.
void RegisterAnimationTypes();

}  // namespace eng
