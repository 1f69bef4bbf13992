#pragma once
// Objects as template and scene files write them, and the builder that turns them into live objects:
//   {"name": "Coin", "$id": "coin", "active": true, "layer": "UI", "tag": "Untagged",
//    "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"$type": "Spinner", "$id": "spin", "$enabled": true, "speed": 2.5, "target": {"$ref": "Body"}}],
//    "children": [ ...objects... ]}
// Only "name" is required. "rotation" is Euler angles in degrees (local, like position and scale).
// A reference {"$ref": r} names, in this order: an object or component with "$id" r; in a template, the object
// at path r below the root ("." is the root itself); in a scene, the root object named by r's first segment,
// then the path below it. A reference to a component type takes that object's first component of the type.
// A first component entry of a Transform subtype ({"$type": "RectTransform", ...}) replaces the object's transform.
// An object that names no layer is on layer 0, except that an object with a Canvas and everything below it
// take the "UI" layer: the UI is drawn, and keeps animating under the pause, only there.
//
// Template instances. An entry with "$template" is a copy of that template (its resource path):
//   {"$template": "UI/Button", "name": "ColorButton",
//    "overrides": {"RectTransform.anchoredPosition": [-340, 480], "Face/Image.color": [1, 0.6, 0.1, 1],
//                  "Face/Label/Text.text": "Colour", "Face/Label/active": false},
//    "components": [{"$type": "ButtonColor", "target": {"$ref": "Canvas/ColorButton/Face"}}],
//    "children": [ ...more objects... ]}
// The entry's own object keys (name, $id, active, layer, tag, position, rotation, scale) replace the template
// root's; its "components" and "children" come after the template's. Each key of "overrides" is a path into
// the copy:
//   (child "/")* last        children by name from the instance root, as in a "$ref" path
//   last: key("." field)*    an object key of that child: active, layer, tag, position, rotation, scale
//       | Type("[" n "]")? "." field("." field)*
//                            a field of the child's first (or n-th, from 0) component of that type;
//                            "$enabled" for its enabled flag
// A deeper field path sets only that part ("Image.color.a": 0.5); overrides name fields, never list elements.
// A template may instance other templates; one that reaches itself is refused, naming the chain of files.
// Inside a copy the template's own "$ref"s and "$id"s keep their meaning (paths start below the instance
// root); references the including file writes (its components and override values) follow its own rules.
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/content_error.h"
#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/math/vector.h"

namespace eng {

class Scene;
class Template;
struct ProjectSettings;

/// Objects nest at most this deep, template instances included.
inline constexpr int kMaxObjectDepth = 128;
/// One file makes at most this many objects, template instances included: templates that instance each
/// other ten times over would otherwise grow without bound.
inline constexpr std::size_t kMaxObjectsPerFile = 100000;

/// One object of a template or scene file, its shape and types checked, template instances expanded.
struct ObjectEntry {
  /// Where a part of an entry was written: the file, the path in it, and the reference scope its "$ref"s and
  /// "$id"s belong to (0 is the file's own; each template instance has one of its own).
  struct Origin {
    std::string file;
    std::string path;
    int scope = 0;
  };
  /// Fields of a component as one place wrote them; later sources are read after earlier ones.
  struct FieldSource {
    /// An object of fields: the component entry as written, or one override ({"color": {"a": 0.5}}).
    Json fields;
    Origin origin;
    /// An override: origin.path names the value itself, so reading adds no field name to it.
    bool isOverride = false;
  };
  struct ComponentEntry {
    const TypeInfo* type = nullptr;
    /// "$id", in the scope of `origin`.
    std::string id;
    bool enabled = true;
    std::vector<FieldSource> sources;
    /// Where the entry is ("children[0].components[1]").
    Origin origin;
  };
  struct ScopedId {
    std::string id;
    int scope = 0;
  };

