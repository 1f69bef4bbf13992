/*
 * Rotation, size and coordinate helpers for transforms and UI images. The Euler helpers read the
 * angles, set or limit them and write them back, and the limiting ones wrap each angle with
 * GetWrappedAngle first. Pointers pass through Require, together with the public function's name,
 * before they are used. WorldToLocal and the LocalToWorld overload with an explicit position and
 * rotation undo each other when the rotation has unit length.
 */
#include "framework/utils/extensions.h"

#include "engine/ui/rect_transform.h"

using Kestrin::Utils::detail::Require;

namespace {

// The three functions share one body each for world and local Euler angles.
void ConstrainEuler(eng::Vector3& e, float maxX, float maxY, float maxZ) {
  // Wrapping comes before clamping so that limits work around zero: with maxX 30, an angle of 350
  // becomes -10 and is kept, while clamping 350 directly would give 30. The limits must not be
  // negative, or the lower bound would exceed the upper one.
  e.x = eng::Mathf::Clamp(Extensions::GetWrappedAngle(e.x), -maxX, maxX);
  e.y = eng::Mathf::Clamp(Extensions::GetWrappedAngle(e.y), -maxY, maxY);
  e.z = eng::Mathf::Clamp(Extensions::GetWrappedAngle(e.z), -maxZ, maxZ);
}

void ConstrainLocalAxis(eng::Transform* t, int axis, float max, const char* function) {
  Require(t, function);
  // All three angles are read and written together, so the two other axes go back as they were
  // read.
  eng::Vector3 e = t->GetLocalEulerAngles();
  e[axis] = eng::Mathf::Clamp(Extensions::GetWrappedAngle(e[axis]), -max, max);
  t->SetLocalEulerAngles(e);
}

void SetLocalAxis(eng::Transform* t, int axis, float value, const char* function) {
  Require(t, function);
  eng::Vector3 e = t->GetLocalEulerAngles();
  // Stored as given, with neither the wrapping nor the limit of ConstrainLocalAxis.
  e[axis] = value;
  t->SetLocalEulerAngles(e);
}

}  // namespace

// ---- transforms ----------------------------------------------------------------------------

void Extensions::ResetRotation(eng::Transform* t) { Require(t, "ResetRotation")->SetRotation(eng::Quaternion::Identity()); }
void Extensions::ResetLocalRotation(eng::Transform* t) {
  Require(t, "ResetLocalRotation")->SetLocalRotation(eng::Quaternion::Identity());
}

// These getters return the angle as the transform reports it; GetWrappedAngle turns one such as
// 350 into -10.
float Extensions::GetRotationX(const eng::Transform* t) { return Require(t, "GetRotationX")->GetEulerAngles().x; }
float Extensions::GetRotationY(const eng::Transform* t) { return Require(t, "GetRotationY")->GetEulerAngles().y; }
float Extensions::GetRotationZ(const eng::Transform* t) { return Require(t, "GetRotationZ")->GetEulerAngles().z; }
float Extensions::GetLocalRotationX(const eng::Transform* t) {
  return Require(t, "GetLocalRotationX")->GetLocalEulerAngles().x;
}
float Extensions::GetLocalRotationY(const eng::Transform* t) {
  return Require(t, "GetLocalRotationY")->GetLocalEulerAngles().y;
}
float Extensions::GetLocalRotationZ(const eng::Transform* t) {
  return Require(t, "GetLocalRotationZ")->GetLocalEulerAngles().z;
}

void Extensions::SetLocalRotationX(eng::Transform* t, float value) { SetLocalAxis(t, 0, value, "SetLocalRotationX"); }
void Extensions::SetLocalRotationY(eng::Transform* t, float value) { SetLocalAxis(t, 1, value, "SetLocalRotationY"); }
void Extensions::SetLocalRotationZ(eng::Transform* t, float value) { SetLocalAxis(t, 2, value, "SetLocalRotationZ"); }

namespace {
eng::RectTransform* RectOfImage(eng::Image* image, const char* function) {
  // Two checks under the same function name: one for the image, one for its rect transform.
  eng::RectTransform* rect = Require(image, function)->GetRectTransform();
  return Require(rect, function);
}
}  // namespace

void Extensions::SetSizeDelta(eng::Image* image, eng::Vector2 size) {
  RectOfImage(image, "SetSizeDelta")->SetSizeDelta(size);
}
void Extensions::SetSizeDeltaX(eng::Image* image, float x) {
  eng::RectTransform* rect = RectOfImage(image, "SetSizeDeltaX");
  // The setter takes both components, so the current height is read back to keep it unchanged.
  rect->SetSizeDelta({x, rect->GetSizeDelta().y});
}
void Extensions::SetSizeDeltaY(eng::Image* image, float y) {
  eng::RectTransform* rect = RectOfImage(image, "SetSizeDeltaY");
  rect->SetSizeDelta({rect->GetSizeDelta().x, y});
}

void Extensions::ConstraintRotation(eng::Transform* transform, float maxX, float maxY, float maxZ) {
  Require(transform, "ConstraintRotation");
  // Limits apply to world angles here, so a rotated parent counts toward them. The three limited
  // angles become one quaternion and are set in a single call.
  eng::Vector3 e = transform->GetEulerAngles();
  ConstrainEuler(e, maxX, maxY, maxZ);
  transform->SetRotation(eng::Quaternion::Euler(e));
}

void Extensions::ConstraintLocalRotation(eng::Transform* transform, float maxX, float maxY, float maxZ) {
  Require(transform, "ConstraintLocalRotation");
  // These angles are relative to the parent, so turning the parent does not use up the limit.
  eng::Vector3 e = transform->GetLocalEulerAngles();
  ConstrainEuler(e, maxX, maxY, maxZ);
  transform->SetLocalRotation(eng::Quaternion::Euler(e));
}

void Extensions::ConstraintLocalRotationX(eng::Transform* transform, float maxX) {
  ConstrainLocalAxis(transform, 0, maxX, "ConstraintLocalRotationX");
}
void Extensions::ConstraintLocalRotationY(eng::Transform* transform, float maxY) {
  ConstrainLocalAxis(transform, 1, maxY, "ConstraintLocalRotationY");
}
void Extensions::ConstraintLocalRotationZ(eng::Transform* transform, float maxZ) {
  ConstrainLocalAxis(transform, 2, maxZ, "ConstraintLocalRotationZ");
}

eng::Vector3 Extensions::WorldToLocal(eng::Vector3 worldPoint, eng::Vector3 originPosition, eng::Quaternion originRotation) {
  // Undoes LocalToWorld in reverse order: first the offset, then the rotation. With no rotation
  // and the origin at (10, 0, 0), the world point (12, 0, 0) gives (2, 0, 0). No scale is
  // involved.
  return eng::Quaternion::Inverse(originRotation) * (worldPoint - originPosition);
}

eng::Vector3 Extensions::LocalToWorld(eng::Vector3 localPosition, eng::Vector3 originPosition, eng::Quaternion originRotation) {
  // Rotates before moving; the other order would swing the origin's own offset around as well.
  return originRotation * localPosition + originPosition;
}

eng::Vector3 Extensions::LocalToWorld(eng::Vector3 localPosition, const eng::Transform* origin) {
  // Leaves the mapping to the transform itself instead of a position and rotation passed in.
  return Require(origin, "LocalToWorld")->TransformPoint(localPosition);
}
