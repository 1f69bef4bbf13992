/*
 * Turns JSON object entries into live scene objects in two stages. EntryReader checks the JSON and
 * makes a tree of ObjectEntry values, copying in templates and applying overrides; component
 * fields stay JSON, stored with the file, path and scope they came from. BuildEntries then has
 * Builder create the objects under inactive roots, read the stored fields once every reference
 * target exists, and activate the roots last. Scopes tie the stages together: a template instance
 * gets scope numbers of its own, so its ids and paths resolve among its own objects.
 */
#include "engine/assets/object_entry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <memory>
#include <typeindex>

#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace eng {

namespace {

constexpr std::array<std::string_view, 10> kObjectKeys = {"name",     "$id",   "active", "layer",      "tag",
                                                          "position", "rotation", "scale", "components", "children"};
// Keys an override may set on a child of an instance.
constexpr std::array<std::string_view, 6> kOverridableKeys = {"active", "layer", "tag", "position", "rotation", "scale"};
// Matched against component type names: an object with such a component, or below one, gets
// kUiLayer unless its entry names a layer.
constexpr std::string_view kCanvasType = "Canvas";
// Records nest only so deep; a longer path could only build a value deep enough to exhaust the stack.
constexpr std::size_t kMaxFieldPath = 16;
constexpr std::string_view kUiLayer = "UI";

template <std::size_t N>
std::string KeyList(const std::array<std::string_view, N>& keys) {
  std::string out;
  for (auto k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
  return out;
}

template <std::size_t N>
bool IsOneOf(std::string_view key, const std::array<std::string_view, N>& keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Objects and components share `ids`, so an object and a component cannot use the same id. A
// template's ids never enter the set, which lets one file hold several instances of the same
// template.
std::string ReadId(const Json& value, ReadContext& ctx, std::set<std::string>& ids) {
  auto scope = ctx.Field("$id");
  std::string id = detail::ReadString(value, ctx);
  if (id.empty()) ctx.Expected("a non-empty id", value);
  if (!ids.insert(id).second) ctx.Fail("the id \"" + id + "\" is used twice in this file");
  return id;
}

// Levels the entry takes up, itself included: 1 without children, 3 with a grandchild.
int Height(const ObjectEntry& e) {
  int below = 0;
  for (const auto& c : e.children) below = std::max(below, Height(c));
  return below + 1;
}

// Moves every scope of a template's copy past the scopes the including file already uses.
void Renumber(ObjectEntry& e, int offset) {
  auto shift = [offset](ObjectEntry::Origin& o) { o.scope += offset; };
  for (auto& id : e.ids) id.scope += offset;
  shift(e.layerOrigin);
  shift(e.tagOrigin);
  shift(e.origin);
  // A negative rootOf means the object is no scope's root and must stay negative: -1 moved by 3
  // would become 2, and the object would replace the root of scope 2 when built.
  if (e.rootOf >= 0) e.rootOf += offset;
  for (auto& c : e.components) {
    shift(c.origin);
    for (auto& s : c.sources) shift(s.origin);
  }
  for (auto& child : e.children) Renumber(child, offset);
}

std::string ChildNames(const ObjectEntry& e) {
  std::string out;
  for (const auto& c : e.children) out += (out.empty() ? "" : ", ") + c.name;
  return out.empty() ? "no children" : "children " + out;
}

std::string ComponentNames(const ObjectEntry& e) {
  std::string out;
  for (const auto& c : e.components) out += (out.empty() ? "" : ", ") + c.type->Name();
  return out.empty() ? "no components" : out;
}

// {"a": {"b": value}} for the field path "a.b".
Json NestedValue(std::span<const std::string_view> path, const Json& value) {
  // Wraps from the last name outwards, so the first name ends up outermost. An empty path gives
  // back the value itself, which is how a plain "position" override passes through.
  Json out = value;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    Json wrap = Json::object();
    wrap[std::string(*it)] = std::move(out);
    out = std::move(wrap);
  }
  return out;
}

// Keeps empty pieces, so "a..b" gives "a", "" and "b", and empty text gives one empty piece;
// callers can rely on front() and back(). The pieces are views into `text`, which must outlive
// them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> out;
  while (true) {
    const auto at = text.find(separator);
    out.push_back(text.substr(0, at));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return out;
}

}  // namespace

// --- Reading -----------------------------------------------------------------------------------------

const Template& AssetTemplates::Find(std::string_view resourcePath, const ReadContext& ctx) const {
  // Assets given to the lookup win over the current Resources. The cast also yields null for a
  // null asset, so a missing asset and one of another type share one check and differ only in the
  // message.
  const AssetResolver* assets = assets_ ? assets_ : Resources::Current();
  Asset* asset = assets ? assets->FindAsset(resourcePath) : nullptr;
  auto* tpl = dynamic_cast<const Template*>(asset);
  if (!tpl)
    ctx.Fail(std::string(asset ? "expected a template, but \"" : "no template \"") + std::string(resourcePath) +
             (asset ? "\" is a " + std::string(asset->TypeName()) : "\" under resources/ (a *.tpl.json file)"));
  return *tpl;
}

EntryReader::EntryReader(std::string file, const TemplateLookup& templates)
    : file_(std::move(file)), templates_(templates) {}

ObjectEntry EntryReader::Read(const Json& json, ReadContext& ctx) { return ReadEntry(json, ctx, 1); }

// Keeps a running total for the whole file. ReadInstance adds a template's full count before
// copying its tree, so an oversized file fails before that copy is made.
void EntryReader::CountObjects(std::size_t count, const ReadContext& ctx) {
  objects_ += count;
  if (objects_ > kMaxObjectsPerFile)
    ctx.Fail("the file makes more than " + std::to_string(kMaxObjectsPerFile) + " objects, template instances included");
}

// Reads one entry and, through ReadLists, everything below it. The top entry has depth 1 and each
// child list adds 1; the check comes first, so it also bounds the recursion. Entries with
// "$template" leave for ReadInstance before being counted, because the template's count already
// includes the root.
ObjectEntry EntryReader::ReadEntry(const Json& json, ReadContext& ctx, int depth) {
  if (depth > kMaxObjectDepth) ctx.Fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
  if (!json.is_object()) ctx.Expected("an object entry with a \"name\"", json);
  if (json.contains("$template")) return ReadInstance(json, ctx, depth);
  CountObjects(1, ctx);
  for (const auto& [key, value] : json.items()) {
    auto scope = ctx.Field(key);
    if (key == "overrides") ctx.Fail("overrides belong to a template instance (an entry with \"$template\")");
    if (!IsOneOf(key, kObjectKeys))
      ctx.Fail("unknown key of an object entry (it takes " + KeyList(kObjectKeys) + ", or $template and overrides)");
  }
  ObjectEntry e;
  e.origin = Here(ctx);
  {
    auto scope = ctx.Field("name");
    auto it = json.find("name");
    if (it == json.end()) ctx.Fail("missing: every object entry needs a name");
    e.name = detail::ReadString(*it, ctx);
  }
  ReadObjectKeys(json, ctx, e, false);
  ReadLists(json, ctx, e, depth);
  return e;
}

// Components and children, after any the entry already has (a template's, for an instance).
void EntryReader::ReadLists(const Json& json, ReadContext& ctx, ObjectEntry& e, int depth) {
  if (auto it = json.find("components"); it != json.end()) {
    auto scope = ctx.Field("components");
    if (!it->is_array()) ctx.Expected("an array of component entries", *it);
    for (std::size_t i = 0; i < it->size(); ++i) {
      auto at = ctx.Index(i);
      // `first` is false once a template has supplied components, so an instance cannot replace
      // its transform through its own list.
      e.components.push_back(ReadComponent((*it)[i], ctx, e.components.empty()));
    }
  }
  if (auto it = json.find("children"); it != json.end()) {
    auto scope = ctx.Field("children");
    if (!it->is_array()) ctx.Expected("an array of object entries", *it);
    for (std::size_t i = 0; i < it->size(); ++i) {
      auto at = ctx.Index(i);
      e.children.push_back(ReadEntry((*it)[i], ctx, depth + 1));
    }
  }
}

// Writes only the keys present, so an instance keeps its template's values for the rest. The name
// is handled here just for instances, where it is optional; ReadEntry has already demanded it of a
// plain entry.
void EntryReader::ReadObjectKeys(const Json& json, ReadContext& ctx, ObjectEntry& e, bool instance) {
  if (instance)
    if (auto it = json.find("name"); it != json.end()) {
      auto scope = ctx.Field("name");
      e.name = detail::ReadString(*it, ctx);
    }
  // Added to the list, not assigned: an instance's root keeps the id its template gave it, in the
  // template's scope, and gains this one in scope 0, the scope of the file being read.
  if (auto it = json.find("$id"); it != json.end()) e.ids.push_back({ReadId(*it, ctx, ids_), 0});
  auto readField = [&](const char* key, auto& out) {
    if (auto it = json.find(key); it != json.end()) {
      auto scope = ctx.Field(key);
      detail::ReadValue(*it, out, ctx);
      return true;
    }
    return false;
  };
  readField("active", e.active);
  // Checked against the project when built, so their origins are kept.
  auto originOf = [&](const char* key) {
    auto scope = ctx.Field(key);
    return Here(ctx);
  };
  if (readField("layer", e.layer)) e.layerOrigin = originOf("layer");
  if (readField("tag", e.tag)) e.tagOrigin = originOf("tag");
  readField("position", e.position);
  readField("rotation", e.rotation);
  readField("scale", e.scale);
  if (e.tag.empty()) {
    auto scope = ctx.Field("tag");
    ctx.Fail("expected a tag name (\"Untagged\" for none), got \"\"");
  }
}

// A component entry of a type derived from Transform (a RectTransform) replaces the object's transform, so it
// must come first, before any component could have seen the old one.
ObjectEntry::ComponentEntry EntryReader::ReadComponent(const Json& json, ReadContext& ctx, bool first) {
  ObjectEntry::ComponentEntry c;
  c.origin = Here(ctx);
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
    // Must come before the IsA test below, which is meant for derived types and would give a plain
    // Transform the wrong message.
    if (c.type->CppType() == std::type_index(typeid(Transform)))
      ctx.Fail("every object has its Transform; set \"position\", \"rotation\" and \"scale\" on the object instead");
    if (c.type->IsA<Transform>() && !first)
      ctx.Fail("a " + name + " replaces the object's transform, so it must be the first component entry");
  }
  if (auto it = json.find("$id"); it != json.end()) c.id = ReadId(*it, ctx, ids_);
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
  // The whole entry is stored, "$" keys included; ReadFields names those keys to the field reader
  // so they do not count as unknown fields. Being first, this source is read before any override
  // added later.
  c.sources.push_back({json, c.origin, false});
  return c;
}

