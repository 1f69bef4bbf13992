/*
 * Manages a component's own on/off switch, its hook mask and the routines it starts. SetEnabled
 * pairs OnEnabled with OnDisabled through liveEnabled_ and keeps the engine's live list in step.
 */
#include "engine/core/component.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace eng {

Component::Component() : creationIndex_(GetInstanceId()) {}

Component::~Component() = default;

void Component::TakeDeclaration() {
  // This cannot happen in the constructor, where the derived class's Declaration() is not yet
  // reachable.
  const ComponentDeclaration& declaration = Declaration();
  // A class that borrows its base's line would be walked with the base's hooks, so it is refused.
  if (declaration.type != typeid(*this))
    throw std::logic_error(std::string("a component class derived from ") + declaration.name +
                           " has no ENG_COMPONENT line of its own");
  hooks_ = declaration.hooks;
}

Transform* Component::GetTransform() const { return gameObject_ ? gameObject_->GetTransform() : nullptr; }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->IsActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  // The switch is already recorded, but no hook runs from here while the object is inactive or
  // before OnCreated.
  if (!gameObject_ || !gameObject_->IsActiveInHierarchy() || !created_) return;
  auto* engine = Engine::Current();
  if (enabled) {
    if (!liveEnabled_) {
      // Set before the hook runs, so an OnEnabled that disables its own component still gets the
      // matching OnDisabled.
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

RoutineHandle Component::StartRoutine(Routine routine) {
  auto* engine = Engine::Current();
  // enabled_ is not tested: a disabled component on an active object can still start routines. A
  // refusal returns an empty handle.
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
