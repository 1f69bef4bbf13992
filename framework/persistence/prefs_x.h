#pragma once
// Typed access to the player's key-value store: booleans and counters as integers, lists, arrays and whole
// records as compact JSON text. Every subsystem keeps its progress through these operations, so the stored
// forms below are what every installation holds:
//   SetBool("sound", true)               -> integer 1
//   SetArray<int>("unl_skins", {0, 17})  -> {"array":[0,17]}
//   SetList<PowerUpType>(key, {...})     -> {"list":[1,3]}
//   Write("rec", record)                 -> {"skinHash":5,"adWatchCount":2} (fields in declaration order)
// Nothing is cached: every read goes to the store and every write reaches it at once.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/content_error.h"
#include "engine/assets/fields.h"
#include "engine/assets/json_io.h"
#include "engine/core/key_value_store.h"
#include "framework/persistence/prefs_keys.h"

namespace Kestrin::Utils {

/// Static operations over the running engine's store (eng::Engine::Current()->Store()). Every operation
/// throws std::logic_error when no engine is running. Main thread only.
///
/// Element and record types: integers, enums (stored as their integer values) and records with
/// DescribeFields (their declared fields only). Lists and arrays are both std::vector<T> here; they differ
/// only in the member name of their stored form.
///
/// A stored text that cannot be read back (corrupt, cut short, or of another shape) is logged as an error
/// naming the key, and the read gives what a missing key would give. So is a key that holds another kind
/// of value (a text where an integer belongs). The stored value itself stays until its owner writes the
/// key again, so nothing is lost to a read. No operation throws for anything the store holds.
///
/// Floats: JSON has no NaN or infinity, so a write whose value holds one is refused (logged with the key
/// and the field; the key keeps what it held), and a null float in a stored record (written by an older
/// build) reads as that field's default while the other fields keep their stored values.
class PrefsX {
 public:
  PrefsX() = delete;

  /// The stored form of a list: an object whose only member "list" holds the elements in order.
  template <class T>
  struct ListWrapper {
    std::vector<T> list;

    /// Holds a new empty list.
    ListWrapper() = default;
    /// Holds a copy of `values`, never the caller's list itself.
    explicit ListWrapper(const std::vector<T>& values) : list(values) {}

    static void DescribeFields(eng::Fields<ListWrapper>& f) { f("list", &ListWrapper::list); }
  };

  /// The stored form of an array: an object whose only member "array" holds the elements in order.
  template <class T>
  struct ArrayWrapper {
    std::vector<T> array;

    ArrayWrapper() = default;
    /// Takes `values` as its array; move an array in to have the wrapper hold that very storage.
    explicit ArrayWrapper(std::vector<T> values) : array(std::move(values)) {}

    static void DescribeFields(eng::Fields<ArrayWrapper>& f) { f("array", &ArrayWrapper::array); }
  };

  /// True exactly when the integer under `key` is 1 (a stored 2 reads false); `defaultValue` when missing.
  static bool GetBool(std::string_view key, bool defaultValue);
  /// Stores the integer 1 for true, 0 for false.
  static void SetBool(std::string_view key, bool value);

  // Counters are 32-bit stored integers. Sums and differences are exact and then clamped to the int32
  // range, so a counter stops at its limit instead of wrapping round to the other sign.

  /// Stores the integer under `key` (or `defaultValue`) plus 1.
  static void Increment(std::string_view key, int defaultValue);
  /// Stores the integer under `key` (or `defaultValue`) plus `value`.
  static void Increase(std::string_view key, int defaultValue, int value);
  /// Stores (the integer under `key`, or `defaultValue`, plus 1) % `modulo`, a truncating remainder that
  /// takes the sign of the dividend (-3 with modulo 5 gives -2). A `modulo` of 0 logs an error and leaves
  /// the key as it is.
  static void IncrementModulo(std::string_view key, int defaultValue, int modulo);
  /// Stores the integer under `key` (or `defaultValue`) minus `value`.
  static void Decrease(std::string_view key, int defaultValue, int value);

  /// The array stored under `key`; a new array equal to `defaultValues` when the key is missing or its text
  /// cannot be read. A present key ignores the default.
  template <class T>
  static std::vector<T> GetArray(std::string_view key, const std::vector<T>& defaultValues) {
    return ReadWrapped<ArrayWrapper<T>>(key, ArrayWrapper<T>(defaultValues), "array").array;
  }
  /// Replaces whatever `key` held by {"array":[...]}.
  template <class T>
  static void SetArray(std::string_view key, const std::vector<T>& values) {
    WriteChecked<ArrayWrapper<T>>(key, eng::ToJson(ArrayWrapper<T>(values)));
  }

