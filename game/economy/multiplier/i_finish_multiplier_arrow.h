#pragma once
// What the level-end offer needs of its chance picker: start and stop the pick, celebrate it, read it.
#include <functional>

#include "framework/core/base.h"

namespace Zarvik::Game {

class IFinishMultiplierArrow : public Kestrin::Core::Base {
 public:
  /// Resets the blocks and starts swinging.
  virtual void StartArrowAnimation() = 0;
  /// Stops swinging; the block pointed at stays chosen.
  virtual void StopArrowAnimation() = 0;
  /// Celebrates the chosen block; `onFinish` (may be empty) runs when done.
  virtual void AnimateArrowPickUpAnimation(std::function<void()> onFinish) = 0;
  /// The multiplier of the block pointed at.
  virtual int GetArrowMultiplier() = 0;
};

}  // namespace Zarvik::Game
