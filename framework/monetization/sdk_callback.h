#pragma once
// A callback handed to the publisher SDK wrappers. The SDK answers on a later frame, by which time the
// screen that asked may be gone: a callback bound to an object does nothing once that object is destroyed.
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/core/object.h"
#include "framework/events/callback.h"

namespace Kestrin {

template <class... Args>
class SdkCallback {
 public:
  /// Empty: nothing runs.
  SdkCallback() = default;
  SdkCallback(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): "no callback" reads as nullptr
  /// From `Kestrin::Bind<&LoseScreen::OnSkipRewarded>(this)`: bound with the object's liveness.
  template <auto Method>
  SdkCallback(detail::BoundMember<Method> bound)  // NOLINT(google-explicit-constructor)
      : SdkCallback(Callback<Args...>(bound)) {}
  template <auto Function>
  SdkCallback(detail::BoundFunction<Function> bound)  // NOLINT(google-explicit-constructor)
      : SdkCallback(Callback<Args...>(bound)) {}
  SdkCallback(const Callback<Args...>& callback)  // NOLINT(google-explicit-constructor)
      : fn_([callback](Args... args) { callback(args...); }) {}
  /// Any function, run only while `owner` lives; a null owner (static code) always runs it.
  SdkCallback(const eng::Object* owner, std::function<void(Args...)> fn) : fn_(std::move(fn)), guard_(owner) {}

  explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()(Args... args) const {
    if (fn_ && guard_.Passes()) fn_(args...);
  }

 private:
  std::function<void(Args...)> fn_;
  eng::AliveGuard guard_;
};

}  // namespace Kestrin
