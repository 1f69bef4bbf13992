#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace eng {

Component::Component() : creationIndex_(GetInstanceId()) {}

Component::~Component() = default;

Transform* Component::GetTransform() const { return gameObject_ ? gameObject_->GetTransform() : nullptr; }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->IsActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  if (!gameObject_ || !gameObject_->IsActiveInHierarchy() || !created_) return;
  auto* engine = Engine::Current();
  if (enabled) {
    if (!liveEnabled_) {
      liveEnabled_ = true;
      if (engine) engine->RegisterLive(this);
      OnEnabled();
    }
  } else if (liveEnabled_) {
    liveEnabled_ = false;
    if (engine) engine->UnregisterLive(this);
    OnDisabled();
  }
}

// The base per-frame hooks mark themselves unused: the engine drops the component from that list.
void Component::OnFrame() { unusedHooks_ |= kFrame; }
void Component::OnLateFrame() { unusedHooks_ |= kLate; }
void Component::OnPhysicsStep() { unusedHooks_ |= kPhysics; }

RoutineHandle Component::StartRoutine(Routine routine) {
  auto* engine = Engine::Current();
  if (!engine || destroyed_ || !gameObject_ || !gameObject_->IsActiveInHierarchy()) return {};
  return engine->Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (auto* engine = Engine::Current()) engine->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (auto* engine = Engine::Current()) engine->Routines().StopOwnedBy(this);
}

}  // namespace eng
