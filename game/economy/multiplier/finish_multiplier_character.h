#pragma once
// The small runner beside the level-end arrow: it turns to run the way the arrow swings, then jumps onto
// the chosen block, cheers ("win") and dances ("dance").
#include "engine/animation/animator.h"
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"

namespace Zarvik::FinishMultiplierCharacter {

class FinishMultiplier;

class FinishMultiplierCharacter : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(FinishMultiplierCharacter)

  static const eng::Quaternion runLeftRotation;
  static const eng::Quaternion runRightRotation;
  static const eng::Quaternion winRotation;

  /// Its parent when created.
  eng::Ref<eng::Transform> parent;
  /// Its local position when created.
  eng::Vector3 startPosition{};
  bool isRunningLeft = false;

  /// Back to the default animation state, its parent and its place.
  void ResetCharacter();
  void SetIsRunningLeft(bool left);
  void RotateTo(eng::Quaternion localRotation);
  void MoveTo(eng::Vector3 localPosition);
  void AttachToMultiplier(FinishMultiplier& block);
  void StartDance();

  eng::Animator* GetAnimator() const { return animator.Get(); }

  static void DescribeFields(eng::Fields<FinishMultiplierCharacter>& f);

 protected:
  void OnCreated() override;

 private:
  eng::Ref<eng::Animator> animator;
};

}  // namespace Zarvik::FinishMultiplierCharacter
