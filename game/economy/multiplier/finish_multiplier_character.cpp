/*
 * Turns the runner with the swing and moves it onto the chosen block. OnCreated records its home
 * parent and local position; AttachToMultiplier makes it a child of the block, so it rises with
 * it, and ResetCharacter takes it home.
 */
#include "game/economy/multiplier/finish_multiplier_character.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/economy/multiplier/finish_multiplier.h"

namespace Zarvik::FinishMultiplierCharacter {

const eng::Quaternion FinishMultiplierCharacter::runLeftRotation = eng::Quaternion::Euler(0, -90, 0);
const eng::Quaternion FinishMultiplierCharacter::runRightRotation = eng::Quaternion::Euler(0, 90, 0);
const eng::Quaternion FinishMultiplierCharacter::winRotation = eng::Quaternion::Euler(0, 180, 0);

// Nothing is described: the parent, position and animator are found by OnCreated.
void FinishMultiplierCharacter::DescribeFields(eng::Fields<FinishMultiplierCharacter>& f) {
  (void)f;
}

void FinishMultiplierCharacter::OnCreated() {
  Base::OnCreated();
  parent = GetTransform()->GetParent();
  startPosition = GetLocalPosition();
  animator = GetGameObject()->GetComponentInChildren<eng::Animator>(true);
}

void FinishMultiplierCharacter::ResetCharacter() {
  if (auto* a = animator.Get()) a->Rebind();
  // The parent comes back first, because startPosition is local to it; set earlier, it would be
  // measured from the block.
  GetTransform()->SetParent(parent.Get(), true);
  SetLocalPosition(startPosition);
}

void FinishMultiplierCharacter::SetIsRunningLeft(bool left) {
  // The holder calls this on every frame with a hit, so only a change of direction may start a new
  // turn.
  if (left == isRunningLeft) return;
  isRunningLeft = left;
  RotateTo(left ? runLeftRotation : runRightRotation);
}

void FinishMultiplierCharacter::RotateTo(eng::Quaternion localRotation) {
  Sequence({RotateLocal(localRotation, 0.2f).SetEase(eng::Ease::InSine)});
}

void FinishMultiplierCharacter::MoveTo(eng::Vector3 localPosition) { Sequence({MoveLocal(localPosition, 0.1f)}); }

void FinishMultiplierCharacter::AttachToMultiplier(FinishMultiplier& block) {
  KillSequences(false);
  GetTransform()->SetParent(block.GetTransform(), true);
  // The snap point's local position is a right target only while the snap point is a direct child
  // of the block. Without one, the runner turns and cheers where it stands.
  if (auto* snap = block.GetPlayerSnapPoint()) MoveTo(snap->GetLocalPosition());
  RotateTo(winRotation);
  if (auto* a = animator.Get()) a->SetTrigger("win");
}

void FinishMultiplierCharacter::StartDance() {
  if (auto* a = animator.Get()) a->SetTrigger("dance");
}

}  // namespace Zarvik::FinishMultiplierCharacter
