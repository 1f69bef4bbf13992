#pragma once
// Turns its object at a steady angular velocity: in the frame, the late frame or the physics step, in world
// or local space. Pick-ups and course decorations spin with it; a fuel pick-up stops and restarts its spin
// through ISpinning. A scene tool by name, it lives beside the course so that the game's own templates (the
// fuel pick-up) can hold it.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"
#include "game/racers/course/spinning.h"

namespace Tools {

class Rotator : public Kestrin::Core::Base, public Zarvik::Game::ISpinning {
 public:
  ENG_COMPONENT(Rotator)
  /// Content writes the number: 0 frame, 1 late frame, 2 physics step.
  enum class UpdateType { Update = 0, LateUpdate = 1, FixedUpdate = 2 };

  /// Euler degrees per second.
  eng::Vector3 angularVelocity{};
  UpdateType updateType = UpdateType::Update;
  bool isLocal = false;

  eng::Vector3 GetAngularVelocity() const override { return angularVelocity; }
  void SetAngularVelocity(eng::Vector3 degreesPerSecond) override { angularVelocity = degreesPerSecond; }

  static void DescribeFields(eng::Fields<Rotator>& f);

 protected:
  void OnFrame() override;
  void OnLateFrame() override;
  void OnPhysicsStep() override;

 private:
  void Turn(UpdateType when, float seconds);
};

}  // namespace Tools
