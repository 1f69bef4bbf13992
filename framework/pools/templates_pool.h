#pragma once
// A small pool of copies of one template, for a component type that implements ITemplatePoolElement.
// Returned elements are reused last-in, first-out. Unlike PoolsManager's pools these live in the scene of
// whoever owns the pool and die with it.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "framework/core/type_name.h"

namespace Grotmar {

/// What a TemplatesPool tells its elements.
class ITemplatePoolElement {
 public:
  virtual ~ITemplatePoolElement() = default;
  /// After the element is activated on retrieve.
  virtual void OnRetrievedFromPool() = 0;
  /// After the element is deactivated and put back under the pool's holder.
  virtual void OnReturnedToPool() = 0;
};

/// Lends copies of one template of T, reusing the last one returned first. Not copyable: two copies would
/// lend the same elements.
template <class T>
  requires std::is_base_of_v<eng::Component, T> && std::is_base_of_v<ITemplatePoolElement, T>
class TemplatesPool {
 public:
  /// Pools copies of a live object (a hidden original in the scene, say). Needs a running engine.
  explicit TemplatesPool(T* sourceTemplate) : sourceTemplate_(sourceTemplate) {
    if (!sourceTemplate || !sourceTemplate->GetGameObject())
      throw std::invalid_argument("TemplatesPool needs a live template");
    templateName_ = sourceTemplate->GetGameObject()->GetName();
    elementsHolder_ = MakeElementsHolder();
  }
  /// Pools copies of a template asset whose root carries a T. Needs a running engine.
  explicit TemplatesPool(const eng::Template& sourceTemplate) : sourceAsset_(&sourceTemplate) {
    templateName_ = sourceTemplate.GetName();
    elementsHolder_ = MakeElementsHolder();
  }
  TemplatesPool(const TemplatesPool&) = delete;
  TemplatesPool& operator=(const TemplatesPool&) = delete;
  TemplatesPool(TemplatesPool&&) noexcept = default;
  TemplatesPool& operator=(TemplatesPool&&) noexcept = default;

  /// The element returned last, or a new copy when none is in the pool; activated, then told.
  T* RetrieveElement() {
    std::erase_if(elementsInPool_, [](const eng::Ref<T>& e) { return !e.IsAlive(); });
    if (elementsInPool_.empty()) elementsInPool_.emplace_back(MakeCopy());
    T* element = elementsInPool_.back().Get();
    elementsInPool_.pop_back();
    elementsOutOfPool_.emplace_back(element);
    element->GetGameObject()->SetActive(true);
    element->OnRetrievedFromPool();
    return element;
  }

  /// Puts a lent element back on the stack, deactivated under the pool's holder. An element this pool
  /// has not lent out is logged as an error and left alone.
  void ReturnElement(T* element) {
    auto it = std::find_if(elementsOutOfPool_.begin(), elementsOutOfPool_.end(),
                           [element](const eng::Ref<T>& e) { return e.Get() == element; });
    if (!element || it == elementsOutOfPool_.end()) {
      eng::Log::Error("pool." + TypeName() + "." + templateName_ +
                          " did not lend this element out; it is not taken back.",
                      element);
      return;
    }
    elementsOutOfPool_.erase(it);
    elementsInPool_.emplace_back(element);
    element->GetGameObject()->SetActive(false);
    element->GetTransform()->SetParent(HolderObject().GetTransform(), true);
    element->OnReturnedToPool();
  }

  /// Returns every lent element, the one lent last first.
  void ReturnAllElements() {
    const auto lent = elementsOutOfPool_;  // hooks may lend again; those stay out
    for (auto it = lent.rbegin(); it != lent.rend(); ++it) {
      T* element = it->Get();
      if (!element) {
        std::erase_if(elementsOutOfPool_, [](const eng::Ref<T>& e) { return !e.IsAlive(); });
        continue;
      }
      if (IsOut(element)) ReturnElement(element);
    }
  }

  /// Lent elements, in lending order.
  const std::vector<eng::Ref<T>>& ElementsOutOfPool() const { return elementsOutOfPool_; }
  /// Available elements; the last one is lent next.
  const std::vector<eng::Ref<T>>& ElementsInPool() const { return elementsInPool_; }
  /// The object named "pool.<T>.<template>" under the shared "pools"; the elements sit under it while in
  /// the pool. None once destroyed, until the pool next needs it.
  eng::GameObject* ElementsHolder() const { return elementsHolder_.Get(); }
  /// The object named "pools" shared by every pool of T; none until a pool of T needs it.
  static eng::GameObject* PoolsHolder() { return Shared().poolsHolder.Get(); }

 private:
  struct SharedHolder {
    bool isPoolsHolderIntialized = false;
    eng::Ref<eng::GameObject> poolsHolder;
  };
  static SharedHolder& Shared() {
    static SharedHolder shared;
    static const bool reset = eng::StaticResets::Add([] { Shared() = SharedHolder{}; });
    (void)reset;
    return shared;
  }

  static std::string TypeName() {
    if (const auto* info = eng::TypeRegistry::Find<T>()) return info->Name();
    return Kestrin::TypeNameOf<T>();
  }

  // The shared holder dies with its scene; the next pool of T makes a new one.
  static eng::GameObject& PoolsHolderObject() {
    auto& shared = Shared();
    if (!shared.isPoolsHolderIntialized || !shared.poolsHolder) {
      shared.poolsHolder = eng::CreateGameObject("pools");
      shared.isPoolsHolderIntialized = true;
    }
    return *shared.poolsHolder.Get();
  }

  eng::GameObject* MakeElementsHolder() {
    eng::GameObject* holder = eng::CreateGameObject("pool." + TypeName() + "." + templateName_);
    holder->GetTransform()->SetParent(PoolsHolderObject().GetTransform(), true);
    return holder;
  }

  eng::GameObject& HolderObject() {
    if (!elementsHolder_) elementsHolder_ = MakeElementsHolder();
    return *elementsHolder_.Get();
  }

  T* MakeCopy() {
    eng::Transform* parent = HolderObject().GetTransform();
    if (sourceAsset_.WasSet()) {
      if (!sourceAsset_) throw std::logic_error("the template of pool." + TypeName() + "." + templateName_ + " is gone");
      eng::GameObject* root = eng::Instantiate(*sourceAsset_.Get(), parent);
      T* element = root->GetComponent<T>();
      if (!element) {
        eng::DestroyImmediate(root);
        throw std::logic_error("template " + templateName_ + " has no " + TypeName() + " on its root");
      }
      return element;
    }
    if (!sourceTemplate_) throw std::logic_error("the template of pool." + TypeName() + "." + templateName_ + " is gone");
    return eng::Instantiate(sourceTemplate_.Get(), parent);
  }

  bool IsOut(const T* element) const {
    return std::any_of(elementsOutOfPool_.begin(), elementsOutOfPool_.end(),
                       [element](const eng::Ref<T>& e) { return e.Get() == element; });
  }

  eng::Ref<eng::GameObject> elementsHolder_;
  eng::Ref<T> sourceTemplate_;
  eng::Ref<const eng::Template> sourceAsset_;
  std::string templateName_;
  std::vector<eng::Ref<T>> elementsInPool_;  // a stack: the back is lent next
  std::vector<eng::Ref<T>> elementsOutOfPool_;
};

}  // namespace Grotmar
