#pragma once
// The height of the ground under a racer, sampled every fifth frame; racers take turns over the five
// frames so that their samples spread out.
#include <cstdint>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/static_reset.h"

namespace Zarvik::Game {

class CharacterMovement;

class CharacterGroundPoint : public eng::Component {
 public:
  ENG_COMPONENT(CharacterGroundPoint)
  static constexpr int MaxFramesToCheckCount = 5;

  float GetGroundPositionY() const { return groundPositionY; }
  bool IsFrameToCheckGroundRaycast() const;
  void CheckGroundRaycast();
  void OnReset();
  int GetCheckerIndex() const { return checkerIndex; }

  /// Ground points made so far in the run; a new run (and each test) starts again at 0.
  static int GetCheckersCount() { return checkersCount; }
  static void ResetCheckersCount() { checkersCount = 0; }

 protected:
  void OnCreated() override;
  void OnPhysicsStep() override;

 private:
  float groundPositionY = 0;
  int checkerIndex = 0;
  CharacterMovement* characterMovement = nullptr;
  static inline int checkersCount = 0;
  static inline const bool registered_ = eng::StaticResets::Add([] { checkersCount = 0; });
};

}  // namespace Zarvik::Game
