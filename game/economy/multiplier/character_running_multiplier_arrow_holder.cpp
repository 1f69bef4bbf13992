/*
 * Runs the level-end pick by joining the pendulum, the row of blocks and the runner.
 * StartArrowAnimation resets them and starts a routine that casts along the arrow each frame,
 * moving selectedMultiplier to the block it hits. StopArrowAnimation freezes that choice, after
 * which GetArrowMultiplier reads it and AnimateArrowPickUpAnimation celebrates it.
 */
#include "game/economy/multiplier/character_running_multiplier_arrow_holder.h"

#include <utility>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/economy/multiplier/finish_multiplier.h"
#include "game/economy/multiplier/finish_multiplier_arrow.h"
#include "game/economy/multiplier/finish_multiplier_character.h"

namespace Zarvik::FinishMultiplierCharacter {

// selectedMultiplier is not described, because StartArrowAnimation sets it for each pick.
void CharacterRunningMultiplierArrowHolder::DescribeFields(eng::Fields<CharacterRunningMultiplierArrowHolder>& f) {
  f("character", &CharacterRunningMultiplierArrowHolder::character)(
      "arrow", &CharacterRunningMultiplierArrowHolder::arrow)("multipliers",
                                                              &CharacterRunningMultiplierArrowHolder::multipliers);
}

void CharacterRunningMultiplierArrowHolder::StartArrowAnimation() {
  if (auto* runner = character.Get()) runner->ResetCharacter();
  for (auto& block : multipliers) {
    if (auto* b = block.Get()) b->ResetMultiplier();
  }
  selectedMultiplier = multipliers.empty() ? eng::Ref<FinishMultiplier>{} : multipliers.front();
  // Ends a routine left from an earlier start, so that two loops never drive the selection at
  // once.
  StopAllRoutines();
  StartRoutine(ArrowAnimationRoutine());
}

void CharacterRunningMultiplierArrowHolder::StopArrowAnimation() {
  if (auto* a = arrow.Get()) a->StopPendulum();
  // With the routine gone, nothing moves the selection, so the block the runner joins is the one
  // whose factor is read later.
  StopAllRoutines();
  auto* selected = selectedMultiplier.Get();
  if (auto* runner = character.Get(); runner && selected) runner->AttachToMultiplier(*selected);
}

void CharacterRunningMultiplierArrowHolder::AnimateArrowPickUpAnimation(std::function<void()> onFinish) {
  auto* selected = selectedMultiplier.Get();
  if (auto* runner = character.Get()) {
    if (selected) runner->AttachToMultiplier(*selected);
    runner->StartDance();
  }
  if (selected) {
    selected->AnimatePickUp(std::move(onFinish));
  } else if (onFinish) {
    // With no block there is nothing to animate, so the callback runs at once and the caller is
    // not left waiting.
    onFinish();
  }
}

int CharacterRunningMultiplierArrowHolder::GetArrowMultiplier() {
  auto* selected = selectedMultiplier.Get();
  return selected ? selected->GetMultiplier() : 1;
}

eng::Routine CharacterRunningMultiplierArrowHolder::ArrowAnimationRoutine() {
  if (auto* a = arrow.Get()) a->StartPendulum();
  // Runs until StopAllRoutines ends it. A cast that misses, as in a gap between blocks, keeps the
  // last selection.
  while (true) {
    auto* a = arrow.Get();
    eng::RaycastHit hit;
    if (a && a->TryGetHitOnFinishMultiplier(hit)) {
      CheckSelectedMultiplierChange(hit);
      if (auto* runner = character.Get()) runner->SetIsRunningLeft(a->IsMovingLeft());
    }
    co_await eng::NextFrame{};
  }
}

void CharacterRunningMultiplierArrowHolder::CheckSelectedMultiplierChange(const eng::RaycastHit& hit) {
  if (!hit.collider) return;
  auto* block = hit.collider->GetGameObject()->GetComponent<FinishMultiplier>();
  // Without the test for the same block, the fade would restart from dark on every frame the arrow
  // stays on it.
  if (!block || block == selectedMultiplier.Get()) return;
  if (auto* old = selectedMultiplier.Get()) old->AnimateFadeOut();
  selectedMultiplier = block;
  block->AnimateFadeIn();
}

}  // namespace Zarvik::FinishMultiplierCharacter