  std::string name;
  /// "$id"s naming this object: its own, and the including file's for an instance root.
  std::vector<ScopedId> ids;
  bool active = true;
  /// Empty: layer 0, or "UI" under a canvas.
  std::string layer;
  Origin layerOrigin;
  std::string tag = "Untagged";
  Origin tagOrigin;
  Vector3 position{};
  Vector3 rotation{};
  Vector3 scale{1, 1, 1};
  std::vector<ComponentEntry> components;
  std::vector<ObjectEntry> children;
  /// Where the entry is ("" for a template's root, "objects[2]" in a scene).
  Origin origin;
  /// The scope this entry is the root of (a template's root, an instance), or -1.
  int rootOf = -1;
};

/// Finds the templates "$template" names while a file is read.
class TemplateLookup {
 public:
  virtual ~TemplateLookup() = default;
  /// The template at `resourcePath`, fully read; reports a missing one (or a cycle) through ctx.Fail.
  virtual const Template& Find(std::string_view resourcePath, const ReadContext& ctx) const = 0;
};

/// Templates from an asset index; Resources::Current() when `assets` is null.
class AssetTemplates : public TemplateLookup {
 public:
  explicit AssetTemplates(const AssetResolver* assets = nullptr) : assets_(assets) {}
  const Template& Find(std::string_view resourcePath, const ReadContext& ctx) const override;

 private:
  const AssetResolver* assets_;
};

/// Reads the object entries of one file (a scene's objects, a template's root), giving each template
/// instance a reference scope of its own.
class EntryReader {
 public:
  EntryReader(std::string file, const TemplateLookup& templates);
  /// One object entry at ctx's current path, in the file's own scope.
  ObjectEntry Read(const Json& json, ReadContext& ctx);
  /// Scopes used so far: the file's own and one per instance (nested ones included).
  int ScopeCount() const { return scopeCount_; }
  /// Objects read so far, instances expanded.
  std::size_t ObjectCount() const { return objects_; }

 private:
  ObjectEntry ReadEntry(const Json& json, ReadContext& ctx, int depth);
  ObjectEntry ReadInstance(const Json& json, ReadContext& ctx, int depth);
  void ReadObjectKeys(const Json& json, ReadContext& ctx, ObjectEntry& e, bool instance);
  void ReadLists(const Json& json, ReadContext& ctx, ObjectEntry& e, int depth);
  ObjectEntry::ComponentEntry ReadComponent(const Json& json, ReadContext& ctx, bool first);
  void ApplyOverride(std::string_view key, const Json& value, ReadContext& ctx, ObjectEntry& root);
  void CountObjects(std::size_t count, const ReadContext& ctx);
  ObjectEntry::Origin Here(const ReadContext& ctx) const { return {file_, ctx.Path(), 0}; }

  std::string file_;
  const TemplateLookup& templates_;
  std::set<std::string> ids_;
  int scopeCount_ = 1;
  std::size_t objects_ = 0;
};

/// How "$ref" paths start in the file's own scope: below the one root of a template, or at a root's name in
/// a scene. Template instances always start below their root.
enum class RefPaths { BelowRoot, FromRootName };

struct BuildOptions {
  /// Where asset fields are looked up; null reads through Resources::Current().
  const AssetResolver* assets = nullptr;
  /// Layer and tag names to check against; without it layers come from the Layers table and tags are free.
  const ProjectSettings* project = nullptr;
  /// Give each root its active flag at the end (hooks run then). Off for checks in a scratch scene.
  bool activate = true;
};

/// Builds `entries` as roots in `scene` (under `parent` when given): every object and component is made while
/// the roots are inactive, then every field and reference is set, then each root gets its active flag, so
/// creation and enable hooks see finished objects. On a ContentError the objects built so far are destroyed
/// (when activating) and the error is rethrown. `file` names the entries' file where no origin does. Returns
/// the roots in order.
std::vector<GameObject*> BuildEntries(std::span<const ObjectEntry> entries, Scene& scene, Transform* parent,
                                      RefPaths paths, const std::string& file, const BuildOptions& options);

}  // namespace eng