// Copies the template's tree and changes the copy in a fixed order: scopes renumbered, the entry's
// own keys, overrides, then added components and children. ReadEntry calls this only when
// "$template" is present, which the const lookup below depends on.
ObjectEntry EntryReader::ReadInstance(const Json& json, ReadContext& ctx, int depth) {
  for (const auto& [key, value] : json.items()) {
    auto scope = ctx.Field(key);
    if (key != "$template" && key != "overrides" && !IsOneOf(key, kObjectKeys))
      ctx.Fail("unknown key of a template instance (it takes $template, overrides, " + KeyList(kObjectKeys) + ")");
  }
  const Template* tpl = nullptr;
  {
    auto scope = ctx.Field("$template");
    const Json& name = json["$template"];
    tpl = &templates_.Find(detail::ReadString(name, ctx), ctx);
    // The template's root sits at the instance's own level, hence the -1: at depth 3, a template
    // of height 2 fills levels 3 and 4, and 3 - 1 + 2 = 4.
    if (depth - 1 + Height(tpl->Root()) > kMaxObjectDepth)
      ctx.Fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels with this template's");
    CountObjects(tpl->ObjectCount(), ctx);
  }
  ObjectEntry e = tpl->Root();
  // Done before anything of this file is written into the copy, or this file's own ids and origins
  // would be shifted too. With scopeCount_ at 3, a template of 2 scopes takes 3 and 4, and the
  // next instance starts at 5.
  Renumber(e, scopeCount_);
  scopeCount_ += tpl->ScopeCount();
  // Where the instance is, for messages about its root; its references are the template's.
  e.origin.file = file_;
  e.origin.path = ctx.Path();
  ReadObjectKeys(json, ctx, e, true);

  // Runs before ReadLists, so override paths and Type[n] indexes see only what the template
  // supplies, not the components and children this entry adds.
  if (auto it = json.find("overrides"); it != json.end()) {
    auto scope = ctx.Field("overrides");
    if (!it->is_object()) ctx.Expected("an object of override paths and values", *it);
    for (const auto& [key, value] : it->items()) {
      auto at = ctx.Raw("[\"" + (key.size() > 80 ? key.substr(0, 80) + "..." : key) + "\"]");
      ApplyOverride(key, value, ctx, e);
    }
  }
  ReadLists(json, ctx, e, depth);
  return e;
}

