#pragma once
// What Extensions' templates and source files lean on: the collection and callable concepts, the engine
// generator, the locale-free number texts, the element text of Print and ToKestrinString, and the null check.
#include <charconv>
#include <functional>
#include <locale>
#include <optional>
#include <ostream>
#include <ranges>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/random.h"

namespace Kestrin::Utils::detail {

/// A collection that can be read by position: std::vector, std::array, std::span, C arrays.
template <class C>
concept IndexedRange = std::ranges::random_access_range<C> && std::ranges::sized_range<C>;

template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<eng::Ref<U>> : std::true_type {};

template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
/// Callables that can be empty: std::function and function pointers.
template <class F>
concept NullableCallable =
    IsStdFunction<std::remove_cvref_t<F>>::value || std::is_pointer_v<std::remove_cvref_t<F>>;

template <class T>
concept Streamable = requires(std::ostream& os, const T& v) { os << v; };

/// `p`, or std::invalid_argument naming the helper when it is null.
template <class P>
P* Require(P* p, const char* function) {
  if (!p) throw std::invalid_argument(std::string("Extensions::") + function + ": argument is null");
  return p;
}

/// The engine's shared generator; throws std::logic_error when no engine runs.
eng::Random& EngineRandom();

/// Shortest text that reads back as the same value, never locale-dependent.
template <class F>
std::string FloatText(F value) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

template <class I>
std::string IntegerText(I value) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

/// Text of one element for Print and ToKestrinString. An absent element (null pointer, dead handle,
/// empty optional) gives the empty text; objects give their name.
template <class T>
std::string ElementText(const T& value) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<V, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<V, std::string_view>) {
    return std::string(value);
  } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
    return value ? std::string(value) : std::string();
  } else if constexpr (std::is_same_v<V, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_same_v<V, char>) {
    return std::string(1, value);
  } else if constexpr (std::is_floating_point_v<V>) {
    return FloatText(value);
  } else if constexpr (std::is_integral_v<V>) {
    return IntegerText(value);
  } else if constexpr (std::is_enum_v<V>) {
    return IntegerText(static_cast<std::underlying_type_t<V>>(value));
  } else if constexpr (IsOptional<V>::value) {
    return value ? ElementText(*value) : std::string();
  } else if constexpr (IsRef<V>::value) {
    return value ? ElementText(value.Get()) : std::string();
  } else if constexpr (std::is_pointer_v<V>) {
    if (!value) return std::string();
    if constexpr (std::is_base_of_v<eng::Object, std::remove_cv_t<std::remove_pointer_t<V>>>) {
      return value->IsAlive() ? value->GetName() : std::string();
    } else {
      return ElementText(*value);
    }
  } else if constexpr (std::is_base_of_v<eng::Object, V>) {
    return value.GetName();
  } else if constexpr (Streamable<V>) {
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os << value;
    return os.str();
  } else {
    static_assert(sizeof(V) == 0, "this element type has no text; give it an operator<<");
  }
}

}  // namespace Kestrin::Utils::detail
