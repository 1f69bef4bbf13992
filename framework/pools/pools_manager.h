#pragma once
// The pools registry: one pool per concrete element type, filled from the templates in the resources
// folder whose root carries a PoolableElement. Elements are made on demand and reused, never destroyed
// during play; pools and their elements survive scene loads.
#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <type_traits>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "framework/core/auto_loader.h"
#include "framework/pools/poolable_element.h"

namespace Kestrin {

class PoolsManager : public IAutoLoadable {
 public:
  /// Called with a retrieved element while it is still inactive.
  using PreCreate = std::function<void(PoolableElement*)>;

  /// The elements and templates of one concrete type. Read-only outside the registry.
  class Pool {
   public:
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    /// The concrete element type the pool lends.
    std::type_index Type() const { return type_; }
    /// The type's registered name; the holder is "pool." + this.
    const std::string& TypeName() const { return typeName_; }
    /// The templates new elements are copied from, in load order.
    const std::vector<eng::Ref<const eng::Template>>& ElementTemplates() const { return elementTemplates_; }
    /// Lent elements, in lending order. Entries of destroyed elements read as none until the pool next
    /// walks the list.
    const std::vector<eng::Ref<PoolableElement>>& ActiveElements() const {
      active_.Compact();
      return active_.slots;
    }
    /// Available elements, inactive under the holder; the next retrieve draws one at random.
    const std::vector<eng::Ref<PoolableElement>>& InactiveElements() const {
      inactive_.Compact();
      return inactive_.slots;
    }
    /// Whether ReturnAllElements takes this pool back; set by the template added last.
    bool IsReturnToPoolWithAllElements() const { return isReturnToPoolWithAllElements_; }
    /// The object every element sits under while in the pool; none if it was destroyed and not needed since.
    eng::GameObject* Holder() const { return holder_.Get(); }

   private:
    friend class PoolsManager;
    Pool(std::type_index type, std::string typeName);

    void AddElementTemplate(const eng::Template& tpl, bool returnWithAll);
    PoolableElement* Retrieve(const PreCreate& preCreate);
    void Return(PoolableElement& element);
    void ReturnAll();
    std::vector<PoolableElement*> ActiveCopy() const;
    void Destroy();

    eng::Ref<PoolableElement> Instantiate();
    eng::Ref<PoolableElement> GetFromInactiveElements();
    void RetrieveElementActions(eng::Ref<PoolableElement> element);
    void ReturnElementActions(PoolableElement& element);
    eng::GameObject& EnsureHolder();
    void ThrowIfWalking(const char* what) const;

    std::type_index type_;
    std::string typeName_;
    std::uint64_t id_;
    std::vector<eng::Ref<const eng::Template>> elementTemplates_;
    // A list that keeps its order while elements leave from anywhere: a leaving element leaves a hole (a
    // handle never set), squeezed out once holes are half the list or the list is shown. Lending and taking
    // back a level's worth of tiles stays linear instead of moving the rest of the list each time.
    struct Slots {
      std::vector<eng::Ref<PoolableElement>> slots;
      std::size_t holes = 0;
      // Counts of held slots, as a Fenwick tree over slots (1-based), for the inactive list's draws.
      std::vector<int> tree;
      bool counted = false;  // `tree` is kept

      std::size_t Held() const { return slots.size() - holes; }
      void Push(eng::Ref<PoolableElement> element);
      /// Takes the element out of `slot`, leaving a hole.
      eng::Ref<PoolableElement> Take(std::size_t slot);
      /// The slot of the `n`th held element (from 0), in order.
      std::size_t NthHeld(std::size_t n);
      /// Squeezes the holes out (and with `dropDead` destroyed elements too); tells lent elements their new slots.
      void Compact(bool dropDead = false);
      void Clear();
      void Count();
    };
    mutable Slots active_;    // lent, in lending order; each lent element knows its slot
    mutable Slots inactive_;  // available
    bool isReturnToPoolWithAllElements_ = true;
    eng::Ref<eng::GameObject> holder_;
    bool walking_ = false;  // inside ReturnAll: the lists must not change under it
  };

