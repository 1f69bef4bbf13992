#pragma once
// A callback is a function bound to one object, or to none for a free or static function. Unlike
// std::function it has an identity (function, object), so a handler unsubscribes by building the same
// callback again.
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/object.h"

namespace Kestrin {

template <class... Args>
class Event;

namespace detail {

template <class>
struct MemberClass;
template <class R, class C>
struct MemberClass<R C::*> {
  using type = C;
};
template <auto Method>
using MemberClassOf = typename MemberClass<decltype(Method)>::type;

template <auto Function>
concept MemberFunction = std::is_member_function_pointer_v<decltype(Function)>;
template <auto Function>
concept FreeFunction = std::is_pointer_v<decltype(Function)> &&
                       std::is_function_v<std::remove_pointer_t<decltype(Function)>>;

// The address of this byte names the bound function. Linkers fold identical code and read-only data,
// never writable data, so two methods with the same body still get different tags.
template <auto Function>
struct CallbackTag {
  static inline char id = 0;
};

}  // namespace detail

// GCC keeps the code made for a method of a class in an unnamed namespace in a link-time group named
// after that method, so two files whose unnamed-namespace classes share a name and a bound method end up
// sharing one copy, the other file's. Give file-local subscriber types names of their own.

/// A function bound to an object, called with the event's arguments. Two callbacks are equal when they
/// name the same function bound to the same object. A callback bound to an eng::Object does nothing once
/// that object is destroyed; one bound to a plain object relies on the caller to unsubscribe in time.
template <class... Args>
class Callback {
  static_assert(sizeof...(Args) <= 3, "events take at most three parameters");
  static_assert((!std::is_rvalue_reference_v<Args> && ...),
                "every callback of a raise gets the same arguments: pass by value or by lvalue reference");

 public:
  using Invoker = void (*)(void* object, Args... args);

  /// `Callback<int>::Of<&Countdown::OnTick>(this)`. `object` must not be null.
  template <auto Method>
    requires detail::MemberFunction<Method>
  static Callback Of(detail::MemberClassOf<Method>* object) {
    using C = detail::MemberClassOf<Method>;
    static_assert(std::is_invocable_v<decltype(Method), C*, Args&...>,
                  "the method cannot be called with the event's parameters");
    Callback cb(&detail::CallbackTag<Method>::id, object, [](void* o, Args... args) {
      std::invoke(Method, static_cast<C*>(o), args...);
    });
    cb.Watch(object);
    return cb;
  }

  /// `Callback<>::Of<&OnSceneLoaded>()` for a free or static function.
  template <auto Function>
    requires detail::FreeFunction<Function>
  static Callback Of() {
    static_assert(std::is_invocable_v<decltype(Function), Args&...>,
                  "the function cannot be called with the event's parameters");
    return Callback(&detail::CallbackTag<Function>::id, nullptr,
                    [](void*, Args... args) { std::invoke(Function, args...); });
  }

  /// Runs the function, unless its eng::Object was destroyed.
  void operator()(Args... args) const {
    if (guard_.Passes()) invoke_(object_, args...);
  }
  /// False once the bound eng::Object is destroyed; always true for plain objects and free functions.
  bool IsLive() const { return guard_.Passes(); }

  friend bool operator==(const Callback& a, const Callback& b) {
    return a.tag_ == b.tag_ && a.object_ == b.object_ && a.lifetime_ == b.lifetime_;
  }

 private:
  template <class...>
  friend class Event;

  Callback(const void* tag, void* object, Invoker invoke) : tag_(tag), object_(object), invoke_(invoke) {}

  template <class C>
  void Watch(C* object) {
    const eng::Object* watched = nullptr;
    if constexpr (std::is_convertible_v<C*, const eng::Object*>) {
      watched = object;
    } else if constexpr (std::is_polymorphic_v<C>) {
      watched = dynamic_cast<const eng::Object*>(object);  // bound through an interface of a component
    }
    if (!watched) return;
    guard_ = eng::AliveGuard(watched);
    // A new object may later live at the same address; its control block tells it apart from the dead one.
    lifetime_ = watched->Control().get();
  }

  const void* tag_;
  void* object_;
  Invoker invoke_;
  const void* lifetime_ = nullptr;
  eng::AliveGuard guard_;
};

namespace detail {

template <auto Method>
struct BoundMember {
  MemberClassOf<Method>* object;
  template <class... Args>
  operator Callback<Args...>() const {  // NOLINT(google-explicit-constructor): takes the event's signature
    return Callback<Args...>::template Of<Method>(object);
  }
};

template <auto Function>
struct BoundFunction {
  template <class... Args>
  operator Callback<Args...>() const {  // NOLINT(google-explicit-constructor): takes the event's signature
    return Callback<Args...>::template Of<Function>();
  }
};

}  // namespace detail

/// `Events::SceneLoaded += Kestrin::Bind<&ScreenLoader::OnSceneLoaded>(this);` (and `-=` to leave).
/// The parameter types come from the event it is added to; equal to the matching Callback<...>::Of.
template <auto Method>
  requires detail::MemberFunction<Method>
detail::BoundMember<Method> Bind(detail::MemberClassOf<Method>* object) {
  return {object};
}

/// `Events::SceneLoaded += Kestrin::Bind<&OnSceneLoaded>();` for a free or static function.
template <auto Function>
  requires detail::FreeFunction<Function>
detail::BoundFunction<Function> Bind() {
  return {};
}

}  // namespace Kestrin