// The part after the last '/' names an object key or a component field; the parts before it walk
// down child names from the instance root. Where siblings share a name, the first one is taken.
// Object keys are written into the entry at once, while component fields are stored as a further
// source for the build.
void EntryReader::ApplyOverride(std::string_view key, const Json& value, ReadContext& ctx, ObjectEntry& root) {
  const std::vector<std::string_view> objects = Split(key, '/');
  ObjectEntry* target = &root;
  std::string below = "the instance root";
  for (std::size_t i = 0; i + 1 < objects.size(); ++i) {
    auto found = std::find_if(target->children.begin(), target->children.end(),
                              [&](const ObjectEntry& c) { return c.name == objects[i]; });
    if (found == target->children.end())
      ctx.Fail("no child \"" + std::string(objects[i]) + "\" below " + below + " (it has " + ChildNames(*target) + ")");
    target = &*found;
    // The piece is a view into `key`, so its address gives its offset: in "a/b/Type.x", "b" starts
    // at 2 with length 1, and the first 3 characters, "a/b", name the object reached.
    below = "\"" + std::string(key.substr(0, static_cast<std::size_t>(objects[i].data() - key.data()) + objects[i].size())) + "\"";
  }
  const std::string_view last = objects.back();
  // Has to run before NestedValue, since each name adds a level of JSON that later code walks
  // recursively.
  auto checkFields = [&](const std::vector<std::string_view>& parts) {
    if (parts.size() > kMaxFieldPath)
      ctx.Fail("expected at most " + std::to_string(kMaxFieldPath) + " field names in an override path");
    for (auto part : parts) {
      if (part.find('[') != std::string_view::npos) ctx.Fail("overrides name fields, not list elements; give the whole list");
      if (part.empty()) ctx.Fail("expected a path of names separated by '/' and '.', got \"" + std::string(key) + "\"");
    }
  };
  // For "Type[1].a.b", headEnd is 4 and restAt starts at the ']' at 6. Once the index is parsed,
  // restAt moves to the '.' at 7, leaving "a.b" as the field path. Without brackets, restAt equals
  // headEnd.
  const auto headEnd = last.find_first_of(".[");
  const std::string_view head = last.substr(0, headEnd);
  std::vector<std::string_view> fieldPath;
  auto restAt = headEnd;
  if (headEnd != std::string_view::npos && last[headEnd] == '[') restAt = last.find(']', headEnd);

  if (IsOneOf(head, kOverridableKeys)) {
    if (headEnd != std::string_view::npos && last[headEnd] == '[')
      ctx.Fail("overrides name fields, not list elements; give the whole list");
    if (target == &root)
      ctx.Fail("set \"" + std::string(head) + "\" on the instance entry itself, not in its overrides");
    if (headEnd != std::string_view::npos) fieldPath = Split(last.substr(headEnd + 1), '.');
    checkFields(fieldPath);
    // "position.x" with 5 reads {"x": 5} into the existing position, so the parts not named keep
    // the template's values.
    const Json nested = NestedValue(fieldPath, value);
    if (head == "active") detail::ReadValue(nested, target->active, ctx);
    if (head == "position") detail::ReadValue(nested, target->position, ctx);
    if (head == "rotation") detail::ReadValue(nested, target->rotation, ctx);
    if (head == "scale") detail::ReadValue(nested, target->scale, ctx);
    if (head == "layer") {
      detail::ReadValue(nested, target->layer, ctx);
      target->layerOrigin = Here(ctx);
    }
    if (head == "tag") {
      detail::ReadValue(nested, target->tag, ctx);
      if (target->tag.empty()) ctx.Fail("expected a tag name (\"Untagged\" for none), got \"\"");
      target->tagOrigin = Here(ctx);
    }
    return;
  }

  // A component: Type, Type[n], then the field path.
  std::size_t index = 0;
  if (headEnd != std::string_view::npos && last[headEnd] == '[') {
    const std::string_view digits = restAt == std::string_view::npos ? std::string_view() : last.substr(headEnd + 1, restAt - headEnd - 1);
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size())
      ctx.Fail("expected Type[n].field with n a whole number, got \"" + std::string(last) + "\"");
    ++restAt;
  }
  if (head.empty() || restAt == std::string_view::npos || restAt >= last.size() || last[restAt] != '.')
    ctx.Fail("expected a path ending in an object key (" + KeyList(kOverridableKeys) +
             ") or in Type.field, got \"" + std::string(key) + "\"");
  fieldPath = Split(last.substr(restAt + 1), '.');
  checkFields(fieldPath);

  ObjectEntry::ComponentEntry* component = nullptr;
  std::size_t seen = 0;
  // The index counts only components of the named type, because `seen` advances only on a name
  // match. With types A, B, A, the path A[1] picks the third component; a plain A means A[0].
  for (auto& c : target->components)
    if (c.type->Name() == head && seen++ == index) {
      component = &c;
      break;
    }
  if (!component)
    ctx.Fail((target == &root ? std::string("the instance root") : below) + " has no " +
             (index ? "component " + std::string(head) + "[" + std::to_string(index) + "]"
                    : std::string(head) + " component") +
             " (it has " + ComponentNames(*target) + ")");
  const std::string_view fieldName = fieldPath.front();
  // Not a declared field, so it goes straight into the entry and takes effect when the component
  // is created.
  if (fieldName == "$enabled") {
    if (fieldPath.size() > 1) ctx.Fail("\"$enabled\" is true or false; it has no parts");
    component->enabled = detail::ReadBool(value, ctx);
    return;
  }
  const FieldList& fields = component->type->Fields();
  // Only the first name is checked here, against the type's fields; names deeper in the path are
  // checked when the value is read during the build.
  if (!fields.Find(fieldName)) {
    std::string names;
    for (const auto& f : fields.All()) names += (names.empty() ? "" : ", ") + f.name;
    ctx.Fail("unknown field \"" + std::string(fieldName) + "\" of " + component->type->Name() +
             (names.empty() ? " (it has no fields)" : " (it has " + names + ")"));
  }
  // "Type.a.b" is stored as {"a": {"b": value}}. It goes behind the existing sources, so it is
  // read after them and wins. Its origin is the overriding file's, so references in the value
  // resolve there and not among the template's objects.
  Json source = Json::object();
  source[std::string(fieldName)] = NestedValue(std::span(fieldPath).subspan(1), value);
  component->sources.push_back({std::move(source), Here(ctx), true});
}

