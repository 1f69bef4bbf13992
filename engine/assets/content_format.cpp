/*
 * Lays JSON out as text, guided by a Shape: the order of a value's keys plus a function that gives
 * the shape of a member. FileShape picks the shape of the top level from the kind of file, and
 * Layout walks down from there, asking MemberShape at each step and using OneLine for what fits on
 * a line. The field order of components and settings comes from TypeRegistry, so keys of an
 * unregistered type keep the order they were written in. CheckContentLayout formats the files
 * under a root and compares the result with their text.
 */
#include "engine/assets/content_format.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "engine/assets/content_path.h"
#include "engine/assets/json_io.h"
#include "engine/assets/type_registry.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Columns a line may fill, a trailing comma included.
constexpr std::size_t kWidth = 120;

// Gives order only: a key that is not listed is still written, after these.
constexpr std::array<std::string_view, 12> kEntryKeys = {"$template", "name",     "$id",   "active",    "layer",
                                                         "tag",       "position", "rotation", "scale", "overrides",
                                                         "components", "children"};
constexpr std::array<std::string_view, 5> kProjectKeys = {"buildScenes", "layers", "tags", "fixedDeltaTime",
                                                          "ignoredLayerCollisions"};
constexpr std::array<std::string_view, 3> kComponentKeys = {"$type", "$id", "$enabled"};
constexpr std::array<std::string_view, 3> kVectorKeys = {"position", "rotation", "scale"};

// What is known about a value while it is laid out: which keys come first, and how to lay out members.
struct Shape;
using ShapeFn = Shape (*)(const Json& parent, std::string_view key, const void* context);
// Members are described by a function called on demand, not by nested shapes, so types and entries
// that contain themselves need no endless tree.
struct Shape {
  /// Keys in order (from the type); unknown keys follow as written.
  std::vector<std::string_view> order;
  /// The shape of a member (object key, or "" for array elements).
  ShapeFn member = nullptr;
  // Not owned. RecordMember reads it as a FieldList and SequenceMember as a FieldShape, so
  // `member` and `context` must be set as a pair; the other member functions ignore it.
  const void* context = nullptr;
  /// A type that reads as an array of its fields in `order`.
  bool arrayForm = false;
  /// Open up even when it would fit on one line.
  bool open = false;
};

// No order and no member function, so the value and everything below it keep their keys as
// written.
Shape None() { return {}; }

Shape OfField(const FieldShape* shape);

// A key the type does not declare, or a field without a shape, gives None.
Shape RecordMember(const Json&, std::string_view key, const void* context) {
  const auto* fields = static_cast<const FieldList*>(context);
  const FieldList::Field* field = fields->Find(key);
  return field && field->shape ? OfField(&field->shape()) : None();
}

Shape SequenceMember(const Json&, std::string_view, const void* context) {
  return OfField(static_cast<const FieldShape*>(context));
}

// The shape keeps the address of `fields` and views of its names, so the list must outlive it.
// `first` goes ahead of the declared fields.
Shape OfFields(const FieldList& fields, std::vector<std::string_view> first = {}) {
  Shape s;
  s.order = std::move(first);
  for (const auto& f : fields.All()) s.order.push_back(f.name);
  s.member = &RecordMember;
  s.context = &fields;
  s.arrayForm = fields.HasArrayForm();
  return s;
}

// A sequence passes its element's shape on as context and resolves it when an element is reached,
// so a list of lists of records unfolds one level per call.
Shape OfField(const FieldShape* shape) {
  if (!shape) return None();
  switch (shape->kind) {
    case FieldShape::Kind::Record: return shape->fields ? OfFields(shape->fields()) : None();
    case FieldShape::Kind::Sequence:
      if (!shape->element) return None();
      return Shape{{}, &SequenceMember, &shape->element(), false, false};
    default: return None();
  }
}

// On a value that is not an object find gives end(), so a malformed entry yields null here instead
// of an exception, as do a "$type" that is not a string and an unregistered name.
const TypeInfo* TypeNamed(const Json& json) {
  auto it = json.find("$type");
  return it != json.end() && it->is_string() ? TypeRegistry::Find(it->get_ref<const std::string&>()) : nullptr;
}

Shape ComponentMember(const Json& parent, std::string_view key, const void*) {
  const TypeInfo* type = TypeNamed(parent);
  return type ? RecordMember(parent, key, &type->Fields()) : None();
}

Shape Component(const Json& json) {
  const std::vector<std::string_view> first(kComponentKeys.begin(), kComponentKeys.end());
  const TypeInfo* type = TypeNamed(json);
  if (!type) return Shape{first, nullptr, nullptr, false, false};
  Shape s = OfFields(type->Fields(), first);
  s.member = &ComponentMember;
  // The entry carries "$type" besides its fields, so it has to stay an object even if its type has
  // an array form.
  s.arrayForm = false;
  return s;
}