  /// Lends an element of exactly `type`: a random available one, or a copy of a random template.
  /// `preCreate` runs while the element is still inactive (place it there); then the element is activated
  /// and gets Subscribe and OnRetrieved. Throws std::out_of_range when no template of that exact type was
  /// loaded, and std::logic_error when called from a hook while that pool takes all its elements back.
  static PoolableElement* RetrieveElement(std::type_index type, const PreCreate& preCreate = {});
  /// The same for T, with a callback taking a T.
  template <class T>
  static T* RetrieveElement(const std::function<void(T*)>& preCreate = {}) {
    static_assert(std::is_base_of_v<PoolableElement, T>, "pooled types derive from PoolableElement");
    if (!preCreate) return static_cast<T*>(RetrieveElement(std::type_index(typeid(T))));
    // A pool holds only elements of exactly its type, so the cast is safe.
    return static_cast<T*>(
        RetrieveElement(std::type_index(typeid(T)), [&preCreate](PoolableElement* e) { preCreate(static_cast<T*>(e)); }));
  }

  /// Gives a lent element back: Unsubscribe, OnReturned, then it is deactivated under its pool's holder.
  /// An element that is not lent, or that another pool made, is logged as an error and left alone.
  /// Throws std::out_of_range when its type has no pool, std::invalid_argument for no element.
  static void ReturnElement(PoolableElement* element);
  /// Takes back every lent element of every pool whose flag is set, pools in creation order, elements in
  /// lending order. A hook that lends or returns from the pool being walked throws std::logic_error.
  static void ReturnAllElements();
  /// Takes back every lent element of the one pool of `type`, whatever its flag.
  static void ReturnElements(std::type_index type);
  /// Takes back every lent element of T's pool, whatever its flag.
  template <class T>
  static void ReturnElements() {
    ReturnElements(std::type_index(typeid(T)));
  }

  /// A new list of the live lent elements of `type`, in lending order.
  static std::vector<PoolableElement*> GetActiveElements(std::type_index type);
  /// The same as T; an element that is not a T would appear as null.
  template <class T>
  static std::vector<T*> GetActiveElements() {
    std::vector<T*> out;
    for (PoolableElement* e : GetActiveElements(std::type_index(typeid(T)))) out.push_back(dynamic_cast<T*>(e));
    return out;
  }

  /// Destroys (at the end of the frame) every element of T's pool, lent or not, and empties both lists.
  template <class T>
  static void DestroyElements() {
    DestroyElements(std::type_index(typeid(T)));
  }

  /// Builds the registry from every poolable template of the resources folder; no element is made.
  /// The auto-loader runs it at start-up; the first use of the registry runs it if nothing did. Running it
  /// again starts afresh: the old pools' objects are left as they are and no longer taken back.
  static void StaticSetUp();
  /// Whether the set-up has run in this run.
  static bool IsInitialized();
  /// The pool of exactly `type`, or null.
  static const Pool* FindPool(std::type_index type);
  /// The pool of exactly T, or null.
  template <class T>
  static const Pool* FindPool() {
    return FindPool(std::type_index(typeid(T)));
  }
  /// Every pool, in creation order.
  static std::vector<const Pool*> Pools();

 private:
  static void SetActiveSlot(PoolableElement& element, std::size_t slot);
  static void DestroyElements(std::type_index type);
  static Pool& PoolOf(std::type_index type);
};

// Lending and taking back are the hot paths of a pool; these stay inline.
inline void PoolsManager::SetActiveSlot(PoolableElement& element, std::size_t slot) { element.activeSlot_ = slot; }

inline void PoolsManager::Pool::Slots::Push(eng::Ref<PoolableElement> element) {
  if (PoolableElement* e = element.Get(); e && e->lent_) SetActiveSlot(*e, slots.size());
  slots.push_back(std::move(element));
  if (!counted) return;
  // The new node covers (i - lowbit(i), i]: itself plus the nodes before it that it spans.
  const std::size_t i = slots.size();
  int sum = 1;
  for (std::size_t j = i - 1, stop = i - (i & (~i + 1)); j > stop; j -= j & (~j + 1)) sum += tree[j - 1];
  tree.push_back(sum);
}

inline eng::Ref<PoolableElement> PoolsManager::Pool::Slots::Take(std::size_t slot) {
  eng::Ref<PoolableElement> element = std::move(slots[slot]);
  slots[slot] = eng::Ref<PoolableElement>();
  ++holes;
  if (counted)
    for (std::size_t i = slot + 1; i <= tree.size(); i += i & (~i + 1)) --tree[i - 1];
  // Holes at the end simply go: no node of the count tree before them covers them.
  while (!slots.empty() && !slots.back().WasSet()) {
    slots.pop_back();
    --holes;
    if (counted) tree.pop_back();
  }
  return element;
}

}  // namespace Kestrin
