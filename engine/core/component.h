#pragma once
// Components: behaviour and data attached to a game object, called by the engine at fixed points of the frame.
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {

class GameObject;
class Transform;
class Engine;
class Collider;
struct Contact;
class Component;

/// The per-frame hooks a component type overrides; only those put it on the engine's walk lists.
using HookMask = std::uint8_t;
inline constexpr HookMask kFrameHook = 1;
inline constexpr HookMask kLateFrameHook = 2;
inline constexpr HookMask kPhysicsStepHook = 4;

/// What ENG_COMPONENT says about a type: its content name, its per-frame hooks and its C++ type.
struct ComponentDeclaration {
  const char* name;
  HookMask hooks;
  const std::type_info& type;
};

/// A component type's own ENG_COMPONENT line, read at compile time. `kDeclared` is false when the type has
/// none of its own (it would otherwise borrow its base's name and hooks).
template <class T>
struct ComponentTraits {
  static constexpr bool kDeclared = requires {
    typename T::EngDeclaredComponent;
    requires std::is_same_v<typename T::EngDeclaredComponent, T>;
  };
  static constexpr HookMask Hooks()
    requires kDeclared
  {
    return T::EngDeclaredHooks();
  }
  static constexpr const char* Name()
    requires kDeclared
  {
    return T::EngDeclaredName();
  }
};

namespace detail {
/// A hook counts as overridden when the member found by name in the type is no longer Component's own.
template <class Frame, class Late, class Physics>
constexpr HookMask HooksFrom(Frame, Late, Physics) {
  using Unchanged = void (Component::*)();
  return static_cast<HookMask>((std::is_same_v<Frame, Unchanged> ? 0 : kFrameHook) |
                               (std::is_same_v<Late, Unchanged> ? 0 : kLateFrameHook) |
                               (std::is_same_v<Physics, Unchanged> ? 0 : kPhysicsStepHook));
}
}  // namespace detail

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

  /// The type's ENG_COMPONENT line; a class with none in its hierarchy is abstract.
  virtual const ComponentDeclaration& Declaration() const = 0;
  /// Type name used by content files and lookups ("Base", "CanvasElement"...): the name in ENG_COMPONENT.
  const char* TypeName() const { return Declaration().name; }
  /// The per-frame hooks the type overrides (kFrameHook, kLateFrameHook, kPhysicsStepHook).
  HookMask Hooks() const { return Declaration().hooks; }

 protected:
  // Hooks. Which per-frame ones (OnFrame, OnLateFrame, OnPhysicsStep) a component gets is settled by its
  // type: overriding one puts it on that list. An override may call through to its parent's version.
  /// The first time the object is active in the hierarchy (also when the component is added to an active object).
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  /// Once, before the first physics-step, per-frame or late hook after the component was first enabled.
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnPhysicsStep() {}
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
  friend class HookList;
  friend class PhysicsEvents;

  /// Takes the hooks from the type's declaration when the component is attached. Throws std::logic_error
  /// when the class has no ENG_COMPONENT line of its own.
  void TakeDeclaration();

  GameObject* gameObject_ = nullptr;
  std::uint64_t creationIndex_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool liveEnabled_ = false;  // OnEnabled ran without a matching OnDisabled
  bool firstFrameDone_ = false;
  bool destroyed_ = false;
  HookMask hooks_ = 0;  // Hooks(), kept when the component is attached so the walks need no virtual call
};

}  // namespace eng

/// The one line a component class carries in its body (by custom right after `public:`), e.g.
/// ENG_COMPONENT(Spinner). It gives the type its content name (the class name), works out from the type which
/// per-frame hooks it overrides, and makes the class concrete: a class without a line of its own is either
/// abstract or, deriving from one that has a line, refused by AddComponent and registration at compile time
/// and by attaching at run time. It declares no access specifier, so the members after it keep their access.
/// A base's hook overrides must be protected or public so that the line of a derived class can see them.
#define ENG_COMPONENT(Type)                                                                            \
  friend struct ::eng::ComponentTraits<Type>;                                                         \
  using EngDeclaredComponent [[maybe_unused]] = Type;                                                 \
  static constexpr const char* EngDeclaredName() { return #Type; }                                   \
  static constexpr ::eng::HookMask EngDeclaredHooks() {                                               \
    return ::eng::detail::HooksFrom(&Type::OnFrame, &Type::OnLateFrame, &Type::OnPhysicsStep);       \
  }                                                                                                   \
  const ::eng::ComponentDeclaration& Declaration() const override {                                   \
    static_assert(std::is_same_v<std::remove_cvref_t<decltype(*this)>, Type>,                        \
                  "ENG_COMPONENT must name the class it is in");                                     \
    static constexpr ::eng::ComponentDeclaration declaration{#Type, EngDeclaredHooks(), typeid(Type)}; \
    return declaration;                                                                               \
  }
