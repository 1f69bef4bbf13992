/*
 * Turns JSON into C++ values and back by walking the field list a type declares. FieldList::Read
 * matches keys to fields, ReadField checks limits, and the field's own read function calls the
 * typed readers in detail, which re-enter Read for nested records. One ReadContext travels through
 * the whole read and holds the growing field path, so a failure at any depth throws a ContentError
 * naming the place. A throw does not undo fields already stored in the target. Writing and cloning
 * go through the same lists in declaration order, and the Describe functions at the end supply the
 * lists for the math and engine types.
 */
#include "engine/assets/fields.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/assets/resources.h"

namespace eng {

namespace {
template <class I>
std::string IntegerText(I value) {
  // The longest 64-bit integer takes 20 characters, so to_chars cannot run out of room. It writes
  // no terminating zero, which is why the string is built from r.ptr.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}
}  // namespace

// --- ReadContext -------------------------------------------------------------------------------------

ReadContext::ReadContext(std::string file, ReadOptions options) : file_(std::move(file)), options_(options) {}

// The old path length is taken before anything is appended, and the destructor cuts the path back
// to it. Scopes must therefore end in reverse order of creation, as locals do. An empty part adds
// nothing.
ReadContext::Scope::Scope(ReadContext& ctx, std::string_view part, bool cutLong)
    : ctx_(ctx), length_(ctx.path_.size()) {
  if (part.empty()) return;
  // Names are joined with a dot but an index is not: "rewards", "steps", "[2]" become
  // "rewards.steps[2]".
  if (!ctx_.path_.empty() && part.front() != '[') ctx_.path_ += '.';
  // A key as long as a file would make every message about it that long.
  constexpr std::size_t kMaxPart = 80;
  if (cutLong && part.size() > kMaxPart) {
    ctx_.path_ += part.substr(0, kMaxPart);
    ctx_.path_ += "...";
  } else {
    ctx_.path_ += part;
  }
}

ReadContext::Scope ReadContext::Index(std::size_t index) { return Scope(*this, "[" + IntegerText(index) + "]"); }

// A resolver set on the context wins over the current resources. The result may be null, which
// ReadAsset allows for.
const AssetResolver* ReadContext::Assets() const { return assets ? assets : Resources::Current(); }

// The readers count on this not returning: after a failed check they go straight on to use the
// value, with no else branch. The path is passed while the enclosing scopes are still open, so it
// names the innermost value being read.
void ReadContext::Fail(std::string problem) const { throw ContentError(file_, path_, std::move(problem)); }

void ReadContext::Expected(std::string_view what, const Json& got) const {
  Fail("expected " + std::string(what) + ", got " + DescribeJson(got));
}

// --- FieldList -----------------------------------------------------------------------------------------

const FieldList::Field* FieldList::Find(std::string_view name) const {
  // A linear search, run once for each key read and once for each field added.
  for (const auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

// Inherit adds base fields through here too, so a derived type that declares a name its base
// already has also throws. Unique names matter because Write stores by name and a second field
// would overwrite the first.
void FieldList::Add(Field field) {
  if (Find(field.name))
    throw std::logic_error("the field \"" + field.name + "\" of " + typeName_ + " is declared twice");
  fields_.push_back(std::move(field));
}

// The reference points into the vector, so it holds only until the next Add.
FieldList::Field& FieldList::Last() {
  if (fields_.empty()) throw std::logic_error("a field modifier of " + typeName_ + " comes before any field");
  return fields_.back();
}

void FieldList::Read(const Json& json, void* target, ReadContext& ctx,
                     std::initializer_list<std::string_view> reserved) const {
  if (arrayForm_ && json.is_array()) {
    // The count must match exactly because position alone says which field a value belongs to. [1,
    // 2] for a Vector3 is refused with "an array of 3 numbers (x, y, z) or an object".
    if (json.size() != fields_.size()) {
      std::string names;
      for (const auto& f : fields_) names += (names.empty() ? "" : ", ") + f.name;
      ctx.Expected("an array of " + std::to_string(fields_.size()) + " numbers (" + names + ") or an object", json);
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      auto scope = ctx.Index(i);
      ReadField(fields_[i], json[i], target, ctx);
    }
    return;
  }
  if (!json.is_object()) ctx.Expected("an object with the fields of " + typeName_, json);
  // The loop goes over the file's keys, not the declared fields. This is what leaves a missing
  // field at its present value, and it means fields are set in file order, so property setters
  // cannot count on declaration order.
  for (const auto& [key, value] : json.items()) {
    // Reserved keys are skipped before the lookup, so they are not reported as unknown.
    if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
    auto scope = ctx.Field(key);
    const Field* field = Find(key);
    if (!field) {
      if (ctx.Options().allowUnknownFields) continue;
      std::string names;
      for (const auto& f : fields_) names += (names.empty() ? "" : ", ") + f.name;
      ctx.Fail("unknown field of " + typeName_ + (names.empty() ? " (it has no fields)" : " (it has " + names + ")"));
    }
    ReadField(*field, value, target, ctx);
  }
}

namespace {
std::string NumberText(double value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general);
  return std::string(buf, r.ptr);
}

// Numbers outside the range, in the value or anywhere inside it (the elements of a list, the components of
// a vector). Other kinds are left to the reader, which names what it expected.
void CheckRange(const Json& value, const FieldRange& range, ReadContext& ctx) {
  if (value.is_number()) {
    const double d = value.get<double>();
    // Written as a negated "inside" test so that a NaN, which fails every comparison, counts as
    // outside. With Range(1, 179), both 1 and 179 pass and 180 is refused.
    if (!(d >= range.min && d <= range.max))
      ctx.Expected("a number from " + NumberText(range.min) + " to " + NumberText(range.max), value);
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto scope = ctx.Index(i);
      CheckRange(value[i], range, ctx);
    }
  } else if (value.is_object()) {
    for (const auto& [key, element] : value.items()) {
      auto scope = ctx.Field(key);
      CheckRange(element, range, ctx);
    }
  }
}
}  // namespace

void FieldList::ReadField(const Field& field, const Json& value, void* target, ReadContext& ctx) {
  // Both checks come before field.read, so a refused value does not reach the target or its
  // setter.
  if (field.range) CheckRange(value, *field.range, ctx);
  // A value that is not a string skips this check and goes on to the field's reader, which judges
  // its type.
  if (!field.choices.empty() && value.is_string() &&
      std::find(field.choices.begin(), field.choices.end(), value.get_ref<const std::string&>()) == field.choices.end()) {
    std::string list;
    for (const auto& c : field.choices) list += (list.empty() ? "\"" : ", \"") + c + "\"";
    ctx.Expected("one of " + list, value);
  }
  field.read(value, target, ctx);
}

Json FieldList::Write(const void* target, const WriteContext& ctx) const {
  // The ordered object keeps insertion order, so the output follows the declaration.
  Json out = Json::object();
  for (const auto& f : fields_) out[f.name] = f.write(target, ctx);
  return out;
}

void FieldList::Clone(const void* source, void* target, const CloneContext& ctx) const {
  for (const auto& f : fields_) f.clone(source, target, ctx);
}

// --- Values --------------------------------------------------------------------------------------------

namespace detail {

std::string ShortName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns memory from malloc, so it has to be released with free, not delete. If
  // demangling fails, the mangled name is used instead.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Cut at the last "::" outside template arguments.
  int depth = 0;
  std::size_t cut = 0;
  // Tracking the depth of angle brackets keeps a "::" inside template arguments from cutting the
  // name: "eng::Ref<game::Spinner>" becomes "Ref<game::Spinner>", not "Spinner>".
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    if (name[i] == '>') --depth;
    if (depth == 0 && name[i] == ':' && name[i + 1] == ':') cut = i + 2;
  }
  return name.substr(cut);
}

bool ReadBool(const Json& j, ReadContext& ctx) {
  if (!j.is_boolean()) ctx.Expected("true or false", j);
  return j.get<bool>();
}

std::int64_t ReadSigned(const Json& j, std::int64_t min, std::int64_t max, ReadContext& ctx) {
  if (!j.is_number_integer()) ctx.Expected("an integer", j);
  bool inRange = false;
  std::int64_t value = 0;
  // The JSON library stores non-negative parsed integers as unsigned, so values above the int64
  // maximum arrive here. Comparing as unsigned catches them before the cast could make them look
  // negative. For an int8_t, 200 exceeds 127 and is refused. The minimum needs no test here, since
  // ReadInteger passes a type's own minimum, which is zero or less.
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    inRange = u <= static_cast<std::uint64_t>(max);
    value = static_cast<std::int64_t>(u);
  } else {
    value = j.get<std::int64_t>();
    inRange = value >= min && value <= max;
  }
  if (!inRange) ctx.Expected("an integer from " + IntegerText(min) + " to " + IntegerText(max), j);
  return value;
}

