#pragma once
// What registering a type needs of its field list: the type-erased FieldList, the Fields<T> builder's shape and
// FieldsOf<T>, without the JSON reading and writing behind them. The builder's members are defined in
// engine/assets/fields.h, which every .cpp that writes a DescribeFields body includes.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/fields_fwd.h"

namespace eng {

/// JSON as the content layer reads and writes it: objects keep their keys in file (or declaration) order.
using Json = nlohmann::ordered_json;

class ReadContext;
class WriteContext;
class CloneContext;
struct Vector2;
struct Vector3;
struct Vector4;
struct Vector2Int;
struct Vector3Int;
struct Quaternion;
struct Color;
struct Rect;
struct Keyframe;
struct GradientColorKey;
struct GradientAlphaKey;
class AnimationCurve;
class Gradient;
class Transform;
class FieldList;

/// The values content may give a number field: from min to max, both included.
struct FieldRange {
  double min = 0;
  double max = 0;
};

/// What a field holds, for tools that rewrite content files without reading them into objects (the formatter).
struct FieldShape {
  enum class Kind { Value, Float, Record, Sequence };
  Kind kind = Kind::Value;
  /// Record: its field list.
  const FieldList& (*fields)() = nullptr;
  /// Sequence: the shape of its elements.
  const FieldShape& (*element)() = nullptr;
};

/// A type's fields with the type erased: the operations take a pointer to the described type.
class FieldList {
 public:
  struct Field {
    std::string name;
    std::function<void(const Json&, void*, ReadContext&)> read;
    std::function<Json(const void*, const WriteContext&)> write;
    std::function<void(const void*, void*, const CloneContext&)> clone;
    /// Set by Fields::Range: a number (or every number of an array) outside it is refused before reading.
    std::optional<FieldRange> range;
    /// Set by Fields::OneOf: the only strings the field takes.
    std::vector<std::string> choices;
    /// What the field holds; null for a field added by hand.
    const FieldShape& (*shape)() = nullptr;
  };

  explicit FieldList(std::string typeName = {}) : typeName_(std::move(typeName)) {}

  /// The type's name for messages.
  const std::string& TypeName() const { return typeName_; }
  const std::vector<Field>& All() const { return fields_; }
  const Field* Find(std::string_view name) const;
  /// Throws std::logic_error when the name is taken.
  void Add(Field field);
  /// The field added last, for the declaration modifiers (Range, OneOf). Throws std::logic_error when empty.
  Field& Last();

  /// Whether the type also reads from an array of its fields in declaration order (the math types).
  bool HasArrayForm() const { return arrayForm_; }
  void SetArrayForm() { arrayForm_ = true; }

  /// Reads a JSON object into `target`. Missing fields keep their values; keys in `reserved` belong to the
  /// caller ("$type"...) and are skipped; other unknown keys fail unless the options allow them. A type with
  /// an array form also takes an array with exactly one element per field.
  void Read(const Json& json, void* target, ReadContext& ctx, std::initializer_list<std::string_view> reserved = {}) const;
  /// Reads one field's value, refusing values outside its range or choices first.
  static void ReadField(const Field& field, const Json& value, void* target, ReadContext& ctx);
  /// An object with every field, in declaration order.
  Json Write(const void* target, const WriteContext& ctx) const;
  /// Copies every field from `source` to `target`, remapping references through `ctx`.
  void Clone(const void* source, void* target, const CloneContext& ctx) const;

