#pragma once
// Base of everything the engine can destroy: game objects, components and assets.
// Lifetime is observed through Ref<T>, a weak handle that reads as none once the object is destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace eng {

class Object;

/// Shared by an object and every handle to it. `object` is cleared the moment the object is destroyed,
/// so a handle never reaches freed memory.
struct ControlBlock {
  Object* object = nullptr;
};

class Object {
 public:
  explicit Object(std::string name = {});
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// Unique per run, never reused.
  std::uint64_t GetInstanceId() const { return id_; }
  /// False from the moment the object is destroyed (also during its own destruction hooks' aftermath).
  bool IsAlive() const { return control_->object != nullptr; }
  const std::shared_ptr<ControlBlock>& Control() const { return control_; }

 protected:
  /// Called by the owner when the object is destroyed: every handle reads as none from now on.
  void MarkDestroyed() { control_->object = nullptr; }
  friend class GameObject;
  friend class Scene;
  friend class Engine;

 private:
  std::string name_;
  std::uint64_t id_;
  std::shared_ptr<ControlBlock> control_;
};

/// Weak handle. Compares equal to nullptr once its object is destroyed ("a destroyed object is none").
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {  // NOLINT(google-explicit-constructor): handles are made from raw pointers everywhere
    if (p) {
      control_ = static_cast<const Object*>(p)->Control();
      ptr_ = p;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : control_(other.control_), ptr_(other.ptr_) {}

  /// The object, or nullptr when there is none or it was destroyed.
  T* Get() const { return (control_ && control_->object) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  /// True when this handle was ever set, even if the object is gone now.
  bool WasSet() const { return control_ != nullptr; }
  const std::shared_ptr<ControlBlock>& Control() const { return control_; }

  template <class U>
  Ref<U> As() const {
    Ref<U> r;
    if (auto* p = dynamic_cast<U*>(Get())) r = Ref<U>(p);
    return r;
  }

  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.Get() == b.Get();
  }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<ControlBlock> control_;
  T* ptr_ = nullptr;
};

/// Liveness guard for callbacks stored by tweens, routines, events and services: an empty guard always
/// passes (static functions), a set one passes only while its object lives.
class AliveGuard {
 public:
  AliveGuard() = default;
  explicit AliveGuard(const Object* o) {
    if (o) control_ = o->Control();
  }
  bool IsSet() const { return control_ != nullptr; }
  bool Passes() const { return !control_ || control_->object != nullptr; }

 private:
  std::shared_ptr<ControlBlock> control_;
};

}  // namespace eng