std::uint64_t ReadUnsigned(const Json& j, std::uint64_t max, ReadContext& ctx) {
  if (!j.is_number_integer()) ctx.Expected("an integer", j);
  // The sign is checked first because converting -1 to unsigned would give a huge number, which a
  // uint64_t field would accept. A non-negative number held as signed is still taken.
  const bool negative = !j.is_number_unsigned() && j.get<std::int64_t>() < 0;
  const std::uint64_t value = negative ? 0 : j.get<std::uint64_t>();
  if (negative || value > max) ctx.Expected("an integer from 0 to " + IntegerText(max), j);
  return value;
}

float ReadFloat(const Json& j, ReadContext& ctx) {
  if (!j.is_number()) ctx.Expected("a number", j);
  const double d = j.get<double>();
  // Halfway between the largest float and the next power of two: beyond it the value would round to infinity.
  constexpr double kOverflow = 0x1.ffffffp127;
  // Values from the largest float up to this limit are accepted and clamped below, because they
  // would round to the largest float anyway. The clamp also keeps the cast within float range,
  // where its result is defined.
  if (std::fabs(d) >= kOverflow) ctx.Expected("a number within float range", j);
  const double largest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(d, -largest, largest));
}

double ReadDouble(const Json& j, ReadContext& ctx) {
  if (!j.is_number()) ctx.Expected("a number", j);
  return j.get<double>();
}

