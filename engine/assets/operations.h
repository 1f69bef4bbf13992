#pragma once
// The Operations<T> builder's members (declared in operation_list.h): included by the .cpp that writes a
// DescribeOperations body. An argument is read, written and cloned as a field of its type would be.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/assets/operation_list.h"
#include "engine/core/component.h"

namespace eng {

namespace detail {

/// How an operation's parameter type is held with a call: a pointer to an object as a handle, so a call
/// whose argument was destroyed passes null instead of freed memory.
template <class A>
struct HeldArgument {
  using Type = std::remove_cvref_t<A>;
  static const Type& Pass(const Type& held) { return held; }
};
template <class U>
struct HeldArgument<U*> {
  using Type = Ref<std::remove_cv_t<U>>;
  static U* Pass(const Type& held) { return held.Get(); }
};

/// What content gives for an argument of type V, for messages.
template <class V>
std::string ArgumentPhrase() {
  if constexpr (std::is_same_v<V, bool>) {
    return "true or false";
  } else if constexpr (std::is_integral_v<V>) {
    return "an integer";
  } else if constexpr (std::is_floating_point_v<V>) {
    return "a number";
  } else if constexpr (std::is_same_v<V, std::string>) {
    return "a string";
  } else if constexpr (IsRef<V>::value) {
    using U = std::remove_reference_t<decltype(*std::declval<V>().Get())>;
    if constexpr (std::is_same_v<U, GameObject>) return "a reference to an object";
    else return "a reference to a " + ShortNameOf<U>();
  } else {
    static_assert(kAlwaysFalse<V>,
                  "an operation's argument is bool, an integer, float, double, std::string, or an object or component");
  }
}

template <class V>
class CallArgumentOf final : public CallArgument {
 public:
  explicit CallArgumentOf(V v) : value(std::move(v)) {}
  Json Write(const WriteContext& ctx) const override { return WriteValue(value, ctx); }
  std::shared_ptr<const CallArgument> Clone(const CloneContext& ctx) const override {
    auto copy = std::make_shared<CallArgumentOf>(value);
    CloneValue(value, copy->value, ctx);
    return copy;
  }

  V value;
};

}  // namespace detail

template <class T>
template <class C>
Operations<T>& Operations<T>::operator()(const char* name, void (C::*method)()) {
  static_assert(std::is_base_of_v<Component, T>, "operations belong to component types");
  static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or one of its bases");
  OperationList::Operation op;
  op.name = name;
  op.invoke = [method](Component& c, const CallArgument*) {
    if (auto* t = dynamic_cast<T*>(&c)) (t->*method)();
  };
  list_.Add(std::move(op));
  return *this;
}

template <class T>
template <class C, class A>
Operations<T>& Operations<T>::operator()(const char* name, void (C::*method)(A)) {
  static_assert(std::is_base_of_v<Component, T>, "operations belong to component types");
  static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or one of its bases");
  using Held = detail::HeldArgument<A>;
  using V = typename Held::Type;
  OperationList::Operation op;
  op.name = name;
  op.argument = detail::ArgumentPhrase<V>();
  op.readArgument = [](const Json& j, ReadContext& ctx) -> std::shared_ptr<const CallArgument> {
    auto held = std::make_shared<detail::CallArgumentOf<V>>(V{});
    detail::ReadValue(j, held->value, ctx);
    return held;
  };
  op.invoke = [method](Component& c, const CallArgument* argument) {
    auto* t = dynamic_cast<T*>(&c);
    auto* held = dynamic_cast<const detail::CallArgumentOf<V>*>(argument);
    if (t && held) (t->*method)(Held::Pass(held->value));
  };
  list_.Add(std::move(op));
  return *this;
}

template <class T>
template <class Base>
Operations<T>& Operations<T>::Inherit() {
  static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>, "Inherit takes a base class");
  // The base's invokers cast to the base, which a component of T is.
  for (const auto& op : OperationsOf<Base>().All()) list_.Add(op);
  return *this;
}

}  // namespace eng
