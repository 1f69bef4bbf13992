#pragma once
// The level-end pendulum: swings about its local z axis between -rotation and +rotation, and finds the
// block it points at with a line cast down its length.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/physics/physics.h"
#include "engine/tween/ease.h"
#include "framework/core/base.h"

namespace Zarvik::FinishMultiplierCharacter {

class FinishMultiplierArrow : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(FinishMultiplierArrow)

  /// Degrees either side of 0.
  float rotation = 45;
  /// Seconds per half swing.
  float duration = 0.6f;
  eng::Ease ease = eng::Ease::InOutSine;
  /// True during the half swing toward +rotation.
  bool isMovingLeft = false;

  /// From -rotation, endlessly.
  void StartPendulum();
  /// Stops where it is.
  void StopPendulum();
  bool IsMovingLeft() const { return isMovingLeft; }
  /// The first collider on the "Store" layer along the arrow, from 100 units up its length down to its pivot.
  bool TryGetHitOnFinishMultiplier(eng::RaycastHit& hit);

  static void DescribeFields(eng::Fields<FinishMultiplierArrow>& f);
};

}  // namespace Zarvik::FinishMultiplierCharacter