std::string ReadString(const Json& j, ReadContext& ctx) {
  if (!j.is_string()) ctx.Expected("a string", j);
  return j.get<std::string>();
}

RefTarget ReadRef(const Json& j, ReadContext& ctx) {
  // The lookup happens only on an object, and the tests below run in order, so the iterator is
  // read only when the key was found. An object with keys besides "$ref" is refused. Null does not
  // get here, as ReadValue handles it first.
  auto it = j.is_object() ? j.find("$ref") : j.end();
  if (!j.is_object() || j.size() != 1 || it == j.end() || !it->is_string())
    ctx.Expected("null or {\"$ref\": \"object path or $id\"}", j);
  if (!ctx.objects) ctx.Fail("object references work only inside a template or scene file");
  return ctx.objects->Resolve(it->get_ref<const std::string&>(), ctx);
}

Asset* ReadAsset(const Json& j, ReadContext& ctx) {
  if (!j.is_string()) ctx.Expected("null or an asset path such as \"Settings/Game\"", j);
  const auto& path = j.get_ref<const std::string&>();
  const AssetResolver* resolver = ctx.Assets();
  // Having no resolver at all gives the same error as a path that is not found. The asset's type
  // is checked afterwards by ReadValue.
  Asset* asset = resolver ? resolver->FindAsset(path) : nullptr;
  if (!asset) ctx.Fail("no asset \"" + path + "\" under resources/");
  return asset;
}

void FailRefType(const Json& j, const RefTarget& target, const std::string& wanted, ReadContext& ctx) {
  const std::string what = DescribeJson(j);
  // A target with a component was named by that component's id, so the message gives its type.
  // Otherwise the object was found but lacks the wanted component, and target.object must not be
  // null.
  if (target.component)
    ctx.Fail("expected a reference to a " + wanted + ", but " + what + " names a " + target.component->TypeName());
  ctx.Fail("expected a reference to a " + wanted + ", but the object \"" + target.object->GetName() + "\" of " + what +
           " has none");
}

void FailAssetType(const Json& j, const Asset& found, const std::string& wanted, ReadContext& ctx) {
  ctx.Fail("expected a " + wanted + " asset, but " + DescribeJson(j) + " is a " + found.TypeName());
}

// Widening 0.1f directly would write 0.10000000149011612. Going through the shortest float text
// "0.1" and parsing that as a double keeps the file short.
Json WriteFloat(float value) {
  if (!std::isfinite(value)) return Json(nullptr);
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return Json(d);
}

Json WriteDouble(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

Json WriteRef(const Object* target, const WriteContext& ctx) {
  // A null target, a missing pathOf function and an empty path all write null, which reads back as
  // an empty reference.
  if (!target || !ctx.pathOf) return Json(nullptr);
  std::string path = ctx.pathOf(target);
  if (path.empty()) return Json(nullptr);
  Json out = Json::object();
  out["$ref"] = std::move(path);
  return out;
}

}  // namespace detail
}  // namespace eng

