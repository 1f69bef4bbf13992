#include "engine/assets/object_entry.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <typeindex>

#include "engine/assets/project.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace eng {

namespace {

constexpr std::array<std::string_view, 10> kObjectKeys = {"name",     "$id",   "active", "layer",      "tag",
                                                          "position", "rotation", "scale", "components", "children"};

std::string KeyList() {
  std::string out;
  for (auto k : kObjectKeys) out += (out.empty() ? "" : ", ") + std::string(k);
  return out;
}

void ReadId(const Json& value, ReadContext& ctx, std::set<std::string>& ids, std::string& out) {
  auto scope = ctx.Field("$id");
  out = detail::ReadString(value, ctx);
  if (out.empty()) ctx.Expected("a non-empty id", value);
  if (!ids.insert(out).second) ctx.Fail("the id \"" + out + "\" is used twice in this file");
}

// A component entry of a type derived from Transform (a RectTransform) replaces the object's transform, so it
// must come first, before any component could have seen the old one.
ObjectEntry::ComponentEntry ReadComponentEntry(const Json& json, ReadContext& ctx, std::set<std::string>& ids,
                                               bool first) {
  ObjectEntry::ComponentEntry c;
  c.path = ctx.Path();
  if (!json.is_object()) ctx.Expected("an object with a \"$type\"", json);
  auto typeIt = json.find("$type");
  {
    auto scope = ctx.Field("$type");
    if (typeIt == json.end()) ctx.Fail("missing: expected the name of a component type");
    const std::string name = detail::ReadString(*typeIt, ctx);
    c.type = TypeRegistry::Find(name);
    if (!c.type) ctx.Fail("expected a registered component type, got unknown type \"" + name + "\"");
    if (c.type->Kind() != TypeKind::Component)
      ctx.Fail("expected a component type, got \"" + name + "\", which is " + TypeKindPhrase(c.type->Kind()));
    if (c.type->CppType() == std::type_index(typeid(Transform)))
      ctx.Fail("every object has its Transform; set \"position\", \"rotation\" and \"scale\" on the object instead");
    if (c.type->IsA<Transform>() && !first)
      ctx.Fail("a " + name + " replaces the object's transform, so it must be the first component entry");
  }
  if (auto it = json.find("$id"); it != json.end()) ReadId(*it, ctx, ids, c.id);
  if (auto it = json.find("$enabled"); it != json.end()) {
    auto scope = ctx.Field("$enabled");
    c.enabled = detail::ReadBool(*it, ctx);
  }
  for (const auto& [key, value] : json.items()) {
    if (!key.empty() && key.front() == '$' && key != "$type" && key != "$id" && key != "$enabled") {
      auto scope = ctx.Field(key);
      ctx.Fail("unknown key (a component entry takes $type, $id, $enabled and the type's fields)");
    }
  }
  c.fields = json;
  return c;
}

}  // namespace

ObjectEntry ReadObjectEntry(const Json& json, ReadContext& ctx, std::set<std::string>& ids) {
  ObjectEntry e;
  e.path = ctx.Path();
  if (!json.is_object()) ctx.Expected("an object entry with a \"name\"", json);
  for (const auto& [key, value] : json.items()) {
    auto scope = ctx.Field(key);
    if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end())
      ctx.Fail("unknown key of an object entry (it takes " + KeyList() + ")");
  }
  {
    auto scope = ctx.Field("name");
    auto it = json.find("name");
    if (it == json.end()) ctx.Fail("missing: every object entry needs a name");
    e.name = detail::ReadString(*it, ctx);
  }
  if (auto it = json.find("$id"); it != json.end()) ReadId(*it, ctx, ids, e.id);
  auto readField = [&](const char* key, auto& out) {
    if (auto it = json.find(key); it != json.end()) {
      auto scope = ctx.Field(key);
      detail::ReadValue(*it, out, ctx);
    }
  };
  readField("active", e.active);
  readField("layer", e.layer);
  readField("tag", e.tag);
  readField("position", e.position);
  readField("rotation", e.rotation);
  readField("scale", e.scale);
  if (e.tag.empty()) {
    auto scope = ctx.Field("tag");
    ctx.Fail("expected a tag name (\"Untagged\" for none), got \"\"");
  }
  if (auto it = json.find("components"); it != json.end()) {
    auto scope = ctx.Field("components");
    if (!it->is_array()) ctx.Expected("an array of component entries", *it);
    for (std::size_t i = 0; i < it->size(); ++i) {
      auto at = ctx.Index(i);
      e.components.push_back(ReadComponentEntry((*it)[i], ctx, ids, i == 0));
    }
  }
  if (auto it = json.find("children"); it != json.end()) {
    auto scope = ctx.Field("children");
    if (!it->is_array()) ctx.Expected("an array of object entries", *it);
    for (std::size_t i = 0; i < it->size(); ++i) {
      auto at = ctx.Index(i);
      e.children.push_back(ReadObjectEntry((*it)[i], ctx, ids));
    }
  }
  return e;
}

// --- Building ----------------------------------------------------------------------------------------

namespace {

class EntryResolver : public ObjectResolver {
 public:
  explicit EntryResolver(RefPaths paths) : paths_(paths) {}

  void AddRoot(GameObject* g) { roots_.push_back(g); }
  void AddId(const std::string& id, RefTarget target) {
    if (!id.empty()) ids_[id] = target;
  }

