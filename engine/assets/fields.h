#pragma once
// Declared fields: every component, settings asset and plain record lists its fields once, in declaration
// order, and that one list drives reading content, writing JSON, cloning live objects and content checks.
//
//   struct RewardInfo {                                      // the header declares the list
//     int coins = 0;
//     std::vector<int> steps;
//     static void DescribeFields(eng::Fields<RewardInfo>& f);
//   };
//   void RewardInfo::DescribeFields(eng::Fields<RewardInfo>& f) {  // the .cpp, which includes this file, writes it
//     f("coins", &RewardInfo::coins)("steps", &RewardInfo::steps);
//   }
//
// A derived type declares its own list and starts it with f.Inherit<Base>(). Supported field types: bool,
// integers, enums (as their integer), float, double, std::string, the math types, records with fields,
// std::vector and std::array of any of these, eng::Ref<T> to objects and components of the same template or
// scene file, and `T*` / `const T*` to assets (written as their resource path).
//
// A field the engine cannot take every value of says so after its declaration, and content outside is refused
// with the file and the field: f("fieldOfView", &Camera::fov).Range(1, 179), f("shader", &Material::shader).OneOf(names).
// The math types (vectors, quaternions, colours) read as arrays too: [0, 1, -10] for {"x": 0, "y": 1, "z": -10}.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/content_error.h"
#include "engine/assets/field_list.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace eng {

class ReadContext;

/// What a reference in a file names: an object, or (through a component's "$id") one component of it.
struct RefTarget {
  GameObject* object = nullptr;
  Component* component = nullptr;
};

/// Resolves `{"$ref": ...}` while a template or scene file is read.
class ObjectResolver {
 public:
  virtual ~ObjectResolver() = default;
  /// The target `ref` names; reports a missing one through ctx.Fail (never returns an empty target).
  virtual RefTarget Resolve(std::string_view ref, const ReadContext& ctx) const = 0;
};

struct ReadOptions {
  /// False for content, so a misspelt field is an error; true for stored values, so a field dropped since
  /// the value was written is skipped.
  bool allowUnknownFields = false;
  /// False for content; true for stored values, where a null float (how JSON holds a NaN or an infinity that
  /// an older build wrote) keeps the field's value instead of failing the whole record. ReadContext::NullFloats
  /// lists where.
  bool nullFloatsKeepValue = false;
};

/// State of one read: the file for messages, the field path so far, and the resolvers for references.
class ReadContext {
 public:
  explicit ReadContext(std::string file = {}, ReadOptions options = {});

  const std::string& File() const { return file_; }
  const ReadOptions& Options() const { return options_; }
  /// Object references; without a resolver a reference is an error.
  const ObjectResolver* objects = nullptr;
  /// Asset paths; null reads through Resources::Current().
  const AssetResolver* assets = nullptr;
  const AssetResolver* Assets() const;

  /// The field path being read ("rewards.steps[2]").
  const std::string& Path() const { return path_; }

