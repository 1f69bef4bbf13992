/*
 * Helpers for the object hierarchy and for components: listing and destroying children, and adding
 * or removing a component given by type descriptor or registered name. The name overloads resolve
 * the name and forward to the descriptor overloads, which check the type and then search the owner
 * for a match. An existing component on adding, or a missing one on removing, yields false, while
 * an unknown name or a non-component type throws std::invalid_argument.
 */
#include "framework/utils/extensions.h"

#include <typeindex>

using Kestrin::Utils::detail::Require;

namespace {

const eng::TypeInfo& ComponentTypeNamed(std::string_view name, const char* function) {
  const eng::TypeInfo* info = eng::TypeRegistry::Find(name);
  if (!info)
    throw std::invalid_argument(std::string("Extensions::") + function + ": no type is registered as \"" +
                                std::string(name) + "\"");
  return *info;
}

void RequireComponentType(const eng::TypeInfo& type, const char* function) {
  if (type.Kind() != eng::TypeKind::Component)
    throw std::invalid_argument(std::string("Extensions::") + function + ": " + type.Name() + " is not a component type");
}

eng::Component* FindExact(const eng::GameObject* owner, const eng::TypeInfo& type) {
  // typeid of the dereferenced component is its dynamic type, so an instance of a derived class
  // does not count as a match. Components that are no longer alive are skipped.
  for (const auto& c : owner->Components())
    if (c->IsAlive() && std::type_index(typeid(*c)) == type.CppType()) return c.get();
  return nullptr;
}

}  // namespace

// ---- hierarchy and components ----

std::vector<eng::Transform*> Extensions::GetChilds(const eng::Transform* t) { return Require(t, "GetChilds")->Children(); }

void Extensions::DestroyChildren(eng::GameObject* gameObject) {
  // The loop runs over a local copy of the list, from the last child to the first.
  const std::vector<eng::Transform*> children = Require(gameObject, "DestroyChildren")->GetTransform()->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) eng::Destroy((*it)->GetGameObject());
}

void Extensions::DestroyChildrenImmediate(eng::GameObject* gameObject) {
  // A copy: each immediate destroy takes the child out of the live list.
  const std::vector<eng::Transform*> children =
      Require(gameObject, "DestroyChildrenImmediate")->GetTransform()->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) eng::DestroyImmediate((*it)->GetGameObject());
}

eng::GameObject* Extensions::InstantiateInEditor(eng::GameObject* /*gameObject*/, eng::GameObject* /*templateObject*/) {
  return nullptr;
}

bool Extensions::TryAddComponent(eng::Component* component, const eng::TypeInfo& componentType) {
  eng::GameObject* owner = RequireObject(component, "TryAddComponent");
  RequireComponentType(componentType, "TryAddComponent");
  // Tested before anything is created, so a refused call leaves no spare component behind.
  if (FindExact(owner, componentType)) return false;
  std::unique_ptr<eng::Object> made = componentType.Create();
  auto* added = dynamic_cast<eng::Component*>(made.get());
  if (!added) throw std::invalid_argument("Extensions::TryAddComponent: " + componentType.Name() + " made no component");
  // made owns the object until the cast has succeeded, so the throw above still frees it.
  // Releasing before the next line keeps two owners from holding the same pointer.
  made.release();
  owner->AddComponentOwned(std::unique_ptr<eng::Component>(added));
  return true;
}

bool Extensions::TryAddComponent(eng::Component* component, std::string_view componentType) {
  // The name is resolved first, so an unknown name is reported before component is looked at.
  return TryAddComponent(component, ComponentTypeNamed(componentType, "TryAddComponent"));
}

bool Extensions::TryRemoveComponent(eng::Component* component, const eng::TypeInfo& componentType) {
  eng::GameObject* owner = RequireObject(component, "TryRemoveComponent");
  RequireComponentType(componentType, "TryRemoveComponent");
  eng::Component* found = FindExact(owner, componentType);
  if (!found) return false;
  // Refused with a log entry and false rather than an exception, so callers cannot tell it from a
  // missing component by the result.
  if (found == owner->GetTransform()) {
    eng::Log::Error("Extensions::TryRemoveComponent: an object's Transform cannot be removed", owner);
    return false;
  }
  eng::Destroy(found);
  return true;
}

bool Extensions::TryRemoveComponent(eng::Component* component, std::string_view componentType) {
  return TryRemoveComponent(component, ComponentTypeNamed(componentType, "TryRemoveComponent"));
}