  RefTarget Resolve(std::string_view ref, const ReadContext& ctx) const override {
    if (auto it = ids_.find(ref); it != ids_.end()) return it->second;
    GameObject* found = nullptr;
    if (paths_ == RefPaths::BelowRoot) {
      if (ref == ".") {
        found = roots_.empty() ? nullptr : roots_.front();
      } else if (!roots_.empty() && !ref.empty()) {
        if (Transform* t = roots_.front()->GetTransform()->Find(ref)) found = t->GetGameObject();
      }
    } else {
      const auto slash = ref.find('/');
      const std::string_view rootName = ref.substr(0, slash);
      for (GameObject* root : roots_) {
        if (root->GetName() != rootName) continue;
        if (slash == std::string_view::npos) {
          found = root;
        } else if (Transform* t = root->GetTransform()->Find(ref.substr(slash + 1))) {
          found = t->GetGameObject();
        }
        break;
      }
    }
    if (!found) {
      const char* how = paths_ == RefPaths::BelowRoot ? " (paths start below the root; \".\" is the root)"
                                                      : " (paths start with a root object's name)";
      ctx.Fail("no object or \"$id\" \"" + std::string(ref) + "\" in this file" + how);
    }
    return RefTarget{found, nullptr};
  }

 private:
  RefPaths paths_;
  std::vector<GameObject*> roots_;
  std::map<std::string, RefTarget, std::less<>> ids_;
};

struct PendingFields {
  const ObjectEntry::ComponentEntry* entry;
  Component* component;
};

class Builder {
 public:
  Builder(Scene& scene, RefPaths paths, const std::string& file, const BuildOptions& options)
      : scene_(scene), resolver_(paths), file_(file), options_(options) {}

  GameObject* Create(const ObjectEntry& e, Transform* parent, bool isRoot) {
    GameObject* g = scene_.CreateGameObject(e.name, parent);
    if (isRoot) {
      g->SetActive(false);
      resolver_.AddRoot(g);
      made_.push_back(g);
    } else {
      g->SetActive(e.active);  // under an inactive root: no hooks yet
    }
    ReadContext ctx(file_);
    auto at = ctx.Raw(e.path);
    if (!e.layer.empty()) {
      auto scope = ctx.Field("layer");
      const int layer = options_.project ? options_.project->LayerIndex(e.layer) : Layers::NameToLayer(e.layer);
      if (layer < 0) ctx.Fail("expected a layer name of the project, got unknown layer \"" + e.layer + "\"");
      g->SetLayer(layer);
    }
    if (options_.project && !options_.project->IsKnownTag(e.tag)) {
      auto scope = ctx.Field("tag");
      ctx.Fail("expected a tag of the project, got unknown tag \"" + e.tag + "\"");
    }
    g->SetTag(e.tag);
    std::size_t firstComponent = 0;
    if (!e.components.empty() && e.components.front().type->IsA<Transform>()) {
      const auto& c = e.components.front();
      std::unique_ptr<Object> made = c.type->Create();
      Transform* replaced = g->ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(made.release())));
      resolver_.AddId(c.id, RefTarget{g, replaced});
      pending_.push_back({&c, replaced});
      firstComponent = 1;
    }
    Transform* t = g->GetTransform();
    t->SetLocalPosition(e.position);
    t->SetLocalRotation(Quaternion::Euler(e.rotation));
    t->SetLocalScale(e.scale);
    resolver_.AddId(e.id, RefTarget{g, nullptr});
    for (std::size_t i = firstComponent; i < e.components.size(); ++i) {
      const auto& c = e.components[i];
      std::unique_ptr<Object> made = c.type->Create();
      std::unique_ptr<Component> component(static_cast<Component*>(made.release()));
      Component* raw = g->AddComponentOwned(std::move(component));
      if (!c.enabled) raw->SetEnabled(false);
      resolver_.AddId(c.id, RefTarget{g, raw});
      pending_.push_back({&c, raw});
    }
    for (const auto& child : e.children) Create(child, t, false);
    return g;
  }

  void ReadFields() {
    for (const auto& p : pending_) {
      ReadContext ctx(file_);
      ctx.objects = &resolver_;
      ctx.assets = options_.assets;
      auto at = ctx.Raw(p.entry->path);
      const TypeInfo& type = *p.entry->type;
      type.Fields().Read(p.entry->fields, type.FieldTarget(p.component), ctx, {"$type", "$id", "$enabled"});
    }
  }

  const std::vector<GameObject*>& Made() const { return made_; }

 private:
  Scene& scene_;
  EntryResolver resolver_;
  const std::string& file_;
  const BuildOptions& options_;
  std::vector<GameObject*> made_;
  std::vector<PendingFields> pending_;
};

}  // namespace

std::vector<GameObject*> BuildEntries(std::span<const ObjectEntry> entries, Scene& scene, Transform* parent,
                                      RefPaths paths, const std::string& file, const BuildOptions& options) {
  Builder builder(scene, paths, file, options);
  try {
    for (const auto& e : entries) builder.Create(e, parent, true);
    builder.ReadFields();
  } catch (const ContentError&) {
    // No hook has run on these objects yet, so destroying them is silent.
    if (options.activate)
      if (auto* engine = Engine::Current())
        for (GameObject* g : builder.Made()) engine->DestroyImmediate(g);
    throw;
  }
  const auto& roots = builder.Made();
  if (options.activate)
    for (std::size_t i = 0; i < roots.size(); ++i)
      if (roots[i]->IsAlive()) roots[i]->SetActive(entries[i].active);
  return roots;
}

}  // namespace eng
