#pragma once
// Objects as template and scene files write them, and the builder that turns them into live objects:
//   {"name": "Coin", "$id": "coin", "active": true, "layer": "UI", "tag": "Untagged",
//    "position": {"x": 0, "y": 1, "z": 0}, "rotation": {"x": 0, "y": 90, "z": 0}, "scale": {"x": 1, "y": 1, "z": 1},
//    "components": [{"$type": "Spinner", "$id": "spin", "$enabled": true, "speed": 2.5, "target": {"$ref": "Body"}}],
//    "children": [ ...objects... ]}
// Only "name" is required. "rotation" is Euler angles in degrees (local, like position and scale).
// A reference {"$ref": r} names, in this order: an object or component with "$id" r; in a template, the object
// at path r below the root ("." is the root itself); in a scene, the root object named by r's first segment,
// then the path below it. A reference to a component type takes that object's first component of the type.
// A first component entry of a Transform subtype ({"$type": "RectTransform", ...}) replaces the object's transform.
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/content_error.h"
#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/math/vector.h"

namespace eng {

class Scene;
struct ProjectSettings;

/// One object of a template or scene file, its shape and types checked.
struct ObjectEntry {
  struct ComponentEntry {
    const TypeInfo* type = nullptr;
    std::string id;
    bool enabled = true;
    /// The entry as written; its fields are read when the object is built.
    Json fields;
    /// Where the entry is in the file ("children[0].components[1]").
    std::string path;
  };

  std::string name;
  std::string id;
  bool active = true;
  /// Empty: layer 0.
  std::string layer;
  std::string tag = "Untagged";
  Vector3 position{};
  Vector3 rotation{};
  Vector3 scale{1, 1, 1};
  std::vector<ComponentEntry> components;
  std::vector<ObjectEntry> children;
  /// Where the entry is in the file ("" for a template's root, "objects[2]" in a scene).
  std::string path;
};

/// Reads one object entry at ctx's current path. `ids` collects the file's "$id"s, which must be unique.
ObjectEntry ReadObjectEntry(const Json& json, ReadContext& ctx, std::set<std::string>& ids);

/// How "$ref" paths start: below the one root of a template, or at a root's name in a scene.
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
/// (when activating) and the error is rethrown. Returns the roots in order.
std::vector<GameObject*> BuildEntries(std::span<const ObjectEntry> entries, Scene& scene, Transform* parent,
                                      RefPaths paths, const std::string& file, const BuildOptions& options);

}  // namespace eng
