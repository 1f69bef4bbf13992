/*
 * Keeps the enabled cameras and brains of one engine and ticks the brains at two stages, physics
 * and late frame. Run hands each brain this module, the stage's clock and the time step.
 * LiveCandidate picks the winning camera from the list that Register and Unregister maintain.
 */
#include "engine/camera_rig/camera_rig_module.h"

#include <algorithm>

#include "engine/camera_rig/camera_brain.h"
#include "engine/camera_rig/virtual_camera.h"
#include "engine/core/engine.h"

namespace eng {

std::vector<StageEntry> CameraRigModule::StageEntries() {
  return {{EngineStage::Physics, module_order::kCameraRigPhysics, [this] { Run(CameraUpdateClock::PhysicsStep); }},
          {EngineStage::LateFrame, module_order::kCameraRigLate, [this] { Run(CameraUpdateClock::LateFrame); }}};
}

void CameraRigModule::Register(VirtualCamera& camera) {
  // Dropping the old entry first keeps one entry per camera and gives it a fresh activation
  // number.
  Unregister(camera);
  cameras_.push_back({&camera, ++activations_});
}

void CameraRigModule::Unregister(VirtualCamera& camera) {
  std::erase_if(cameras_, [&](const Candidate& c) { return c.camera == &camera; });
}

void CameraRigModule::Register(CameraBrain& brain) {
  // A brain listed twice would tick twice per stage.
  if (std::find(brains_.begin(), brains_.end(), &brain) == brains_.end()) brains_.push_back(&brain);
}

void CameraRigModule::Unregister(CameraBrain& brain) { std::erase(brains_, &brain); }

VirtualCamera* CameraRigModule::LiveCandidate() const {
  const Candidate* best = nullptr;
  // With priorities 10, 20 and 20 and activations 1, 2 and 3, the third camera wins: priority
  // decides first, then the higher activation.
  for (const Candidate& c : cameras_) {
    if (!best || c.camera->GetPriority() > best->camera->GetPriority() ||
        (c.camera->GetPriority() == best->camera->GetPriority() && c.activation > best->activation))
      best = &c;
  }
  return best ? best->camera : nullptr;
}

CameraRigModule* CameraRigModule::OfCurrentEngine(bool create) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  return create ? &engine->EnsureModule<CameraRigModule>() : engine->FindModule<CameraRigModule>();
}

void CameraRigModule::Run(CameraUpdateClock clock) {
  if (brains_.empty()) return;
  // Inside a physics step the engine's delta is the fixed step.
  const float dt = GetEngine() ? GetEngine()->GetTime().deltaTime : 0.0f;
  // By index: a brain runs no game code, but should one come or go meanwhile the loop stays in bounds.
  for (std::size_t i = 0; i < brains_.size(); ++i) brains_[i]->Tick(*this, clock, dt);
}

}  // namespace eng
