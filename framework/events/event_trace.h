#pragma once
// Every raise reports itself to the framework log. OnUpdate fires every frame and the log manager writes
// nothing, so a raise only hands over what its text is made of; the text is built when someone asks for it.
#include <charconv>
#include <concepts>
#include <cstddef>
#include <locale>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/core/kestrin_log_type.h"

namespace Kestrin {

namespace detail {

template <class T>
concept TraceStreamable = requires(std::ostream& os, const T& v) { os << v; };

/// Appends the default text form of a value: numbers locale-independent, enumerations as their integer,
/// strings as they are, anything with operator<< through it, everything else as "?".
template <class T>
void AppendTraceValue(std::string& out, const void* value) {
  const T& v = *static_cast<const T*>(value);
  if constexpr (std::is_same_v<T, bool>) {
    out += v ? "true" : "false";
  } else if constexpr (std::is_arithmetic_v<T>) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, result.ptr);
  } else if constexpr (std::is_enum_v<T>) {
    const auto underlying = static_cast<std::underlying_type_t<T>>(v);
    AppendTraceValue<std::underlying_type_t<T>>(out, &underlying);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    out += std::string_view(v);
  } else if constexpr (TraceStreamable<T>) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << v;
    out += std::move(stream).str();
  } else {
    out += '?';
  }
}

}  // namespace detail

/// The trace text of one raise: "{name} invoked." or "{name} with parameter... invoked.". It only points
/// at the event's name and the raise's arguments, so it is valid during OnEventTrace and never after.
class TraceText {
 public:
  using AppendFn = void (*)(std::string& out, const void* value);

  explicit TraceText(std::string_view name) : name_(name) {}
  /// `values[k]` is formatted by `appenders[k]`; both must hold the same number (at most 3) of entries.
  TraceText(std::string_view name, std::span<const void* const> values, std::span<const AppendFn> appenders)
      : name_(name), values_(values), appenders_(appenders) {}

  std::string_view EventName() const { return name_; }
  std::size_t ParameterCount() const { return values_.size(); }
  /// Builds the text; costs a string (and a stream for streamable arguments) on every call.
  std::string Format() const;

 private:
  std::string_view name_;
  std::span<const void* const> values_;
  std::span<const AppendFn> appenders_;
};

/// Where raises send their trace: the framework log manager while it lives, nobody before it exists.
class EventTrace {
 public:
  struct Receiver {
    /// A receiver that is still registered when destroyed unregisters itself.
    virtual ~Receiver();
    /// Called once per raise, before any callback runs. Call text.Format() only if the text is wanted.
    virtual void OnEventTrace(KestrinLogType category, const TraceText& text) = 0;
  };

  /// Replaces the receiver; nullptr means raises skip the trace. The receiver is not owned.
  static void SetReceiver(Receiver* receiver) { receiver_ = receiver; }
  static Receiver* GetReceiver() { return receiver_; }

 private:
  static inline constinit Receiver* receiver_ = nullptr;
};

}  // namespace Kestrin
