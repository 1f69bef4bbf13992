/*
 * Keeps the registered checks and runs them over assets and templates, gathering refusals as
 * errors with a field path. CheckAsset runs the asset entries; CheckTemplate walks the template's
 * prototype and runs the entries that match each component's type. Both set the field prefix
 * before a check runs, since Refuse puts it in front of the field it is given.
 */
#include "engine/assets/content_validation.h"

#include <algorithm>
#include <functional>

#include "engine/assets/asset.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace eng {

void ContentCheck::Refuse(std::string_view field, std::string problem) {
  std::string path = prefix_;
  // Prefix "Podium/Label" and field "steps[2]" give "Podium/Label.steps[2]"; with either one empty
  // no dot is added.
  if (!field.empty()) path += (path.empty() ? "" : ".") + std::string(field);
  refusals_.emplace_back(file_, std::move(path), std::move(problem));
}

// The list is created on the first call, so Add works even from a static initialiser.
std::vector<ContentValidation::Entry>& ContentValidation::Entries() {
  // Registrations stay for the run, as the types they belong to do.
  static std::vector<Entry> entries;
  return entries;
}

void ContentValidation::Add(Entry entry) {
  auto& entries = Entries();
  const bool known = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
    return e.fn == entry.fn && e.isA == entry.isA && e.forAssets == entry.forAssets;
  });
  // Adding the same check twice would otherwise report its problems twice.
  if (!known) entries.push_back(entry);
}

void ContentValidation::CheckAsset(Asset& asset, ContentCheck& check) {
  check.SetFieldPrefix({});
  for (const Entry& e : Entries())
    if (e.forAssets) e.run(e.fn, asset, check);
}

namespace {
// Reads the template's entries rather than live objects, so it can answer before a prototype is
// asked for. Entries without a resolved type are passed over.
bool AnyMatch(const ObjectEntry& entry, const std::vector<bool (*)(const TypeInfo&)>& checks) {
  for (const auto& c : entry.components)
    if (c.type && std::any_of(checks.begin(), checks.end(), [&](auto isA) { return isA(*c.type); })) return true;
  return std::any_of(entry.children.begin(), entry.children.end(),
                     [&](const ObjectEntry& child) { return AnyMatch(child, checks); });
}

// "Podium/Place 1" below the root; "" for the root itself.
std::string PathBelow(const GameObject& root, const GameObject& g) {
  std::string path;
  // Climbs from the object to the root, putting each name in front: "Place 1", then "Podium/Place
  // 1".
  for (const GameObject* o = &g; o && o != &root; o = o->ParentObject())
    path = o->GetName() + (path.empty() ? "" : "/") + path;
  return path;
}

// Pre-order, as lookups walk a hierarchy.
void Walk(GameObject& g, const std::function<void(GameObject&)>& visit) {
  visit(g);
  for (Transform* child : g.GetTransform()->Children()) Walk(*child->GetGameObject(), visit);
}
}  // namespace

bool ContentValidation::HasComponentChecks(const Template& tpl) {
  std::vector<bool (*)(const TypeInfo&)> checks;
  for (const Entry& e : Entries())
    if (!e.forAssets) checks.push_back(e.isA);
  return !checks.empty() && AnyMatch(tpl.Root(), checks);
}

void ContentValidation::CheckTemplate(const Template& tpl, ContentCheck& check) {
  if (!HasComponentChecks(tpl)) return;
  const Resources* index = check.Index();
  GameObject& root = tpl.Prototype(index, index ? index->Project() : nullptr);
  Walk(root, [&](GameObject& g) {
    const std::string where = PathBelow(root, g);
    for (const auto& c : g.Components()) {
      const TypeInfo* info = TypeRegistry::Of(*c);
      if (!info) continue;
      check.SetFieldPrefix(where.empty() ? info->Name() : where + "/" + info->Name());
      for (const Entry& e : Entries())
        if (!e.forAssets && e.isA(*info)) e.run(e.fn, *c, check);
    }
  });
  // Cleared so that a later refusal is not placed under the last component visited.
  check.SetFieldPrefix({});
}

}  // namespace eng
