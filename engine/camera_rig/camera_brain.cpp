#include "engine/camera_rig/camera_brain.h"

#include <string>

#include "engine/assets/named_enum.h"
#include "engine/camera_rig/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace eng {

namespace {
constexpr detail::EnumNames<CameraUpdateClock, 2> kClockNames{
    {{CameraUpdateClock::PhysicsStep, "physicsStep"}, {CameraUpdateClock::LateFrame, "lateFrame"}}};
}  // namespace

namespace detail {
template <>
void ReadValue<CameraUpdateClock>(const Json& j, CameraUpdateClock& v, ReadContext& ctx) {
  ReadEnumName(j, v, ctx, kClockNames);
}
template <>
Json WriteValue<CameraUpdateClock>(const CameraUpdateClock& v, const WriteContext&) {
  return WriteEnumName(v, kClockNames);
}
}  // namespace detail

CameraPose CameraBrain::Output() const {
  return blending_ ? CameraPose::Blend(from_, target_, blend_.Weight(elapsed_)) : target_;
}

void CameraBrain::OnEnabled() {
  // Back on after a pause: whatever was live before, the first camera now cuts in.
  live_ = nullptr;
  blending_ = false;
  if (CameraRigModule* rig = CameraRigModule::OfCurrentEngine(true)) rig->Register(*this);
}

void CameraBrain::OnDisabled() {
  if (CameraRigModule* rig = CameraRigModule::OfCurrentEngine(false)) rig->Unregister(*this);
}

void CameraBrain::Tick(const CameraRigModule& rig, CameraUpdateClock clock, float dt) {
  const bool blendPart = blendClock_ == clock;
  const bool cameraPart = updateClock_ == clock;
  if (!blendPart && !cameraPart) return;
  // The blend moves on before a switch can start another, so a blend is written at its start first.
  if (blendPart && blending_) {
    elapsed_ += dt;
    if (elapsed_ >= blend_.time) blending_ = false;
  }
  if (cameraPart) FollowLiveCamera(rig);
  if (live_.WasSet()) Write();
}

void CameraBrain::FollowLiveCamera(const CameraRigModule& rig) {
  VirtualCamera* next = rig.LiveCandidate();
  VirtualCamera* current = live_.Get();
  if (next != current || (!next && live_.WasSet())) {
    if (!next) {
      live_ = nullptr;
      blending_ = false;
      return;
    }
    const CameraBlendDefinition& blend = next->HasBlendIn() ? next->GetBlendIn() : defaultBlend_;
    if (live_.WasSet() && !blend.IsCut()) {
      // From the pose on screen now: the outgoing camera where it is at this moment (a gone one where it was
      // last read), blended as far as a running blend had got.
      if (current) target_ = current->Pose();
      from_ = Output();
      blend_ = blend;
      elapsed_ = 0;
      blending_ = true;
    } else {
      blending_ = false;
    }
    live_ = next;
    const Transform* own = GetTransform();
    if (own && next->GetTransform() != own && next->GetTransform()->IsChildOf(own))
      Log::Warning("CameraBrain: the live virtual camera " + next->GetGameObject()->GetName() +
                       " sits below the camera it drives, so every update moves it too; place it elsewhere",
                   this);
  }
  if (next) target_ = next->Pose();
}

void CameraBrain::Write() const {
  const CameraPose out = Output();
  if (Transform* t = GetTransform()) {
    t->SetPosition(out.position);
    t->SetRotation(out.rotation);
  }
  if (Camera* camera = GetComponent<Camera>()) {
    camera->SetFieldOfView(out.lens.fieldOfView);
    camera->SetNearClipPlane(out.lens.nearClipPlane);
    camera->SetFarClipPlane(out.lens.farClipPlane);
  }
}

void CameraBrain::DescribeFields(Fields<CameraBrain>& f) {
  f("defaultBlend", &CameraBrain::defaultBlend_)("updateClock", &CameraBrain::updateClock_)(
      "blendClock", &CameraBrain::blendClock_);
}

}  // namespace eng
