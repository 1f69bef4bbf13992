#pragma once
// The level-end chance picker: the pendulum over its row of blocks and the runner beside it. Each frame of
// the swing the block the arrow points at is lit and the one before goes dark.
#include <functional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/routine.h"
#include "engine/physics/physics.h"
#include "game/economy/multiplier/i_finish_multiplier_arrow.h"

namespace Zarvik::FinishMultiplierCharacter {

class FinishMultiplier;
class FinishMultiplierArrow;
class FinishMultiplierCharacter;

class CharacterRunningMultiplierArrowHolder : public Game::IFinishMultiplierArrow {
 public:
  ENG_COMPONENT(CharacterRunningMultiplierArrowHolder)

  eng::Ref<FinishMultiplierCharacter> character;
  eng::Ref<FinishMultiplierArrow> arrow;
  /// The first is selected at the start; the list must not be empty.
  std::vector<eng::Ref<FinishMultiplier>> multipliers;
  eng::Ref<FinishMultiplier> selectedMultiplier;

  void StartArrowAnimation() override;
  void StopArrowAnimation() override;
  void AnimateArrowPickUpAnimation(std::function<void()> onFinish) override;
  /// 1 when no block is selected (a list left empty by content), which multiplies nothing.
  int GetArrowMultiplier() override;

  static void DescribeFields(eng::Fields<CharacterRunningMultiplierArrowHolder>& f);

 private:
  eng::Routine ArrowAnimationRoutine();
  void CheckSelectedMultiplierChange(const eng::RaycastHit& hit);
};

}  // namespace Zarvik::FinishMultiplierCharacter