  /// The list stored under `key`; a new empty list when the key is missing or its text cannot be read.
  template <class T>
  static std::vector<T> GetList(std::string_view key) {
    return GetList<T>(key, std::vector<T>{});
  }
  /// The list stored under `key`; a new list equal to `defaultValues` when the key is missing or its text
  /// cannot be read. A present key ignores the default, so {"list":[]} reads empty whatever the default.
  template <class T>
  static std::vector<T> GetList(std::string_view key, const std::vector<T>& defaultValues) {
    return ReadWrapped<ListWrapper<T>>(key, ListWrapper<T>(defaultValues), "list").list;
  }
  /// Replaces whatever `key` held by {"list":[...]}.
  template <class T>
  static void SetList(std::string_view key, const std::vector<T>& values) {
    WriteChecked<ListWrapper<T>>(key, eng::ToJson(ListWrapper<T>(values)));
  }

  /// Appends `value` to the stored list (a new empty one when missing), also when an equal one is there.
  template <class T>
  static void AddValueToList(std::string_view key, const T& value) {
    AddValueToList<T>(key, std::vector<T>{}, value);
  }
  /// Appends `value` to the stored list, starting from `defaultValues` when the key is missing.
  template <class T>
  static void AddValueToList(std::string_view key, const std::type_identity_t<std::vector<T>>& defaultValues,
                             const T& value) {
    std::vector<T> list = GetList<T>(key, defaultValues);
    list.push_back(value);
    SetList<T>(key, list);
  }

  /// The record stored under `key`; a new T made without arguments when the key is missing or its text
  /// cannot be read. Fields the text leaves out keep their constructed values; members it has that T no
  /// longer declares are skipped.
  template <eng::HasFields T>
  static T Read(std::string_view key) {
    static_assert(std::is_default_constructible_v<T>, "a stored record is made without arguments");
    const std::optional<std::string> text = StoredText(key, "a record");
    if (!text) return T{};
    try {
      T out{};
      eng::ReadContext ctx({}, StoredValueOptions());
      eng::FromJsonText(*text, out, ctx);
      ReportNullFloats(key, ctx);
      return out;
    } catch (const eng::ContentError& e) {
      ReportUnreadable(key, e);
    }
    // A fresh record: half of a failed read must not pass for stored data.
    return T{};
  }
  /// Replaces whatever `key` held by the JSON of `data`.
  template <eng::HasFields T>
  static void Write(std::string_view key, const T& data) {
    WriteChecked<T>(key, eng::ToJson(data));
  }

 private:
  static eng::KeyValueStore& Store();
  static eng::ReadOptions StoredValueOptions() {
    return eng::ReadOptions{.allowUnknownFields = true, .nullFloatsKeepValue = true};
  }
  static void ReportUnreadable(std::string_view key, const eng::ContentError& error);
  static void ReportNullFloats(std::string_view key, const eng::ReadContext& ctx);
  /// The text under `key`; nothing when the key is missing or holds another kind of value (logged, naming
  /// `expected`).
  static std::optional<std::string> StoredText(std::string_view key, const char* expected);
  /// Stores `json` unless it holds a null float (logged with the key and the field; the key keeps its value).
  static void WriteJson(std::string_view key, const eng::Json& json, const std::optional<std::string>& nullFloat);

  template <class T>
  static void WriteChecked(std::string_view key, const eng::Json& json) {
    WriteJson(key, json, eng::FindNullFloat(json, eng::detail::ShapeOf<T>()));
  }

  // Reads the text under `key`, a missing key and an unreadable one both giving a new copy of the default.
  template <class Wrapper>
  static Wrapper ReadWrapped(std::string_view key, const Wrapper& fallback, const char* member) {
    if (const std::optional<std::string> text = StoredText(key, member == std::string_view("list") ? "a list" : "an array"))
      if (auto read = TryReadWrapped<Wrapper>(key, *text, member)) return std::move(*read);
    return fallback;
  }

  template <class Wrapper>
  static std::optional<Wrapper> TryReadWrapped(std::string_view key, const std::string& text, const char* member) {
    try {
      eng::ReadContext ctx({}, StoredValueOptions());
      const eng::Json json = eng::ParseJson(text, ctx.File());
      // Without its member the text is of another shape; reading it would quietly give an empty list.
      if (!json.is_object() || !json.contains(member))
        ctx.Expected(std::string("an object with the member \"") + member + "\"", json);
      Wrapper out;
      eng::FromJson(json, out, ctx);
      ReportNullFloats(key, ctx);
      return out;
    } catch (const eng::ContentError& e) {
      ReportUnreadable(key, e);
    }
    return std::nullopt;
  }
};

}  // namespace Kestrin::Utils
