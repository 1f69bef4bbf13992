#pragma once
// Course objects that knock a racer over when it runs into them. The character asks the obstacle whether
// and where to push, and tells it when the push took place.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/operation_list.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"

namespace eng {
class GameObject;
class SkinnedMeshRenderer;
class SphereCollider;
}  // namespace eng

namespace Zarvik::Game {

class Character;

/// The plain obstacle, and the base of the others: it pushes whoever runs into it away from the contact.
class IObstacle : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(IObstacle)

  float pushForce = 5;
  bool isInteractable = true;

  virtual bool IsCharacterEligibleForPush(Character& character);
  /// Away from the contact point, a little upward (height 0.2 before normalising); zero at one spot.
  virtual eng::Vector3 GetCharacterPushDirection(Character& character, eng::Vector3 contactPoint);
  virtual void OnInteractedWithCharacter(Character& character);
  float GetPushForce() const { return pushForce; }
  void SetIsInteractable(bool interactable) { isInteractable = interactable; }

  static void DescribeFields(eng::Fields<IObstacle>& f);
};

/// Pushes only racers on the side its direction points to.
class ObstacleWithDirection : public IObstacle {
 public:
  ENG_COMPONENT(ObstacleWithDirection)

  /// In the obstacle's own frame.
  eng::Vector3 direction = eng::Vector3::Forward();

  bool IsCharacterEligibleForPush(Character& character) override;
  void SetObstacleDirection(eng::Vector3 d) { direction = d; }
  void SetObstacleDirectionForward() { direction = {0, 0, 1}; }
  void SetObstacleDirectionBackward() { direction = {0, 0, -1}; }
  void SetObstacleDirectionLeft() { direction = {-1, 0, 0}; }
  void SetObstacleDirectionRight() { direction = {1, 0, 0}; }

  static void DescribeFields(eng::Fields<ObstacleWithDirection>& f);
};

/// Pushes every racer one way and inflates when it does; it rests while it inflates and deflates.
class AirbagObstacle : public IObstacle {
 public:
  ENG_COMPONENT(AirbagObstacle)

  static constexpr float kInflateTime = 0.2f, kHoldTime = 0.4f, kDeflateTime = 0.3f, kInflatedWeight = 60;

  /// In the obstacle's own frame.
  eng::Vector3 constantPushDirection = eng::Vector3::Forward();
  /// Inflates by its blend shapes 0 and 1.
  eng::Ref<eng::SkinnedMeshRenderer> airbagRenderer;
  /// Holds the inflated bag's collider; on while the bag is blown up.
  eng::Ref<eng::GameObject> pushedCollider;

  eng::Vector3 GetCharacterPushDirection(Character& character, eng::Vector3 contactPoint) override;
  void OnInteractedWithCharacter(Character& character) override;

  static void DescribeFields(eng::Fields<AirbagObstacle>& f);

 private:
  float Inflation() const;
  void SetInflation(float weight);
};

/// A ball that blows up and shrinks on a loop; it pushes only while it blows up.
class PressureBallObstacle : public IObstacle {
 public:
  ENG_COMPONENT(PressureBallObstacle)

  static constexpr float kBlowTime = 0.2f, kBlowAwayTime = 0.3f;

  float beforeBlowDelay = 1;
  float beforeBlowAwayDelay = 0.5f;
  /// Blend shape 0 when deflated; 100 when blown up.
  float fromBallSkinBlendShapeWeight = 0;
  eng::Ref<eng::SkinnedMeshRenderer> ballSkinRenderer;
  eng::Ref<eng::SphereCollider> sphereCollider;
  float fromSphereColliderRadius = 0.5f;
  float sphereColliderRadius = 1;

  /// 0 deflated, 1 blown up (clamped).
  void SetBlowProgress(float progress);
  float GetBlowProgress() const { return blowProgress; }

  static void DescribeFields(eng::Fields<PressureBallObstacle>& f);

 protected:
  void OnCreated() override;

 private:
  float blowProgress = 0;
};

/// The flag on a checkpoint; it swings up when the player passes (bound in the level file).
class CheckpointFlag : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CheckpointFlag)

  static constexpr float kRaiseTime = 0.2f;

  /// Local Euler angles, degrees.
  eng::Vector3 startRotation{};
  eng::Vector3 finishRotation{};

  void AnimateRaise();

  static void DescribeFields(eng::Fields<CheckpointFlag>& f);
  static void DescribeOperations(eng::Operations<CheckpointFlag>& o);

 protected:
  void OnCreated() override;
};

}  // namespace Zarvik::Game
