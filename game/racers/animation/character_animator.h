#pragma once
// The racer's figure in motion: CharacterAnimator turns the movement's and the character's events into the
// model's animator parameters; CharacterAnimatorCallback, on the model, hands the clips' push and throw
// moments back to the character.
#include "engine/animation/animator_hash.h"
#include "engine/assets/fields_fwd.h"
#include "engine/assets/operation_list.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"

namespace eng {
class Animator;
}  // namespace eng

namespace Zarvik::Game {

class Character;
class CharacterMovement;

class CharacterAnimator : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterAnimator)

  eng::Ref<eng::Animator> animator;
  int runAnimationsCount = 1;
  int poseAnimationsCount = 1;
  /// Animation speed by input length: x at 0, y at 1.
  eng::Vector2 animatorRunSpeed{1, 1};
  eng::Vector2 animatorPoseSpeed{1, 1};
  eng::Ref<CharacterMovement> characterMovement;
  eng::Ref<Character> character;

  static constexpr eng::AnimatorHash IsRunningHash = eng::AnimatorStringToHash("isRunning");
  static constexpr eng::AnimatorHash RunParameterHash = eng::AnimatorStringToHash("runParameter");
  static constexpr eng::AnimatorHash PoseParameterHash = eng::AnimatorStringToHash("poseParameter");
  static constexpr eng::AnimatorHash JumpHash = eng::AnimatorStringToHash("jump");
  static constexpr eng::AnimatorHash FallHash = eng::AnimatorStringToHash("fall");
  static constexpr eng::AnimatorHash PogoHash = eng::AnimatorStringToHash("pogo");
  static constexpr eng::AnimatorHash GroundedHash = eng::AnimatorStringToHash("grounded");
  static constexpr eng::AnimatorHash FinishJumpHash = eng::AnimatorStringToHash("finishJumpHash");
  static constexpr eng::AnimatorHash FinishRotateAroundHash = eng::AnimatorStringToHash("finishRotate");
  static constexpr eng::AnimatorHash PushHash = eng::AnimatorStringToHash("push");
  static constexpr eng::AnimatorHash BombHash = eng::AnimatorStringToHash("bomb");

  void OnReset();
  void OnRagdollToMoveTransition();
  void OnStartMove();
  void OnMove();
  void OnStopMove();
  void OnJumped();
  void OnFallen();
  void OnJetpack();
  void OnStartPogoJump();
  void OnStopPogoJump();
  void OnGrounded();
  void OnFinishedOnPedestalStartJump();
  void OnFinishedRotateAround();
  void OnStartDetectNearCharactersForPush();
  void OnStopDetectNearCharactersForPush();
  void OnStartThrowBombs();
  void OnStopThrowBombs();

  static void DescribeFields(eng::Fields<CharacterAnimator>& f);

 protected:
  void OnCreated() override;

 private:
  /// The input length of this moment, at most 1.
  float Speed01() const;
  /// Uniform in [0, count); 0 for no variants.
  static int RandomVariant(int count);
};

/// On the model that holds the animator, so that its clips' events reach it.
class CharacterAnimatorCallback : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterAnimatorCallback)

  eng::Ref<Character> character;

  void OnHandPush();
  void OnThrowBomb();

  static void DescribeFields(eng::Fields<CharacterAnimatorCallback>& f);
  static void DescribeOperations(eng::Operations<CharacterAnimatorCallback>& o);

 protected:
  void OnCreated() override;
};

}  // namespace Zarvik::Game