namespace eng {

namespace {
// Walks the JSON and its shape side by side, sharing one path string. Each step appends its part
// and cuts it off again when nothing is found; on success the path is left as it is, since it is
// the answer.
bool FindNullFloatAt(const Json& json, const FieldShape& shape, std::string& path) {
  switch (shape.kind) {
    case FieldShape::Kind::Float: return json.is_null();
    // A null here is not a lost number: empty references and asset pointers are also written as
    // null.
    case FieldShape::Kind::Value: return false;
    case FieldShape::Kind::Sequence:
      if (!json.is_array() || !shape.element) return false;
      for (std::size_t i = 0; i < json.size(); ++i) {
        const std::size_t length = path.size();
        path += "[" + IntegerText(i) + "]";
        if (FindNullFloatAt(json[i], shape.element(), path)) return true;
        path.resize(length);
      }
      return false;
    case FieldShape::Kind::Record:
      if (!json.is_object() || !shape.fields) return false;
      for (const auto& field : shape.fields().All()) {
        auto it = json.find(field.name);
        // Keys absent from the JSON and fields added without a shape are passed over.
        if (it == json.end() || !field.shape) continue;
        const std::size_t length = path.size();
        path += (path.empty() ? "" : ".") + field.name;
        if (FindNullFloatAt(*it, field.shape(), path)) return true;
        path.resize(length);
      }
      return false;
  }
  return false;
}
}  // namespace

std::optional<std::string> FindNullFloat(const Json& json, const FieldShape& shape) {
  std::string path;
  // An empty path is still a find: it means the value itself is the null float, which differs from
  // nullopt.
  if (FindNullFloatAt(json, shape, path)) return path;
  return std::nullopt;
}

// --- Math and engine types ------------------------------------------------------------------------

void FieldDescription<Vector2>::Describe(Fields<Vector2>& f) { f("x", &Vector2::x)("y", &Vector2::y).ArrayForm(); }

// Declaration order is the meaning of the array form, so reordering these fields would silently
// change what existing [x, y, z] arrays say.
void FieldDescription<Vector3>::Describe(Fields<Vector3>& f) {
  f("x", &Vector3::x)("y", &Vector3::y)("z", &Vector3::z).ArrayForm();
}

void FieldDescription<Vector4>::Describe(Fields<Vector4>& f) {
  f("x", &Vector4::x)("y", &Vector4::y)("z", &Vector4::z)("w", &Vector4::w).ArrayForm();
}

void FieldDescription<Vector2Int>::Describe(Fields<Vector2Int>& f) {
  f("x", &Vector2Int::x)("y", &Vector2Int::y).ArrayForm();
}

void FieldDescription<Vector3Int>::Describe(Fields<Vector3Int>& f) {
  f("x", &Vector3Int::x)("y", &Vector3Int::y)("z", &Vector3Int::z).ArrayForm();
}

void FieldDescription<Quaternion>::Describe(Fields<Quaternion>& f) {
  f("x", &Quaternion::x)("y", &Quaternion::y)("z", &Quaternion::z)("w", &Quaternion::w).ArrayForm();
}

// Alpha is a field like the others, so the array form needs all four numbers and [r, g, b] is
// refused.
void FieldDescription<Color>::Describe(Fields<Color>& f) {
  f("r", &Color::r)("g", &Color::g)("b", &Color::b)("a", &Color::a).ArrayForm();
}

// Without ArrayForm, a rectangle reads only from an object.
void FieldDescription<Rect>::Describe(Fields<Rect>& f) {
  f("x", &Rect::x)("y", &Rect::y)("width", &Rect::width)("height", &Rect::height);
}

void FieldDescription<Keyframe>::Describe(Fields<Keyframe>& f) {
  f("time", &Keyframe::time)("value", &Keyframe::value)("inTangent", &Keyframe::inTangent)(
      "outTangent", &Keyframe::outTangent);
}

void FieldDescription<AnimationCurve>::Describe(Fields<AnimationCurve>& f) {
  // The list in the file replaces all keys, and SetKeys gets it in one call once every key has
  // been read.
  f.Property("keys", &AnimationCurve::Keys, &AnimationCurve::SetKeys);
}

void FieldDescription<GradientColorKey>::Describe(Fields<GradientColorKey>& f) {
  f("color", &GradientColorKey::color)("time", &GradientColorKey::time);
}

void FieldDescription<GradientAlphaKey>::Describe(Fields<GradientAlphaKey>& f) {
  f("alpha", &GradientAlphaKey::alpha)("time", &GradientAlphaKey::time);
}

void FieldDescription<Gradient>::Describe(Fields<Gradient>& f) {
  // SetKeys takes both lists, so each setter passes the gradient's current other list along with
  // the new one. A file that gives both therefore calls it twice, and in the first call the new
  // list is paired with the old other one.
  f.Property(
       "colorKeys", &Gradient::ColorKeys,
       [](Gradient& g, std::vector<GradientColorKey> keys) { g.SetKeys(std::move(keys), g.AlphaKeys()); })
      .Property("alphaKeys", &Gradient::AlphaKeys,
                [](Gradient& g, std::vector<GradientAlphaKey> keys) { g.SetKeys(g.ColorKeys(), std::move(keys)); });
}

// Each property starts from the current value, so {"localPosition": {"x": 3}} changes x and keeps
// y and z. Setters run only for the keys present when reading, but for all three when cloning.
void FieldDescription<Transform>::Describe(Fields<Transform>& f) {
  f.Property("localPosition", &Transform::GetLocalPosition, &Transform::SetLocalPosition)
      .Property("localRotation", &Transform::GetLocalRotation, &Transform::SetLocalRotation)
      .Property("localScale", &Transform::GetLocalScale, &Transform::SetLocalScale);
}

}  // namespace eng
