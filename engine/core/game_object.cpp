/*
 * Builds a scene node, swaps its transform and takes its components through their hooks as
 * activity changes. Two component flags carry the state: created_ lets OnCreated run once, and
 * liveEnabled_ is true between OnEnabled and OnDisabled. Attach, ReplaceTransform and
 * PropagateActivation set the flag first, then update the engine's lists, then call the hook, so a
 * nested call sees the new state. Without a current engine the hooks still run and only the
 * registration is skipped.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace eng {

GameObject::GameObject(std::string name) : Object(std::move(name)) {
  auto t = std::make_unique<Transform>();
  t->TakeDeclaration();
  t->gameObject_ = this;
  transform_ = t.get();
  // The transform goes in first; ReplaceTransform relies on finding it at the front.
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  MarkDestroyed();
  // Only handles are cut here; the engine's destroy functions run the hooks.
  for (auto& c : components_) c->MarkDestroyed();
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
  if (!transform) throw std::logic_error("ReplaceTransform needs a transform");
  if (components_.size() != 1 || !transform_->children_.empty())
    throw std::logic_error("the transform of \"" + GetName() +
                           "\" can only be replaced before it has children or other components");
  transform->TakeDeclaration();
  Transform* old = transform_;
  Transform* fresh = transform.get();
  fresh->gameObject_ = this;
  fresh->localPosition_ = old->localPosition_;
  fresh->localRotation_ = old->localRotation_;
  fresh->localScale_ = old->localScale_;
  fresh->parent_ = old->parent_;
  // Replaced in place to keep the sibling order: [a, old, b] becomes [a, fresh, b].
  if (old->parent_) std::replace(old->parent_->children_.begin(), old->parent_->children_.end(), old, fresh);

  auto* engine = Engine::Current();
  if (old->liveEnabled_) {
    old->liveEnabled_ = false;
    if (engine) engine->UnregisterLive(old);
    old->OnDisabled();
  }
  if (old->created_) old->OnDestroyed();
  old->destroyed_ = true;
  old->MarkDestroyed();
  std::unique_ptr<Component> retired = std::move(components_.front());
  components_.front() = std::move(transform);
  transform_ = fresh;
  // Callers may still hold the old pointer for the rest of the frame; the engine frees it at the frame's end.
  if (engine) {
    engine->Bury(std::move(retired));
  } else {
    retired.reset();
  }

  // On an inactive object the hooks wait until PropagateActivation reaches the new transform.
  if (IsActiveInHierarchy() && !destroyRequested_) {
    fresh->created_ = true;
    fresh->OnCreated();
    if (fresh->enabled_ && !fresh->liveEnabled_) {
      fresh->liveEnabled_ = true;
      if (engine) engine->RegisterLive(fresh);
      fresh->OnEnabled();
    }
  }
  return fresh;
}

GameObject* GameObject::ParentObject() const {
  return transform_->parent_ ? transform_->parent_->GetGameObject() : nullptr;
}

// One inactive or destroyed ancestor is enough to make the object inactive.
bool GameObject::IsActiveInHierarchy() const {
  for (const GameObject* g = this; g; g = g->ParentObject())
    if (!g->activeSelf_ || g->destroyed_) return false;
  return true;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->TakeDeclaration();
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  if (IsActiveInHierarchy() && !destroyRequested_) {
    raw->created_ = true;
    raw->OnCreated();
    // Checked again because OnCreated may have disabled or destroyed the component, deactivated
    // the object or already enabled it through a nested walk.
    if (raw->enabled_ && !raw->destroyed_ && IsActiveInHierarchy() && !raw->liveEnabled_) {
      raw->liveEnabled_ = true;
      if (auto* e = Engine::Current()) e->RegisterLive(raw);
      raw->OnEnabled();
    }
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  // Under an inactive parent only the flag changes; hooks follow when the parent becomes active.
  const bool parentActive = !ParentObject() || ParentObject()->IsActiveInHierarchy();
  activeSelf_ = active;
  if (parentActive) PropagateActivation(active);
}

void GameObject::PropagateActivation(bool nowActive) {
  auto* engine = Engine::Current();
  if (nowActive) {
    // Index loops: hooks may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->destroyed_ || !IsActiveInHierarchy()) continue;
      if (!c->created_) {
        c->created_ = true;
        c->OnCreated();
      }
      if (c->enabled_ && !c->destroyed_ && !c->liveEnabled_ && IsActiveInHierarchy()) {
        c->liveEnabled_ = true;
        if (engine) engine->RegisterLive(c);
        c->OnEnabled();
      }
    }
  } else {
    // Stopped routines are not resumed when the object is activated again.
    if (engine) engine->Routines().StopOwnedByObject(this);
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->liveEnabled_) {
        c->liveEnabled_ = false;
        if (engine) engine->UnregisterLive(c);
        c->OnDisabled();
      }
    }
  }
  auto children = transform_->children_;  // hooks may re-parent
  for (auto* child : children) {
    GameObject* g = child->GetGameObject();
    // Skips children that are switched off themselves and those a hook has moved to another
    // parent.
    if (g->activeSelf_ && !g->destroyed_ && child->parent_ == transform_) {
      // The nested SetActive has already walked the children with the newer state, so going on
      // would undo it.
      if (nowActive != IsActiveInHierarchy()) break;  // a hook flipped us back
      g->PropagateActivation(nowActive);
    }
  }
}

}  // namespace eng