  /// Extends the path while it lives.
  class Scope {
   public:
    /// `cutLong`: a part longer than 80 characters (a key from a hostile file) is cut short.
    Scope(ReadContext& ctx, std::string_view part, bool cutLong = false);
    ~Scope() { ctx_.path_.resize(length_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& ctx_;
    std::size_t length_;
  };
  [[nodiscard]] Scope Field(std::string_view name) { return Scope(*this, name, true); }
  [[nodiscard]] Scope Index(std::size_t index);
  /// A part already in path form ("children[0].components[1]").
  [[nodiscard]] Scope Raw(std::string_view part) { return Scope(*this, part); }

  /// Throws a ContentError for the current file and path.
  [[noreturn]] void Fail(std::string problem) const;
  /// Throws "expected <what>, got <value>".
  [[noreturn]] void Expected(std::string_view what, const Json& got) const;

  /// Paths of the null floats that kept their values (ReadOptions::nullFloatsKeepValue).
  const std::vector<std::string>& NullFloats() const { return nullFloats_; }
  void NoteNullFloat() { nullFloats_.push_back(path_); }

 private:
  std::string file_;
  ReadOptions options_;
  std::string path_;
  std::vector<std::string> nullFloats_;
};

/// How references are written.
class WriteContext {
 public:
  /// Path of a referenced object as a file would name it; empty (or no function) writes the reference as null.
  std::function<std::string(const Object*)> pathOf;
};

/// Original-to-clone map of a clone: references into the cloned objects move to the clones, others stay.
class CloneContext {
 public:
  void Map(const Object* original, Object* clone) { map_[original] = clone; }
  /// The clone of `original`, or null when it is not among the cloned objects.
  Object* Find(const Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

/// Where `json`, written from a value of `shape`, holds null for a float (a NaN or an infinity): the path of
/// the first one ("info.speed", "list[2]"), or nothing.
std::optional<std::string> FindNullFloat(const Json& json, const FieldShape& shape);

namespace detail {

template <class>
inline constexpr bool kAlwaysFalse = false;
template <class T>
struct IsVector : std::false_type {};
template <class V, class A>
struct IsVector<std::vector<V, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class V, std::size_t N>
struct IsArray<std::array<V, N>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {};
template <class T>
concept AssetPointer = std::is_pointer_v<T> && std::is_base_of_v<Asset, std::remove_cv_t<std::remove_pointer_t<T>>>;

/// Whether cloning a value can involve a reference that needs remapping.
template <class V>
constexpr bool MayHoldRefs() {
  if constexpr (IsRef<V>::value) return true;
  else if constexpr (IsVector<V>::value || IsArray<V>::value) return MayHoldRefs<typename V::value_type>();
  else return HasFields<V>;
}

bool ReadBool(const Json& j, ReadContext& ctx);
std::int64_t ReadSigned(const Json& j, std::int64_t min, std::int64_t max, ReadContext& ctx);
std::uint64_t ReadUnsigned(const Json& j, std::uint64_t max, ReadContext& ctx);
float ReadFloat(const Json& j, ReadContext& ctx);
double ReadDouble(const Json& j, ReadContext& ctx);
std::string ReadString(const Json& j, ReadContext& ctx);
/// Checks the `{"$ref": "..."}` shape and resolves it.
RefTarget ReadRef(const Json& j, ReadContext& ctx);
/// Checks the path shape and finds the asset.
Asset* ReadAsset(const Json& j, ReadContext& ctx);
[[noreturn]] void FailRefType(const Json& j, const RefTarget& target, const std::string& wanted, ReadContext& ctx);
[[noreturn]] void FailAssetType(const Json& j, const Asset& found, const std::string& wanted, ReadContext& ctx);
/// Shortest text that reads back as the same float, stored as a double so the JSON writer keeps it short.
/// A NaN or an infinity is written as null, which is all JSON has for them.
Json WriteFloat(float value);
/// The double as a number; null for a NaN or an infinity, as for floats.
Json WriteDouble(double value);
Json WriteRef(const Object* target, const WriteContext& ctx);

template <class I>
I ReadInteger(const Json& j, ReadContext& ctx) {
  if constexpr (std::is_signed_v<I>) {
    return static_cast<I>(ReadSigned(j, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), ctx));
  } else {
    return static_cast<I>(ReadUnsigned(j, std::numeric_limits<I>::max(), ctx));
  }
}

template <class I>
Json WriteInteger(I value) {
  if constexpr (std::is_signed_v<I>) {
    return Json(static_cast<std::int64_t>(value));
  } else {
    return Json(static_cast<std::uint64_t>(value));
  }
}

template <class V>
const FieldShape& ShapeOf() {
  static const FieldShape shape = [] {
    FieldShape s;
    if constexpr (IsVector<V>::value || IsArray<V>::value) {
      s.kind = FieldShape::Kind::Sequence;
      s.element = &ShapeOf<typename V::value_type>;
    } else if constexpr (HasFields<V>) {
      s.kind = FieldShape::Kind::Record;
      s.fields = &FieldsOf<V>;
    } else if constexpr (std::is_floating_point_v<V>) {
      s.kind = FieldShape::Kind::Float;
    }
    return s;
  }();
  return shape;
}

template <class V>
void ReadValue(const Json& j, V& v, ReadContext& ctx) {
  if constexpr (std::is_same_v<V, bool>) {
    v = ReadBool(j, ctx);
  } else if constexpr (std::is_enum_v<V>) {
    v = static_cast<V>(ReadInteger<std::underlying_type_t<V>>(j, ctx));
  } else if constexpr (std::is_integral_v<V>) {
    v = ReadInteger<V>(j, ctx);
  } else if constexpr (std::is_floating_point_v<V>) {
    if (j.is_null() && ctx.Options().nullFloatsKeepValue) {
      ctx.NoteNullFloat();
      return;
    }
    if constexpr (std::is_same_v<V, float>) v = ReadFloat(j, ctx);
    else v = ReadDouble(j, ctx);
  } else if constexpr (std::is_same_v<V, std::string>) {
    v = ReadString(j, ctx);
  } else if constexpr (IsVector<V>::value) {
    if (!j.is_array()) ctx.Expected("an array", j);
    V out;
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto scope = ctx.Index(i);
      typename V::value_type element{};
      ReadValue(j[i], element, ctx);
      out.push_back(std::move(element));
    }
    v = std::move(out);
  } else if constexpr (IsArray<V>::value) {
    constexpr std::size_t n = std::tuple_size_v<V>;
    if (!j.is_array() || j.size() != n) ctx.Expected("an array of " + std::to_string(n) + " elements", j);
    for (std::size_t i = 0; i < n; ++i) {
      auto scope = ctx.Index(i);
      ReadValue(j[i], v[i], ctx);
    }
  } else if constexpr (IsRef<V>::value) {
    using U = std::remove_reference_t<decltype(*v.Get())>;
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    const RefTarget target = ReadRef(j, ctx);
    if constexpr (std::is_same_v<U, GameObject>) {
      if (target.component) FailRefType(j, target, ShortNameOf<U>(), ctx);
      v = target.object;
    } else {
      static_assert(std::is_base_of_v<Component, U>, "references name game objects or components");
      U* found = target.component ? dynamic_cast<U*>(target.component) : target.object->GetComponent<U>();
      if (!found) FailRefType(j, target, ShortNameOf<U>(), ctx);
      v = found;
    }
  } else if constexpr (AssetPointer<V>) {
    using U = std::remove_cv_t<std::remove_pointer_t<V>>;
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    Asset* asset = ReadAsset(j, ctx);
    U* found = dynamic_cast<U*>(asset);
    if (!found) FailAssetType(j, *asset, ShortNameOf<U>(), ctx);
    v = found;
  } else if constexpr (HasFields<V>) {
    FieldsOf<V>().Read(j, &v, ctx);
  } else {
    static_assert(kAlwaysFalse<V>, "this field type is not supported; give it DescribeFields");
  }
}

template <class V>
Json WriteValue(const V& v, const WriteContext& ctx) {
  if constexpr (std::is_same_v<V, bool>) {
    return Json(v);
  } else if constexpr (std::is_enum_v<V>) {
    return WriteInteger(static_cast<std::underlying_type_t<V>>(v));
  } else if constexpr (std::is_integral_v<V>) {
    return WriteInteger(v);
  } else if constexpr (std::is_same_v<V, float>) {
    return WriteFloat(v);
  } else if constexpr (std::is_same_v<V, double>) {
    return WriteDouble(v);
  } else if constexpr (std::is_same_v<V, std::string>) {
    return Json(v);
  } else if constexpr (IsVector<V>::value || IsArray<V>::value) {
    Json out = Json::array();
    for (const auto& element : v) out.push_back(WriteValue<typename V::value_type>(element, ctx));
    return out;
  } else if constexpr (IsRef<V>::value) {
    return WriteRef(v.Get(), ctx);
  } else if constexpr (AssetPointer<V>) {
    if (!v || v->ResourcePath().empty()) return Json(nullptr);
    return Json(v->ResourcePath());
  } else if constexpr (HasFields<V>) {
    return FieldsOf<V>().Write(&v, ctx);
  } else {
    static_assert(kAlwaysFalse<V>, "this field type is not supported; give it DescribeFields");
  }
}

template <class V>
void CloneValue(const V& source, V& target, const CloneContext& ctx) {
  if constexpr (IsRef<V>::value) {
    using U = std::remove_reference_t<decltype(*source.Get())>;
    target = source;
    if (U* original = source.Get())
      if (auto* clone = dynamic_cast<U*>(ctx.Find(original))) target = clone;
  } else if constexpr (IsVector<V>::value || IsArray<V>::value) {
    target = source;
    if constexpr (MayHoldRefs<typename V::value_type>())
      for (std::size_t i = 0; i < source.size(); ++i) CloneValue(source[i], target[i], ctx);
  } else if constexpr (HasFields<V>) {
    // Plain records copy whole (members without a field come along); objects go field by field.
    if constexpr (std::is_copy_assignable_v<V>) target = source;
    FieldsOf<V>().Clone(&source, &target, ctx);
  } else {
    target = source;
  }
}

}  // namespace detail

// The builder's members (declared in field_list.h).
template <class T>
template <class C, class M>
Fields<T>& Fields<T>::operator()(const char* name, M C::*member) {
  static_assert(!std::is_function_v<M>, "a field is a data member; use Property for getter and setter pairs");
  static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or one of its bases");
  FieldList::Field f;
  f.name = name;
  f.read = [member](const Json& j, void* o, ReadContext& ctx) { detail::ReadValue(j, static_cast<T*>(o)->*member, ctx); };
  f.write = [member](const void* o, const WriteContext& ctx) {
    return detail::WriteValue(static_cast<const T*>(o)->*member, ctx);
  };
  f.clone = [member](const void* s, void* d, const CloneContext& ctx) {
    detail::CloneValue(static_cast<const T*>(s)->*member, static_cast<T*>(d)->*member, ctx);
  };
  f.shape = &detail::ShapeOf<M>;
  list_.Add(std::move(f));
  return *this;
}

template <class T>
template <class Get, class Set>
Fields<T>& Fields<T>::Property(const char* name, Get get, Set set) {
  using V = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
  FieldList::Field f;
  f.name = name;
  f.read = [get, set](const Json& j, void* o, ReadContext& ctx) {
    T& t = *static_cast<T*>(o);
    V value = std::invoke(get, std::as_const(t));
    detail::ReadValue(j, value, ctx);
    std::invoke(set, t, std::move(value));
  };
  f.write = [get](const void* o, const WriteContext& ctx) {
    return detail::WriteValue<V>(std::invoke(get, *static_cast<const T*>(o)), ctx);
  };
  f.clone = [get, set](const void* s, void* d, const CloneContext& ctx) {
    T& target = *static_cast<T*>(d);
    V from = std::invoke(get, *static_cast<const T*>(s));
    V to = std::invoke(get, std::as_const(target));
    detail::CloneValue(from, to, ctx);
    std::invoke(set, target, std::move(to));
  };
  f.shape = &detail::ShapeOf<V>;
  list_.Add(std::move(f));
  return *this;
}

template <class T>
template <class Base>
Fields<T>& Fields<T>::Inherit() {
  static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>, "Inherit takes a base class");
  for (const auto& bf : FieldsOf<Base>().All()) {
    FieldList::Field f;
    f.name = bf.name;
    f.read = [read = bf.read](const Json& j, void* o, ReadContext& ctx) {
      read(j, static_cast<Base*>(static_cast<T*>(o)), ctx);
    };
    f.write = [write = bf.write](const void* o, const WriteContext& ctx) {
      return write(static_cast<const Base*>(static_cast<const T*>(o)), ctx);
    };
    f.clone = [clone = bf.clone](const void* s, void* d, const CloneContext& ctx) {
      clone(static_cast<const Base*>(static_cast<const T*>(s)), static_cast<Base*>(static_cast<T*>(d)), ctx);
    };
    f.range = bf.range;
    f.choices = bf.choices;
    f.shape = bf.shape;
    list_.Add(std::move(f));
  }
  return *this;
}

}  // namespace eng
