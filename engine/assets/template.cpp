/*
 * Reads templates and makes live objects, either from a template's entries or by cloning objects
 * that already exist. Template instances go through the same entry builder as scenes, while clones
 * are made in two passes: first the objects and components, then their fields. A CloneContext
 * links the passes by recording which copy stands for which original. Both ways choose the target
 * scene by the same rule and need a running engine.
 */
#include "engine/assets/template.h"

#include <stdexcept>
#include <typeinfo>

#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace eng {

std::unique_ptr<Template> Template::FromJson(const Json& json, std::string file, const TemplateLookup* templates) {
  auto tpl = std::make_unique<Template>();
  const AssetTemplates current;
  tpl->Read(json, std::move(file), templates ? *templates : current);
  return tpl;
}

// The members are assigned only after the entry has been read, so a ContentError from the reader
// leaves the template as it was.
void Template::Read(const Json& json, std::string file, const TemplateLookup& templates) {
  ReadContext ctx(file);
  EntryReader reader(file, templates);
  ObjectEntry root = reader.Read(json, ctx);
  root.rootOf = 0;
  root_ = std::move(root);
  scopeCount_ = reader.ScopeCount();
  objectCount_ = reader.ObjectCount();
  file_ = std::move(file);
}

Template::Template() = default;
Template::~Template() = default;

// Built on the first call and kept, so the arguments of later calls have no effect. The scene is
// held in a local until the build succeeds; if it throws, the scene is destroyed, `prototype_`
// stays null and the next call tries again.
GameObject& Template::Prototype(const AssetResolver* assets, const ProjectSettings* project) const {
  if (!prototype_) {
    auto scene = std::make_unique<Scene>("prototype", -1, file_);
    BuildOptions options{.assets = assets, .project = project, .activate = false};
    prototype_ = BuildEntries({&root_, 1}, *scene, nullptr, RefPaths::BelowRoot, file_, options).front();
    prototypeScene_ = std::move(scene);
  }
  return *prototype_;
}

void CheckTemplate(const Template& tpl, const BuildOptions& options) {
  Scene scratch("template check", -1, tpl.File());
  BuildOptions checkOptions = options;
  checkOptions.activate = false;
  BuildEntries({&tpl.Root(), 1}, scratch, nullptr, RefPaths::BelowRoot, tpl.File(), checkOptions);
}

namespace {
Engine& RunningEngine() {
  Engine* engine = Engine::Current();
  if (!engine) throw std::logic_error("Instantiate needs a running engine");
  return *engine;
}

// The parent's scene wins, so a child ends up in the same scene as its parent. Without one it is
// the active scene, then the kept scene.
Scene& TargetScene(Engine& engine, Transform* parent) {
  if (parent && parent->GetGameObject()->GetScene()) return *parent->GetGameObject()->GetScene();
  Scene* s = engine.Scenes().GetActiveScene();
  return s ? *s : *engine.Scenes().KeptScene();
}

// Every live object of the subtree, pre-order.
void Collect(GameObject* g, std::vector<GameObject*>& out) {
  out.push_back(g);
  for (Transform* child : g->GetTransform()->Children())
    if (child->IsAlive()) Collect(child->GetGameObject(), out);
}

struct ClonePair {
  Component* original;
  Component* clone;
  const TypeInfo* type;
};

// Leaves in `map` the clone of each live object and component, which InstantiateComponent uses to
// find its result.
GameObject* CloneTree(GameObject* original, Transform* parent, CloneContext& map) {
  Engine& engine = RunningEngine();
  if (!original || !original->IsAlive()) throw std::logic_error("Instantiate was given no live object to clone");
  std::vector<GameObject*> originals;
  // The list is complete before any clone exists, so cloning an object under itself does not go on
  // to copy the new clones.
  Collect(original, originals);
  // Done before anything is created, so a refusal leaves no partial clone. The code below also
  // uses the results of TypeRegistry::Of without testing them for null.
  for (GameObject* g : originals)
    for (const auto& c : g->Components())
      if (c->IsAlive() && !TypeRegistry::Of(*c))
        throw std::logic_error("cannot clone \"" + g->GetName() + "\": its component " + c->TypeName() +
                               " has no registered type");

  Scene& scene = TargetScene(engine, parent);
  std::vector<ClonePair> pairs;
  GameObject* root = nullptr;
  for (GameObject* g : originals) {
    // Parents come first in `originals`, so the parent's transform is already mapped. With A above
    // B, the clone of B finds the clone of A here.
    Transform* cloneParent =
        g == original ? parent : static_cast<Transform*>(map.Find(g->GetTransform()->GetParent()));
    GameObject* clone = scene.CreateGameObject(g->GetName(), cloneParent);
    // Must happen before the components are mapped, or `map` and `pairs` would point to the
    // transform that was replaced.
    if (typeid(*g->GetTransform()) != typeid(Transform)) {  // a UI object's clone needs a RectTransform too
      std::unique_ptr<Object> t = TypeRegistry::Of(*g->GetTransform())->Create();
      clone->ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(t.release())));
    }
    if (!root) {
      root = clone;
      // Keeps the whole clone inactive while it is being filled; the original's own flag is
      // applied at the very end.
      clone->SetActive(false);
    } else {
      clone->SetActive(g->IsActiveSelf());  // under the inactive root: no hooks yet
    }
    clone->SetLayer(g->GetLayer());
    clone->SetTag(g->GetTag());
    map.Map(g, clone);
    for (const auto& c : g->Components()) {
      if (!c->IsAlive()) continue;
      const TypeInfo* type = TypeRegistry::Of(*c);
      // The clone already has a transform, so that one is paired with the original's; other
      // components are created.
      Component* made = clone->GetTransform();
      if (c.get() != g->GetTransform()) {
        std::unique_ptr<Object> o = type->Create();
        made = clone->AddComponentOwned(std::unique_ptr<Component>(static_cast<Component*>(o.release())));
      }
      map.Map(c.get(), made);
      pairs.push_back({c.get(), made, type});
    }
  }
  // A second pass, because a field may refer to an object or component that comes later in the
  // tree. By now each has its clone in `map`.
  for (const auto& p : pairs) {
    p.type->Fields().Clone(p.type->FieldTarget(p.original), p.type->FieldTarget(p.clone), map);
    if (!p.original->IsEnabled()) p.clone->SetEnabled(false);
  }
  // Last, so that nothing becomes active before its fields and references are in place.
  root->SetActive(original->IsActiveSelf());
  return root;
}
}  // namespace

GameObject* Instantiate(const Template& tpl, Transform* parent) {
  Engine& engine = RunningEngine();
  BuildOptions options;
  return BuildEntries({&tpl.Root(), 1}, TargetScene(engine, parent), parent, RefPaths::BelowRoot, tpl.File(), options)
      .front();
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
  CloneContext map;
  return CloneTree(original, parent, map);
}

namespace detail {
// Clones the component's whole object with its children, then looks up the counterpart. The
// liveness check guarantees an entry in `map`, since only live components are cloned.
Component* InstantiateComponent(Component* component, Transform* parent) {
  if (!component || !component->IsAlive() || !component->GetGameObject())
    throw std::logic_error("Instantiate was given no live component to clone");
  CloneContext map;
  CloneTree(component->GetGameObject(), parent, map);
  return static_cast<Component*>(map.Find(component));
}
}  // namespace detail

}  // namespace eng