// --- Building ----------------------------------------------------------------------------------------

namespace {

// The targets of one scope's references: its roots and its "$id"s.
class ScopeResolver : public ObjectResolver {
 public:
  RefPaths paths = RefPaths::BelowRoot;
  std::vector<GameObject*> roots;
  std::map<std::string, RefTarget, std::less<>> ids;

  RefTarget Resolve(std::string_view ref, const ReadContext& ctx) const override {
    if (auto it = ids.find(ref); it != ids.end()) return it->second;
    GameObject* found = nullptr;
    if (paths == RefPaths::BelowRoot) {
      if (ref == ".") {
        found = roots.empty() ? nullptr : roots.front();
      } else if (!roots.empty() && !ref.empty()) {
        if (Transform* t = roots.front()->GetTransform()->Find(ref)) found = t->GetGameObject();
      }
    } else {
      // "A/B/C" looks for a root named "A", then for "B/C" below it. Without a slash, substr takes
      // the whole text as the root's name.
      const auto slash = ref.find('/');
      const std::string_view rootName = ref.substr(0, slash);
      for (GameObject* root : roots) {
        if (root->GetName() != rootName) continue;
        if (slash == std::string_view::npos) {
          found = root;
        } else if (Transform* t = root->GetTransform()->Find(ref.substr(slash + 1))) {
          found = t->GetGameObject();
        }
        // Only the first root with the name is searched; when the path is not below it, a later
        // root of the same name is not tried.
        break;
      }
    }
    if (!found) {
      const char* how = paths == RefPaths::BelowRoot ? " (paths start below the root; \".\" is the root)"
                                                     : " (paths start with a root object's name)";
      ctx.Fail("no object or \"$id\" \"" + std::string(ref) + "\" in this file" + how);
    }
    // A path or an object's id leads to an object alone, with a null component; ids of components
    // carry both.
    return RefTarget{found, nullptr};
  }
};

// Points into the caller's entries, which must therefore stay in place until ReadFields is done.
struct PendingFields {
  const ObjectEntry::ComponentEntry* entry;
  Component* component;
};

// One more than the highest scope used in the tree, which is the size Builder needs to index by
// scope: a highest scope of 4 gives 5. A component's own origin needs no look, since its first
// source carries the same one.
int ScopesOf(const ObjectEntry& e) {
  int most = std::max(e.origin.scope, e.rootOf);
  for (const auto& id : e.ids) most = std::max(most, id.scope);
  for (const auto& c : e.components)
    for (const auto& s : c.sources) most = std::max(most, s.origin.scope);
  for (const auto& child : e.children) most = std::max(most, ScopesOf(child));
  return most + 1;
}

bool HasCanvas(const ObjectEntry& e) {
  return std::any_of(e.components.begin(), e.components.end(),
                     [](const ObjectEntry::ComponentEntry& c) { return c.type->Name() == kCanvasType; });
}

// Looks through live objects from the parent upwards, where HasCanvas looks at an entry. A null
// parent gives false, and components no longer alive are ignored.
bool UnderCanvas(Transform* t) {
  for (; t; t = t->GetParent())
    for (const auto& c : t->GetGameObject()->Components())
      if (c->IsAlive() && std::string_view(c->TypeName()) == kCanvasType) return true;
  return false;
}

// Works in two passes, Create for every entry and then a single ReadFields. The split lets a field
// refer to an object that comes later in the file.
class Builder {
 public:
  Builder(Scene& scene, RefPaths paths, int scopes, const std::string& file, const BuildOptions& options)
      : scene_(scene), scopes_(static_cast<std::size_t>(scopes)), file_(file), options_(options) {
    // Needs at least one scope. Only scope 0 takes the caller's path style; the others keep the
    // default, paths below their own root.
    scopes_.front().paths = paths;
  }

