/*
 * Swings the arrow with an endless tween and finds the block under it with a line cast. The cast
 * uses the rotation the tween has reached, so it can be called on any frame.
 */
#include "game/economy/multiplier/finish_multiplier_arrow.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/flow/game_layers.h"

namespace Zarvik::FinishMultiplierCharacter {

void FinishMultiplierArrow::DescribeFields(eng::Fields<FinishMultiplierArrow>& f) {
  f("rotation", &FinishMultiplierArrow::rotation)(
      "duration", &FinishMultiplierArrow::duration)("ease", &FinishMultiplierArrow::ease);
}

void FinishMultiplierArrow::StartPendulum() {
  // The loop's first half turns toward +rotation, so the swing must begin at the other end. The
  // callbacks set the direction before each half; by default one full cycle takes 1.2 s.
  SetLocalRotationZ(-rotation);
  Sequence({OnFinish([this] { isMovingLeft = true; }), RotateLocalZ(rotation, duration).SetEase(ease),
            OnFinish([this] { isMovingLeft = false; }), RotateLocalZ(-rotation, duration).SetEase(ease)})
      .SetLoops(-1);
}

void FinishMultiplierArrow::StopPendulum() { KillSequences(false); }

bool FinishMultiplierArrow::TryGetHitOnFinishMultiplier(eng::RaycastHit& hit) {
  // The blocks rise and go back within a frame of the cast; the world must see where they are now.
  eng::Physics::SyncTransforms();
  const eng::Vector3 position = GetPosition();
  // The line turns with the arrow: under an unrotated parent at +45 degrees, it starts about 70.7
  // units left and 70.7 up.
  const eng::Vector3 start = position + GetTransform()->Up() * 100.0f;
  const auto mask = static_cast<std::uint32_t>(Global::GameLayers::Store().GetLayerMask());
  return eng::Physics::Linecast(start, position, hit, mask);
}

}  // namespace Zarvik::FinishMultiplierCharacter
