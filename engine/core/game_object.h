#pragma once
// Game objects: named nodes of a scene carrying a transform and components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace eng {

class Scene;

class GameObject : public Object {
 public:
  /// Objects are made through Scene::CreateGameObject or eng::CreateGameObject, which own them.
  explicit GameObject(std::string name);
  ~GameObject() override;

  Transform* GetTransform() const { return transform_; }
  /// Swaps the plain transform for `transform` (a RectTransform for UI objects), keeping the parent, sibling
  /// place and local position, rotation and scale. Only on a fresh object: throws std::logic_error once it has
  /// children or components other than its transform. Handles to the old transform read as none afterwards.
  Transform* ReplaceTransform(std::unique_ptr<Transform> transform);
  Scene* GetScene() const { return scene_; }

  bool IsActiveSelf() const { return activeSelf_; }
  bool IsActiveInHierarchy() const;
  /// Runs the creation, enable and disable hooks of the affected subtree synchronously.
  void SetActive(bool active);

  int GetLayer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& GetTag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Set while a destroy is pending or done.
  bool IsDestroyRequested() const { return destroyRequested_; }

  /// Adds a component; on an object active in the hierarchy its OnCreated and OnEnabled run before this returns.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(ComponentTraits<T>::kDeclared, "the component class needs its own ENG_COMPONENT line");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponentOwned(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return FindInChildren<T>(this, includeInactive);
  }
  /// In hierarchy order (pre-order, self first).
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(this, includeInactive, out);
    return out;
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* g = this; g; g = g->ParentObject())
      if (includeInactive || g->IsActiveInHierarchy())
        if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  GameObject* ParentObject() const;

 private:
  friend class Component;
  friend class Transform;
  friend class Scene;
  friend class Engine;

  template <class T>
  static T* FindInChildren(const GameObject* g, bool includeInactive) {
    if (!includeInactive && !g->IsActiveInHierarchy()) return nullptr;
    if (auto* t = g->GetComponent<T>()) return t;
    for (auto* child : g->transform_->Children())
      if (auto* t = FindInChildren<T>(child->GetGameObject(), includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  static void CollectInChildren(const GameObject* g, bool includeInactive, std::vector<T*>& out) {
    if (!includeInactive && !g->IsActiveInHierarchy()) return;
    for (auto* t : g->GetComponents<T>()) out.push_back(t);
    for (auto* child : g->transform_->Children()) CollectInChildren<T>(child->GetGameObject(), includeInactive, out);
  }

  void Attach(std::unique_ptr<Component> c);
  /// Activation walk: `nowActive` is the new active-in-hierarchy state of this subtree.
  void PropagateActivation(bool nowActive);

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  bool destroyed_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace eng