 private:
  std::string typeName_;
  std::vector<Field> fields_;
  bool arrayForm_ = false;
};

/// Where a type's field list comes from: T::DescribeFields(Fields<T>&), or a FieldDescription<T> written for
/// types whose source we do not change (math types, Transform).
template <class T>
struct FieldDescription {};
template <class T>
  requires requires(Fields<T>& f) { T::DescribeFields(f); }
struct FieldDescription<T> {
  static void Describe(Fields<T>& f) { T::DescribeFields(f); }
};

// Math and engine types whose source we keep free of field lists, written as their components
// ({"x":..,"y":..}); the vectors, quaternions and colours also read from arrays ([x, y]). Declared here so that
// every translation unit sees that they have fields.
template <>
struct FieldDescription<Vector2> {
  static void Describe(Fields<Vector2>& f);
};
template <>
struct FieldDescription<Vector3> {
  static void Describe(Fields<Vector3>& f);
};
template <>
struct FieldDescription<Vector4> {
  static void Describe(Fields<Vector4>& f);
};
template <>
struct FieldDescription<Vector2Int> {
  static void Describe(Fields<Vector2Int>& f);
};
template <>
struct FieldDescription<Vector3Int> {
  static void Describe(Fields<Vector3Int>& f);
};
template <>
struct FieldDescription<Quaternion> {
  static void Describe(Fields<Quaternion>& f);
};
template <>
struct FieldDescription<Color> {
  static void Describe(Fields<Color>& f);
};
template <>
struct FieldDescription<Rect> {
  static void Describe(Fields<Rect>& f);
};
template <>
struct FieldDescription<Keyframe> {
  static void Describe(Fields<Keyframe>& f);
};
template <>
struct FieldDescription<AnimationCurve> {
  static void Describe(Fields<AnimationCurve>& f);
};
template <>
struct FieldDescription<GradientColorKey> {
  static void Describe(Fields<GradientColorKey>& f);
};
template <>
struct FieldDescription<GradientAlphaKey> {
  static void Describe(Fields<GradientAlphaKey>& f);
};
template <>
struct FieldDescription<Gradient> {
  static void Describe(Fields<Gradient>& f);
};
template <>
struct FieldDescription<Transform> {
  static void Describe(Fields<Transform>& f);
};

/// True for types with a field list.
template <class T>
concept HasFields = requires(Fields<T>& f) { FieldDescription<T>::Describe(f); };

/// The type only sees a base's DescribeFields: its own fields would be missing.
template <class T>
concept InheritsFieldsOnly = !HasFields<T> && requires { &T::DescribeFields; };

/// Builder handed to DescribeFields. Calls chain: f("a", &T::a)("b", &T::b).
template <class T>
class Fields {
 public:
  explicit Fields(FieldList& list) : list_(list) {}

  /// A data member of T or of one of its bases.
  template <class C, class M>
  Fields& operator()(const char* name, M C::*member);
  /// A value reached through a getter and a setter: member functions, or callables taking (const T&) and
  /// (T&, value). Reading starts from the current value, so a partial record changes only what it names.
  template <class Get, class Set>
  Fields& Property(const char* name, Get get, Set set);
  /// Every field of Base, in its order; call first so the derived list reads base fields first.
  template <class Base>
  Fields& Inherit();

  // Declaration modifiers: each applies to the field declared just before it.

  /// Content must give the field (or each number of it, for a list) a number from `min` to `max`.
  Fields& Range(double min, double max) {
    list_.Last().range = FieldRange{min, max};
    return *this;
  }
  /// Content must give the field one of `choices`.
  Fields& OneOf(std::vector<std::string> choices) {
    list_.Last().choices = std::move(choices);
    return *this;
  }
  /// The type also reads from an array of its fields in declaration order ([x, y, z]).
  Fields& ArrayForm() {
    list_.SetArrayForm();
    return *this;
  }

 private:
  FieldList& list_;
};

namespace detail {
/// How one value of type V reads, writes and clones (defined in engine/assets/fields.h). Declared here so
/// that a header can declare the specialisations of a type of its own without the field machinery.
template <class V>
void ReadValue(const Json& j, V& v, ReadContext& ctx);
template <class V>
Json WriteValue(const V& v, const WriteContext& ctx);
template <class V>
void CloneValue(const V& source, V& target, const CloneContext& ctx);

/// Unqualified class name of a type ("Spinner" for game::Spinner).
std::string ShortName(const std::type_info& type);
template <class T>
const std::string& ShortNameOf() {
  static const std::string name = ShortName(typeid(T));
  return name;
}
}  // namespace detail

/// The field list of T, built once.
template <HasFields T>
const FieldList& FieldsOf() {
  static const FieldList list = [] {
    FieldList l(detail::ShortNameOf<T>());
    Fields<T> f(l);
    FieldDescription<T>::Describe(f);
    return l;
  }();
  return list;
}

}  // namespace eng
