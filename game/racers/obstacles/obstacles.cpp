/*
 * Decides whether a racer that touches a course object is knocked, in what direction, and how the
 * object moves in answer. The obstacles share isInteractable as their gate: the eligibility tests
 * read it, while the airbag and the pressure ball switch it from the steps of a tween sequence.
 * The airbag's sequence starts with a push; the ball's starts on creation and repeats. The
 * checkpoint flag pushes nobody and only turns its own transform.
 */
#include "game/racers/obstacles/obstacles.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/assets/operations.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tween.h"
#include "game/racers/character.h"

namespace Zarvik::Game {

namespace {
// A length of 1e-5 or less gives the zero vector instead of a division by almost nothing, so
// callers can receive a direction of length 0 as well as of length 1.
eng::Vector3 NormalisedOrZero(eng::Vector3 v) {
  const float length = v.Magnitude();
  return length > 1e-5f ? v / length : eng::Vector3{};
}
}  // namespace

// ---- the plain obstacle ----

void IObstacle::DescribeFields(eng::Fields<IObstacle>& f) {
  f("pushForce", &IObstacle::pushForce)("isInteractable", &IObstacle::isInteractable);
}

// Only the flag decides here. ObstacleWithDirection overrides this and tests the flag itself, so a
// condition added here does not reach it.
bool IObstacle::IsCharacterEligibleForPush(Character& /*character*/) { return isInteractable; }

eng::Vector3 IObstacle::GetCharacterPushDirection(Character& character, eng::Vector3 contactPoint) {
  eng::Vector3 d = character.GetTransform()->GetPosition() - contactPoint;
  // The real height difference is overwritten, so the push does not depend on where on the body
  // the contact was. A racer 3 and 4 units away on the ground axes gives (3, 0.2, 4), nearly
  // level; one straight above or below the contact gives (0, 0.2, 0), which normalises to straight
  // up.
  d.y = 0.2f;
  return NormalisedOrZero(d);
}

void IObstacle::OnInteractedWithCharacter(Character& /*character*/) {}

// ---- one side only ----

void ObstacleWithDirection::DescribeFields(eng::Fields<ObstacleWithDirection>& f) {
  f.Inherit<IObstacle>();
  f("direction", &ObstacleWithDirection::direction);
}

bool ObstacleWithDirection::IsCharacterEligibleForPush(Character& character) {
  if (!isInteractable) return false;
  const eng::Vector3 to = character.GetTransform()->GetPosition() - GetTransform()->GetPosition();
  // The direction is kept in the obstacle's frame, so it is turned into the world's before it is
  // compared with the world offset to the racer.
  const eng::Vector3 along = GetTransform()->GetRotation() * direction;
  const float a = to.Magnitude(), b = along.Magnitude();
  // A racer right on the obstacle, or an obstacle without a direction, counts as in front.
  if (a == 0 || b == 0) return true;
  // Rounding can carry the quotient just past 1 or -1, where acos gives NaN; the comparison below
  // would then be false and a racer straight ahead would not be pushed.
  const float cosine = std::clamp(eng::Vector3::Dot(to, along) / (a * b), -1.0f, 1.0f);
  // With a world direction of (0, 0, 1), a racer offset by (1, 0, 1) stands at 45 degrees and is
  // pushed, while one at (0, 0, -2) stands at 180 and is not. Height counts too, as the offset is
  // not flattened.
  return std::acos(cosine) * (180.0f / 3.14159265358979f) < 90.0f;
}

// ---- the airbag ----

void AirbagObstacle::DescribeFields(eng::Fields<AirbagObstacle>& f) {
  f.Inherit<IObstacle>();
  f("constantPushDirection", &AirbagObstacle::constantPushDirection)("airbagRenderer", &AirbagObstacle::airbagRenderer)(
      "pushedCollider", &AirbagObstacle::pushedCollider);
}

// Neither the racer nor the contact matters: all are thrown along the one configured direction,
// turned with the bag.
eng::Vector3 AirbagObstacle::GetCharacterPushDirection(Character& /*character*/, eng::Vector3 /*contactPoint*/) {
  return NormalisedOrZero(GetTransform()->GetRotation() * constantPushDirection);
}

// Reading shape 0 is enough because SetInflation writes the same weight to both shapes. Without a
// renderer it reads 0.
float AirbagObstacle::Inflation() const {
  const eng::SkinnedMeshRenderer* r = airbagRenderer.Get();
  return r ? r->GetBlendShapeWeight(0) : 0.0f;
}

void AirbagObstacle::SetInflation(float weight) {
  if (eng::SkinnedMeshRenderer* r = airbagRenderer.Get()) {
    r->SetBlendShapeWeight(0, weight);
    r->SetBlendShapeWeight(1, weight);
  }
}

void AirbagObstacle::OnInteractedWithCharacter(Character& /*character*/) {
  // Closed before the sequence is built, so a contact during the animation is not eligible and a
  // second sequence does not fight over the same weights.
  isInteractable = false;
  auto& tweens = eng::Engine::Current()->Tweens();
  auto get = [this] { return Inflation(); };
  auto set = [this](float w) { SetInflation(w); };
  Sequence({tweens.To(get, set, kInflatedWeight, kInflateTime).SetEase(eng::Ease::InSine), OnFinish([this] {
              if (eng::GameObject* g = pushedCollider.Get()) g->SetActive(true);
            }),
            Delay(kHoldTime), tweens.To(get, set, 0.0f, kDeflateTime).SetEase(eng::Ease::InSine), OnFinish([this] {
              // Reopened only once the bag is flat again, 0.2 + 0.4 + 0.3 = 0.9 seconds after the
              // hit.
              isInteractable = true;
              if (eng::GameObject* g = pushedCollider.Get()) g->SetActive(false);
            })});
}

// ---- the pressure ball ----

void PressureBallObstacle::DescribeFields(eng::Fields<PressureBallObstacle>& f) {
  using P = PressureBallObstacle;
  f.Inherit<IObstacle>();
  f("beforeBlowDelay", &P::beforeBlowDelay)("beforeBlowAwayDelay", &P::beforeBlowAwayDelay)(
      "fromBallSkinBlendShapeWeight", &P::fromBallSkinBlendShapeWeight)("ballSkinRenderer", &P::ballSkinRenderer)(
      "sphereCollider", &P::sphereCollider)("fromSphereColliderRadius", &P::fromSphereColliderRadius)(
      "sphereColliderRadius", &P::sphereColliderRadius);
}

void PressureBallObstacle::SetBlowProgress(float progress) {
  // Both the skin and the collider follow this one clamped value, so the visible ball and its
  // touchable size stay in step. With the default fields, 0.5 gives a weight of 50 and a radius of
  // 0.75.
  blowProgress = std::clamp(progress, 0.0f, 1.0f);
  if (eng::SkinnedMeshRenderer* r = ballSkinRenderer.Get())
    r->SetBlendShapeWeight(0, fromBallSkinBlendShapeWeight + (100 - fromBallSkinBlendShapeWeight) * blowProgress);
  if (eng::SphereCollider* c = sphereCollider.Get())
    c->SetRadius(fromSphereColliderRadius + (sphereColliderRadius - fromSphereColliderRadius) * blowProgress);
}

void PressureBallObstacle::OnCreated() {
  // Puts skin and radius at their deflated values before the first delay, whatever the scene
  // holds.
  SetBlowProgress(0);
  isInteractable = false;
  auto& tweens = eng::Engine::Current()->Tweens();
  auto get = [this] { return blowProgress; };
  auto set = [this](float p) { SetBlowProgress(p); };
  // With the default delays one round lasts 1 + 0.2 + 0.5 + 0.3 = 2 seconds, and the ball pushes
  // only in the 0.2 seconds of growth. The sequence runs on the fixed update because it resizes a
  // physics collider.
  Sequence({Delay(beforeBlowDelay), OnFinish([this] {
              // Off and on again: a racer already touching the ball meets it afresh and is pushed.
              if (eng::SphereCollider* c = sphereCollider.Get()) c->SetEnabled(false);
              // Set while the collider is off, so the contact made when it returns already finds
              // the ball ready to push.
              isInteractable = true;
              if (eng::SphereCollider* c = sphereCollider.Get()) c->SetEnabled(true);
            }),
            tweens.To(get, set, 1.0f, kBlowTime).SetEase(eng::Ease::InSine), OnFinish([this] { isInteractable = false; }),
            Delay(beforeBlowAwayDelay), tweens.To(get, set, 0.0f, kBlowAwayTime).SetEase(eng::Ease::InSine)})
      .SetLoops(-1)
      .SetUpdate(eng::UpdateType::Fixed);
}

// ---- the checkpoint flag ----

void CheckpointFlag::DescribeFields(eng::Fields<CheckpointFlag>& f) {
  f("startRotation", &CheckpointFlag::startRotation)("finishRotation", &CheckpointFlag::finishRotation);
}

void CheckpointFlag::DescribeOperations(eng::Operations<CheckpointFlag>& o) {
  o("AnimateRaise", &CheckpointFlag::AnimateRaise);
}

void CheckpointFlag::OnCreated() { GetTransform()->SetLocalRotation(eng::Quaternion::Euler(startRotation)); }

void CheckpointFlag::AnimateRaise() {
  Sequence({RotateLocal(finishRotation, kRaiseTime).SetEase(eng::Ease::InSine)});
}

}  // namespace Zarvik::Game
