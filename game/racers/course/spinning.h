#pragma once
// A course object's spin as the game's components see it. The scene behaviour that turns objects (the
// Rotator of the tools) offers it, so that a pick-up can stop and restart its own spin without knowing
// the tools.
#include "engine/math/vector.h"

namespace Zarvik::Game {

class ISpinning {
 public:
  virtual ~ISpinning() = default;
  /// Euler degrees per second.
  virtual eng::Vector3 GetAngularVelocity() const = 0;
  virtual void SetAngularVelocity(eng::Vector3 degreesPerSecond) = 0;
};

}  // namespace Zarvik::Game
