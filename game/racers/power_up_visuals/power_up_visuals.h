#pragma once
// What shows a racer's power-ups on its model: the bat, the bomb trajectory marker, the giant's shields, the
// pogo stick and its shadow, the ball and its rolling. Each follows the events of its character, movement
// or bat (found on its own object or a parent when it is created) and holds no game state.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"

namespace eng {
class GameObject;
}  // namespace eng

namespace Zarvik::Game {

class BaseballBat;
class Character;
class CharacterMovement;

class BaseballBatVisual : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(BaseballBatVisual)

  float hideDelay = 0.3f;

  void OnReset() { Deactivate(); }
  void OnActivated() { Activate(); }
  /// Hides after the delay, even when a new bat arrives meanwhile.
  void OnDeactivated();

  static void DescribeFields(eng::Fields<BaseballBatVisual>& f);

 protected:
  void OnCreated() override;
};

class BombPowerUpTrajectoryVisulizator : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(BombPowerUpTrajectoryVisulizator)

  void OnStartThrowBombs() { Activate(); }
  void OnStopThrowBombs() { Deactivate(); }

  static void DescribeFields(eng::Fields<BombPowerUpTrajectoryVisulizator>& f);

 protected:
  void OnCreated() override;
};

/// Grows in when a power-up state begins and shrinks away when it ends.
class PowerUpScaleVisual : public Kestrin::Core::Base {
 public:
  static constexpr float kScaleTime = 0.15f;

  void ScaleIn();
  /// From the current size: a scale-in still running is cut.
  void ScaleOut();
  void HideAtOnce() { Deactivate(); }
};

class GiantShields : public PowerUpScaleVisual {
 public:
  ENG_COMPONENT(GiantShields)

  /// Degrees per second about the vertical.
  float rotationSpeed = 180;
  float rotationY = 0;

  static void DescribeFields(eng::Fields<GiantShields>& f);

 protected:
  void OnCreated() override;
  /// After the frame's other updates, so the racer's own turn does not tilt or turn the shields.
  void OnLateFrame() override;
};

class RunballPowerUpScaler : public PowerUpScaleVisual {
 public:
  ENG_COMPONENT(RunballPowerUpScaler)

  static void DescribeFields(eng::Fields<RunballPowerUpScaler>& f);

 protected:
  void OnCreated() override;
};

class PogoJumpVisualStick : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(PogoJumpVisualStick)

  eng::Ref<eng::GameObject> pogoModel;

  void ShowStick(bool shown);

  static void DescribeFields(eng::Fields<PogoJumpVisualStick>& f);

 protected:
  void OnCreated() override;
};

/// Lies on the ground under the hopping racer.
class PogoJumpStickShadow : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(PogoJumpStickShadow)

  eng::Ref<CharacterMovement> character;

  static void DescribeFields(eng::Fields<PogoJumpStickShadow>& f);

 protected:
  void OnCreated() override;
  void OnFrame() override;
};

/// Rolls the ball about its own x axis by the distance it travels.
class RunballRotation : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(RunballRotation)

  float radius = 1;
  eng::Vector3 previousPosition{};

  static void DescribeFields(eng::Fields<RunballRotation>& f);

 protected:
  void OnEnabled() override;
  void OnFrame() override;
};

}  // namespace Zarvik::Game