// The field an override path ends in, as object_entry.h defines the paths.
Shape OverrideValue(std::string_view key) {
  // What comes before the last '/' does not affect the shape: "Podium/Label.color" is read as
  // "Label.color" and split into "Label" and "color".
  const auto slash = key.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? key : key.substr(slash + 1);
  std::vector<std::string_view> parts;
  for (std::string_view rest = last;;) {
    const auto dot = rest.find('.');
    parts.push_back(rest.substr(0, dot));
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  Shape shape;
  std::size_t next = 1;
  // "position" alone ends with the whole Vector3 shape, while "position.x" goes one step further
  // in the loop below.
  if (std::find(kVectorKeys.begin(), kVectorKeys.end(), parts[0]) != kVectorKeys.end()) {
    shape = OfFields(FieldsOf<Vector3>());
  } else {
    // Drops an index after the type name, so "Label[1]" looks up "Label"; without a bracket find
    // gives npos and the whole name is kept.
    const std::string_view typeName = parts[0].substr(0, parts[0].find('['));
    const TypeInfo* type = TypeRegistry::Find(typeName);
    // A path that stops at the type names no field, so there is no value to shape.
    if (!type || parts.size() < 2) return None();
    shape = OfFields(type->Fields());
  }
  // An empty object can stand in for the parent because the functions reachable from OfFields,
  // RecordMember and SequenceMember, do not read it.
  for (; next < parts.size(); ++next) {
    if (!shape.member) return None();
    shape = shape.member(Json::object(), parts[next], shape.context);
  }
  return shape;
}

Shape Entry(const Json&);
Shape EntryMember(const Json&, std::string_view key, const void*);

Shape Overrides(const Json&, std::string_view key, const void*) { return OverrideValue(key); }

// Entry does not read its argument, so an empty value will do.
Shape EntryList(const Json&, std::string_view, const void*) { return Entry(Json()); }
// Marks the "components" list: ElementShape reads each element's own "$type".
Shape ComponentList(const Json&, std::string_view, const void*) { return None(); }

Shape EntryMember(const Json&, std::string_view key, const void*) {
  if (std::find(kVectorKeys.begin(), kVectorKeys.end(), key) != kVectorKeys.end()) return OfFields(FieldsOf<Vector3>());
  if (key == "children") return Shape{{}, &EntryList, nullptr, false, false};
  if (key == "components") return Shape{{}, &ComponentList, nullptr, false, false};
  if (key == "overrides") return Shape{{}, &Overrides, nullptr, false, false};
  return None();
}

Shape Entry(const Json&) {
  return Shape{std::vector<std::string_view>(kEntryKeys.begin(), kEntryKeys.end()), &EntryMember, nullptr, false, false};
}

Shape SceneMember(const Json&, std::string_view key, const void*) {
  // `open` puts each object on lines of its own however short the list is; an empty list is still
  // written as [].
  if (key == "objects") return Shape{{}, &EntryList, nullptr, false, true};
  return None();
}

// Component entries are told apart by their own "$type", so each element is looked at.
Shape ElementShape(const Shape& list, const Json& element) {
  if (list.member == &ComponentList) return Component(element);
  return list.member ? list.member(element, "", list.context) : None();
}

// The array form of a math type given in full; null when the value is not one.
bool AsArray(const Json& json, const Shape& shape, Json& out) {
  // For a type with fields x, y, z, {"z": -10, "x": 0, "y": 1} becomes [0, 1, -10]. A missing,
  // extra or non-numeric member keeps the object form, since an array could not express it. `out`
  // may be half filled on false, so callers use it only on true.
  if (!shape.arrayForm || !json.is_object() || json.size() != shape.order.size()) return false;
  out = Json::array();
  for (auto name : shape.order) {
    auto it = json.find(std::string(name));
    if (it == json.end() || !it->is_number()) return false;
    out.push_back(*it);
  }
  return true;
}

// The replace handler keeps dump from throwing on text that is not valid UTF-8.
std::string Scalar(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The members of an object in the shape's order, unknown keys after them as written.
std::vector<Json::const_iterator> Ordered(const Json& json, const Shape& shape) {
  // The iterators point into `json`, which must stay unchanged while they are in use.
  std::vector<Json::const_iterator> out;
  for (auto name : shape.order)
    if (auto it = json.find(std::string(name)); it != json.end()) out.push_back(it);
  for (auto it = json.begin(); it != json.end(); ++it)
    if (std::find(shape.order.begin(), shape.order.end(), it.key()) == shape.order.end()) out.push_back(it);
  return out;
}

// Array elements have no key and may depend on their own "$type", so they go through ElementShape.
Shape MemberShape(const Json& parent, const Shape& shape, std::string_view key, const Json& value) {
  if (parent.is_array()) return ElementShape(shape, value);
  return shape.member ? shape.member(parent, key, shape.context) : None();
}

std::string OneLine(const Json& json, const Shape& shape) {
  Json array;
  // The folded array goes on with None, which has no array form, so it cannot fold again.
  if (AsArray(json, shape, array)) return OneLine(array, None());
  if (json.is_object()) {
    if (json.empty()) return "{}";
    std::string out = "{";
    for (auto it : Ordered(json, shape)) {
      // More than the opening brace means a member is already written and needs a separator.
      if (out.size() > 1) out += ", ";
      out += Scalar(Json(it.key())) + ": " + OneLine(*it, MemberShape(json, shape, it.key(), *it));
    }
    return out + "}";
  }
  if (json.is_array()) {
    if (json.empty()) return "[]";
    std::string out = "[";
    for (const auto& element : json) {
      if (out.size() > 1) out += ", ";
      out += OneLine(element, MemberShape(json, shape, "", element));
    }
    return out + "]";
  }
  return Scalar(json);
}

// Appends `json` laid out at `indent`, where `used` columns of its line are already taken and `tail` more
// (a comma) will follow it.
void Layout(const Json& json, const Shape& shape, std::size_t indent, std::size_t used, std::size_t tail,
            std::string& out) {
  Json array;
  if (AsArray(json, shape, array)) return Layout(array, None(), indent, used, tail, out);
  const std::string line = OneLine(json, shape);
  // With 10 columns used and a comma to follow, a line of 109 still fits (10 + 109 + 1 = 120) and
  // one of 110 is opened up. Scalars and empty containers have nothing to open, so they are
  // written whole at any length.
  if ((!shape.open && used + line.size() + tail <= kWidth) || json.empty() || (!json.is_object() && !json.is_array())) {
    out += line;
    return;
  }
  const std::string pad(indent + 2, ' ');
  if (json.is_object()) {
    out += "{\n";
    const auto members = Ordered(json, shape);
    for (std::size_t i = 0; i < members.size(); ++i) {
      const auto it = members[i];
      const std::string key = Scalar(Json(it.key())) + ": ";
      out += pad + key;
      // The comma is passed down as `tail`, so the member's own fit test leaves room for it.
      const std::size_t comma = i + 1 < members.size() ? 1 : 0;
      // The key takes up part of the line: at the top level "name" uses 2 columns of indent and 8
      // of key and separator, so its value starts with `used` at 10.
      Layout(*it, MemberShape(json, shape, it.key(), *it), indent + 2, pad.size() + key.size(), comma, out);
      out += comma ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "}";
  } else {
    out += "[\n";
    for (std::size_t i = 0; i < json.size(); ++i) {
      out += pad;
      const std::size_t comma = i + 1 < json.size() ? 1 : 0;
      Layout(json[i], MemberShape(json, shape, "", json[i]), indent + 2, pad.size(), comma, out);
      out += comma ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "]";
  }
}

Shape FileShape(const Json& json, ContentFileKind kind) {
  Shape s;
  switch (kind) {
    case ContentFileKind::Project:
      s.order.assign(kProjectKeys.begin(), kProjectKeys.end());
      break;
    case ContentFileKind::Scene:
      s.order = {"objects"};
      s.member = &SceneMember;
      break;
    // A template file is itself one object entry, and a settings file is keyed like a component.
    case ContentFileKind::Template: s = Entry(json); break;
    case ContentFileKind::Settings: s = Component(json); break;
    case ContentFileKind::Other: break;
  }
  // Set after the switch, because some cases replace the whole shape.
  s.open = true;
  return s;
}

}  // namespace

// The name is tested before the content, so a .tpl.json file with a "$type" at its top is still a
// template.
ContentFileKind KindOfContentFile(std::string_view fileName, const Json& json) {
  if (const auto slash = fileName.rfind('/'); slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  if (fileName == "project.json") return ContentFileKind::Project;
  if (fileName.ends_with(".scene.json")) return ContentFileKind::Scene;
  if (fileName.ends_with(".tpl.json")) return ContentFileKind::Template;
  if (json.is_object() && json.contains("$type")) return ContentFileKind::Settings;
  return ContentFileKind::Other;
}

std::string FormatContent(const Json& json, ContentFileKind kind) {
  std::string out;
  Layout(json, FileShape(json, kind), 0, 0, 0, out);
  return out + "\n";
}

std::string FormatContentFile(const fs::path& file, const std::string& displayName) {
  const Json json = ReadJsonFile(file, displayName);
  // The kind comes from the real path; the display name serves only for messages.
  return FormatContent(json, KindOfContentFile(file.generic_string(), json));
}

std::vector<ContentError> CheckContentLayout(const fs::path& contentRoot) {
  std::vector<ContentError> errors;
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(contentRoot, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().filename().string().starts_with('.')) {
      // Skipping the entry alone would still let the walk descend into a hidden folder.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string relative = file.lexically_relative(contentRoot).generic_string();
    const std::string display = DisplayPath(contentRoot, relative);
    try {
      // The whole text is compared, so a difference in spacing alone is enough to list the file.
      if (FormatContentFile(file, display) != ReadTextFile(file, display))
        errors.emplace_back(display, "", "not in the canonical layout; rewrite it with: content-check --format " +
                                             file.lexically_normal().string());
    } catch (const ContentError&) {
      // Unreadable files are the loaders' to report, with their field.
    }
  }
  return errors;
}

}  // namespace eng
