#pragma once
// Components: behaviour and data attached to a game object, called by the engine at fixed points of the frame.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {

class GameObject;
class Transform;
class Engine;
class Collider;
struct Contact;

class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject* GetGameObject() const { return gameObject_; }
  Transform* GetTransform() const;
  /// The component's own switch; the hooks run only while it is on and its object is active in the hierarchy.
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  /// Creation order across the run; the per-frame lists are kept in this order.
  std::uint64_t CreationIndex() const { return creationIndex_; }
  /// Whether OnCreated has run.
  bool WasCreated() const { return created_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  /// Starts a routine owned by this component's object; its first step runs inside this call.
  /// It ends without its remaining steps when the object is deactivated or destroyed (not when only
  /// this component is disabled).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  /// Stops every routine this component started.
  void StopAllRoutines();

  /// Type name used by content files and lookups ("Base", "CanvasElement"...). Registered types override it.
  virtual const char* TypeName() const { return "Component"; }

 protected:
  // Hooks. The per-frame ones (OnFrame, OnLateFrame, OnPhysicsStep) must not be called through from an
  // override: the base versions tell the engine the hook is unused, so the component leaves that list.
  /// The first time the object is active in the hierarchy (also when the component is added to an active object).
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  /// Once, before the first physics-step, per-frame or late hook after the component was first enabled.
  virtual void OnFirstFrame() {}
  virtual void OnFrame();
  virtual void OnLateFrame();
  virtual void OnPhysicsStep();
  /// When the component or its object is destroyed, if OnCreated ran.
  virtual void OnDestroyed() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  // Physics notices, after the physics step that found them. Every component on the objects of both sides
  // gets them (disabled ones too, so a notice can switch a component on). `other` is the collider of the other
  // side; it and everything it leads to lives at least until the hook returns.
  /// A trigger pair started overlapping.
  virtual void OnTriggerEntered(Collider& /*other*/) {}
  /// A trigger pair stopped overlapping. Not sent when either side was disabled, deactivated or destroyed.
  virtual void OnTriggerExited(Collider& /*other*/) {}
  /// Two solid colliders started touching.
  virtual void OnContactStarted(const Contact& /*contact*/) {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class HookLists;
  friend class PhysicsEvents;

  enum HookBits : std::uint8_t { kFrame = 1, kLate = 2, kPhysics = 4 };

  GameObject* gameObject_ = nullptr;
  std::uint64_t creationIndex_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool liveEnabled_ = false;  // OnEnabled ran without a matching OnDisabled
  bool firstFrameDone_ = false;
  bool destroyed_ = false;
  std::uint8_t unusedHooks_ = 0;  // hooks whose base version ran: never called again
};

}  // namespace eng
