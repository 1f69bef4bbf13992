#pragma once
// A fuel pick-up of the fuel race, lent by the fuel pool and laid out by the fuel spawner. The first racer
// to touch it gets its flight time; it then rises above the racer and drops into the racer's jetpack,
// shrinking, and goes back to its pool.
#include <functional>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"
#include "framework/pools/templates_pool.h"

namespace eng {
class Collider;
class Transform;
}  // namespace eng

namespace Zarvik::Game {

class Character;
class ISpinning;

class CharacterJetpackFuel : public Kestrin::Core::Base, public Grotmar::ITemplatePoolElement {
 public:
  ENG_COMPONENT(CharacterJetpackFuel)

  /// Seconds of each part of the flight into the jetpack: up above the racer, then down into the jetpack.
  static constexpr float RiseTime = 0.225f;
  static constexpr float DropTime = 0.21f;
  /// How high above the racer the pick-up rises.
  static constexpr float RiseHeight = 1.8f;

  /// The spin as made on the template, remembered at creation.
  eng::Vector3 fuelAngularVelocity{};
  /// Flight seconds this pick-up gives; the settings' value at every retrieval.
  float fuelDuration = 0;
  int ZoneIndex = 0;
  eng::Ref<eng::Transform> SpawnPoint;

  /// The racer that took it; none while it lies on the course.
  Character* GetCharacter() const { return character.Get(); }
  ISpinning* GetSpinning() const;

  void Initialize(int zoneIndex, eng::Transform* spawnPoint);
  void OnRetrievedFromPool() override;
  void OnReturnedToPool() override {}
  /// What the touch of a racer does; a second touch, or one by anything else, is ignored.
  void TryPickUp(eng::Collider& other);
  void AnimateScaleShow();
  void AnimatePickUp(std::function<void()> onFinish);
  void AnimateMovePickUp(std::function<void()> onFinish);
  void AnimateScalePickUp();
  void SetRelativePosition(eng::Vector3 fromLocal, eng::Vector3 toLocal, float lerp);
  void MoveToJetpackPoint(eng::Vector3 localPoint, float lerp);

  static void DescribeFields(eng::Fields<CharacterJetpackFuel>& f);

 protected:
  void OnCreated() override;
  void OnTriggerEntered(eng::Collider& other) override { TryPickUp(other); }

 private:
  void ReturnToPool();
  eng::Ref<Character> character;
  eng::Vector3 localPoint1{}, localPoint2{};
};

}  // namespace Zarvik::Game
