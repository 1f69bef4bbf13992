#pragma once
// The controller on the rendering camera: it follows the live virtual camera (CameraRigModule says which),
// writing that camera's world pose to its own object and its lens to the Camera beside it (when there is
// one). When another camera goes live it blends there with the incoming camera's own blend or else the
// default one, starting from the pose on screen at that moment (mid-blend too); the first camera after none
// cuts in. With no candidate left it writes nothing and the camera keeps its last pose.
//
// Two clocks, each the physics step or late in the frame: the update clock picks the live camera and reads
// its pose, the blend clock moves the blend on by its own delta (scaled time). Both write what results.
//   {"$type": "CameraBrain", "defaultBlend": {"style": "cut"}, "updateClock": "lateFrame",
//    "blendClock": "physicsStep"}
// Clocks are written by name: "physicsStep", "lateFrame".
//
// A live virtual camera must not sit below the brain's object: the brain would move it along with the
// camera it drives (a warning says so when one goes live).
#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/camera_rig/camera_blend.h"
#include "engine/camera_rig/camera_pose.h"
#include "engine/camera_rig/camera_rig_module.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {

class VirtualCamera;

namespace detail {
template <>
void ReadValue<CameraUpdateClock>(const Json& j, CameraUpdateClock& v, ReadContext& ctx);
template <>
Json WriteValue<CameraUpdateClock>(const CameraUpdateClock& v, const WriteContext& ctx);
}  // namespace detail

class CameraBrain : public Component {
 public:
  ENG_COMPONENT(CameraBrain)

  /// Used when the incoming camera carries no blend of its own; read when a switch happens.
  const CameraBlendDefinition& GetDefaultBlend() const { return defaultBlend_; }
  void SetDefaultBlend(const CameraBlendDefinition& blend) { defaultBlend_ = blend; }
  /// The style alone; the time stays for when a blending style comes back.
  void SetDefaultBlendStyle(CameraBlendStyle style) { defaultBlend_.style = style; }
  /// Taken from the next pass of the chosen point on; a running blend carries on under the new clock.
  CameraUpdateClock GetUpdateClock() const { return updateClock_; }
  void SetUpdateClock(CameraUpdateClock clock) { updateClock_ = clock; }
  CameraUpdateClock GetBlendClock() const { return blendClock_; }
  void SetBlendClock(CameraUpdateClock clock) { blendClock_ = clock; }

  /// The camera followed since the last camera update; null when there was none.
  VirtualCamera* LiveCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  /// The running blend and the seconds of it gone so far; meaningful while IsBlending().
  const CameraBlendDefinition& ActiveBlend() const { return blend_; }
  float BlendElapsed() const { return elapsed_; }
  /// The pose the brain writes: the live camera's as last read, or the blend toward it.
  CameraPose Output() const;

  static void DescribeFields(Fields<CameraBrain>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class CameraRigModule;

  /// The module's pass at `clock`, `dt` seconds of that clock after its previous one.
  void Tick(const CameraRigModule& rig, CameraUpdateClock clock, float dt);
  void FollowLiveCamera(const CameraRigModule& rig);
  void Write() const;

  CameraBlendDefinition defaultBlend_;
  CameraUpdateClock updateClock_ = CameraUpdateClock::LateFrame;
  CameraUpdateClock blendClock_ = CameraUpdateClock::LateFrame;

  // Set (WasSet) while a camera was live at the last camera update, even if it has gone since.
  Ref<VirtualCamera> live_;
  CameraPose target_;
  bool blending_ = false;
  CameraPose from_;
  CameraBlendDefinition blend_;
  float elapsed_ = 0;
};

}  // namespace eng
