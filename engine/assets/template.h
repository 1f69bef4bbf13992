#pragma once
// Templates (*.tpl.json under resources/): one object hierarchy written as an object entry (object_entry.h),
// made live by Instantiate or copied into scenes and other templates by "$template" entries. Live objects
// clone through the same field lists.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/assets/asset.h"
#include "engine/assets/object_entry.h"

namespace eng {

struct ProjectSettings;

class Scene;

class Template : public Asset {
 public:
  const char* TypeName() const override { return "Template"; }

  /// Reads a template's shape, types and ids; fields are read on instantiation (CheckTemplate reads them early).
  /// `file` names the template in errors; "$template" entries are found through `templates` (the current
  /// resources' templates when null).
  static std::unique_ptr<Template> FromJson(const Json& json, std::string file,
                                            const TemplateLookup* templates = nullptr);

  /// The hierarchy with every template instance in it expanded.
  const ObjectEntry& Root() const { return root_; }
  /// The file as errors name it.
  const std::string& File() const { return file_; }
  /// Reference scopes of Root(): the template's own and one per instance inside it.
  int ScopeCount() const { return scopeCount_; }
  /// Objects in Root(), instances expanded.
  std::size_t ObjectCount() const { return objectCount_; }

  /// Fills a template made empty. Resources indexes every template before it reads any, so that templates
  /// can instance each other whatever their order.
  void Read(const Json& json, std::string file, const TemplateLookup& templates);

  /// A dormant copy of the hierarchy for reading the template's components without a live copy (a level's
  /// mode, the offers it lists) and for cloning live copies from (eng::Instantiate of its root). It is built
  /// on first use in a scene of its own that no lookup walks, with its root inactive, so no hook ever runs on
  /// it; it lives as long as the template. Asset fields resolve through `assets` on that first build
  /// (Resources::Current() when null), and layer names through `project` (the Layers table when null).
  /// Throws the ContentError Instantiate would.
  GameObject& Prototype(const AssetResolver* assets = nullptr, const ProjectSettings* project = nullptr) const;

  Template();
  ~Template() override;

 private:
  ObjectEntry root_;
  std::string file_;
  int scopeCount_ = 1;
  std::size_t objectCount_ = 0;
  mutable std::unique_ptr<Scene> prototypeScene_;
  mutable GameObject* prototype_ = nullptr;
};

/// Builds the template in a scratch scene that is thrown away, so every field and reference problem shows
/// as a ContentError now rather than at instantiation. No hooks run.
void CheckTemplate(const Template& tpl, const BuildOptions& options = {.activate = false});

/// Makes the template's hierarchy in the active scene, or under `parent` (in its scene). Fields and references
/// are set while the root is inactive; then the root takes the template's active flag, so OnCreated and
/// OnEnabled run once everything is set. Needs a running engine; a bad field is a ContentError (nothing is left).
GameObject* Instantiate(const Template& tpl, Transform* parent = nullptr);

/// Clones a live object and its children through the registered types' field lists: names, active flags,
/// layers, tags, local transforms, components with their enabled flags. References into the cloned subtree
/// point at the clones; references outside it are kept. The clone keeps the original's name. Every component
/// type must be registered (std::logic_error otherwise, before anything is made).
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

/// Clones the component's object and returns the clone's matching component.
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent = nullptr);

namespace detail {
/// The clone of `original`'s object, and the clone of `component` in it.
Component* InstantiateComponent(Component* component, Transform* parent);
}  // namespace detail

template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent) {
  return static_cast<T*>(detail::InstantiateComponent(original, parent));
}

}  // namespace eng