  GameObject* Create(const ObjectEntry& e, Transform* parent, bool isRoot, bool underCanvas) {
    GameObject* g = scene_.CreateGameObject(e.name, parent);
    if (isRoot) {
      // Comes before any component or child is added, so their hooks wait until the fields are
      // filled in. Listing the root in made_ right away lets BuildEntries destroy it if a later
      // step throws.
      g->SetActive(false);
      made_.push_back(g);
      if (scopes_.front().paths == RefPaths::FromRootName) scopes_.front().roots.push_back(g);
    } else {
      g->SetActive(e.active);  // under an inactive root: no hooks yet
    }
    // Makes this object the one that "." and paths start from in that scope.
    if (e.rootOf >= 0) Scope(e.rootOf).roots = {g};
    const bool onCanvas = underCanvas || HasCanvas(e);
    if (!e.layer.empty()) {
      g->SetLayer(Layer(e.layer, e.layerOrigin));
    } else if (onCanvas) {
      // Applies when no layer is written, and only if the project has the layer; otherwise the
      // object's layer stays as created. onCanvas is handed down, so children below a canvas get
      // the same default.
      if (const int ui = LayerIndex(kUiLayer); ui >= 0) g->SetLayer(ui);
    }
    if (options_.project && !options_.project->IsKnownTag(e.tag))
      Fail(e.tagOrigin, "expected a tag of the project, got unknown tag \"" + e.tag + "\"");
    g->SetTag(e.tag);
    std::size_t firstComponent = 0;
    if (!e.components.empty() && e.components.front().type->IsA<Transform>()) {
      const auto& c = e.components.front();
      std::unique_ptr<Object> made = c.type->Create();
      // The cast relies on the IsA test above, and release() passes ownership on to the object.
      // The replacement precedes the other components and the placement below, which would
      // otherwise go to the old transform.
      Transform* replaced = g->ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(made.release())));
      AddId(c.id, c.origin.scope, RefTarget{g, replaced});
      pending_.push_back({&c, replaced});
      firstComponent = 1;
    }
    // Fetched only now, so that placement and children attach to the replacement, if there was
    // one.
    Transform* t = g->GetTransform();
    t->SetLocalPosition(e.position);
    t->SetLocalRotation(Quaternion::Euler(e.rotation));
    t->SetLocalScale(e.scale);
    for (const auto& id : e.ids) AddId(id.id, id.scope, RefTarget{g, nullptr});
    for (std::size_t i = firstComponent; i < e.components.size(); ++i) {
      const auto& c = e.components[i];
      std::unique_ptr<Object> made = c.type->Create();
      std::unique_ptr<Component> component(static_cast<Component*>(made.release()));
      Component* raw = g->AddComponentOwned(std::move(component));
      if (!c.enabled) raw->SetEnabled(false);
      AddId(c.id, c.origin.scope, RefTarget{g, raw});
      pending_.push_back({&c, raw});
    }
    for (const auto& child : e.children) Create(child, t, false, onCanvas);
    return g;
  }

  // Reads each component's sources in stored order, its entry first and then overrides, so the
  // last write to a field wins. It may run only after every Create, when all ids and roots are
  // registered.
  void ReadFields() {
    for (const auto& p : pending_) {
      const TypeInfo& type = *p.entry->type;
      void* target = type.FieldTarget(p.component);
      for (const auto& source : p.entry->sources) {
        ReadContext ctx(source.origin.file.empty() ? file_ : source.origin.file);
        // Chosen per source, not per component: a template's value and an override on the same
        // component can resolve the same reference text to different objects.
        ctx.objects = &Scope(source.origin.scope);
        ctx.assets = options_.assets;
        auto at = ctx.Raw(source.origin.path);
        if (!source.isOverride) {
          type.Fields().Read(source.fields, target, ctx, {"$type", "$id", "$enabled"});
          continue;
        }
        // An override holds a single top-level field, and reading just that one leaves everything
        // else the entry set untouched.
        for (const auto& [name, value] : source.fields.items())
          if (const FieldList::Field* field = type.Fields().Find(name)) FieldList::ReadField(*field, value, target, ctx);
      }
    }
  }

  const std::vector<GameObject*>& Made() const { return made_; }

 private:
  ScopeResolver& Scope(int scope) { return scopes_.at(static_cast<std::size_t>(scope)); }

  void AddId(const std::string& id, int scope, RefTarget target) {
    // An empty id means the component entry had no "$id".
    if (!id.empty()) Scope(scope).ids[id] = target;
  }

  int LayerIndex(std::string_view name) const {
    // Without a project the global layer table decides; a negative result means unknown in both
    // cases.
    return options_.project ? options_.project->LayerIndex(name) : Layers::NameToLayer(std::string(name));
  }

  int Layer(const std::string& name, const ObjectEntry::Origin& origin) {
    const int layer = LayerIndex(name);
    if (layer < 0) Fail(origin, "expected a layer name of the project, got unknown layer \"" + name + "\"");
    return layer;
  }

  // Throws the type BuildEntries catches to remove what was made. An origin without a file means
  // the file being built.
  [[noreturn]] void Fail(const ObjectEntry::Origin& origin, const std::string& problem) {
    throw ContentError(origin.file.empty() ? file_ : origin.file, origin.path, problem);
  }

  Scene& scene_;
  std::vector<ScopeResolver> scopes_;
  const std::string& file_;
  const BuildOptions& options_;
  std::vector<GameObject*> made_;
  std::vector<PendingFields> pending_;
};

}  // namespace

// `entries` must outlive the call's two passes, since the pending list points into it. The scope
// count starts at 1, so scope 0 exists even for an empty list.
std::vector<GameObject*> BuildEntries(std::span<const ObjectEntry> entries, Scene& scene, Transform* parent,
                                      RefPaths paths, const std::string& file, const BuildOptions& options) {
  int scopes = 1;
  for (const auto& e : entries) scopes = std::max(scopes, ScopesOf(e));
  Builder builder(scene, paths, scopes, file, options);
  const bool underCanvas = UnderCanvas(parent);
  try {
    for (const auto& e : entries) builder.Create(e, parent, true, underCanvas);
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
