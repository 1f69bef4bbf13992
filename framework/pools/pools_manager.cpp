#include "framework/pools/pools_manager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "engine/assets/object_entry.h"
#include "engine/assets/resources.h"
#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/static_reset.h"

namespace Kestrin {
namespace {

struct Registry {
  bool initialized = false;
  std::vector<std::unique_ptr<PoolsManager::Pool>> pools;  // creation order
  std::unordered_map<std::type_index, PoolsManager::Pool*> byType;
  // Callers mostly lend and return one type several times in a row; hashing a type name each time is
  // a good share of a retrieve.
  std::type_index lastType{typeid(void)};
  PoolsManager::Pool* lastPool = nullptr;
};
Registry& State() {
  static Registry r;
  return r;
}
const bool kReset = eng::StaticResets::Add([] { State() = Registry{}; });

// Ids outlive a registry reset, so an element of an old pool never matches a new one.
std::uint64_t NextPoolId() {
  static std::uint64_t next = 1;
  return next++;
}

std::string NameOfType(std::type_index type) {
  if (const auto* info = eng::TypeRegistry::Find(type)) return info->Name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && d ? std::string(d.get()) : std::string(type.name());
}

eng::Random& EngineRandom() {
  auto* engine = eng::Engine::Current();
  if (!engine) throw std::logic_error("the pools need a running engine");
  return engine->GetRandom();
}

// The first component of the root of exactly the pool's type: the element.
PoolableElement* ElementOn(eng::GameObject& root, std::type_index type) {
  for (const auto& c : root.Components())
    if (c->IsAlive() && std::type_index(typeid(*c)) == type) return static_cast<PoolableElement*>(c.get());
  return nullptr;
}

// The poolable type of a template: its root's first component deriving from PoolableElement.
const eng::TypeInfo* PoolableTypeOf(const eng::Template& tpl) {
  for (const auto& c : tpl.Root().components)
    if (c.type && c.type->Kind() == eng::TypeKind::Component && c.type->IsA<PoolableElement>()) return c.type;
  return nullptr;
}

// The flag is a virtual of the element, so it is asked of a copy of the template built in a scratch scene,
// with its fields set and no hooks run.
bool ReadsReturnWithAll(const eng::Template& tpl, std::type_index type) {
  eng::Scene scratch("pool template", -1, tpl.File());
  eng::BuildOptions options;
  options.activate = false;
  auto roots = eng::BuildEntries({&tpl.Root(), 1}, scratch, nullptr, eng::RefPaths::BelowRoot, tpl.File(), options);
  PoolableElement* probe = roots.empty() ? nullptr : ElementOn(*roots.front(), type);
  return probe ? probe->IsReturnToPoolWithAllElements() : true;
}

std::string Describe(const PoolableElement& e) {
  return "\"" + (e.GetGameObject() ? e.GetGameObject()->GetName() : e.GetName()) + "\"";
}

// Runs `fn` on scope exit, exceptions included.
template <class F>
class OnExit {
 public:
  explicit OnExit(F fn) : fn_(std::move(fn)) {}
  ~OnExit() { fn_(); }
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;

 private:
  F fn_;
};

}  // namespace

// ---- Slots ---------------------------------------------------------------------------------------------

void PoolsManager::Pool::Slots::Count() {
  tree.assign(slots.size(), 0);
  for (std::size_t i = 1; i <= tree.size(); ++i) {
    tree[i - 1] += slots[i - 1].WasSet() ? 1 : 0;
    if (const std::size_t up = i + (i & (~i + 1)); up <= tree.size()) tree[up - 1] += tree[i - 1];
  }
  counted = true;
}

std::size_t PoolsManager::Pool::Slots::NthHeld(std::size_t n) {
  if (holes == 0) return n;
  if (!counted) Count();
  std::size_t pos = 0;
  std::size_t step = 1;
  while (step * 2 <= tree.size()) step *= 2;
  auto left = static_cast<int>(n);
  for (; step; step /= 2) {
    if (pos + step <= tree.size() && tree[pos + step - 1] <= left) {
      pos += step;
      left -= tree[pos - 1];
    }
  }
  return pos;  // 0-based slot of the (n+1)th held one
}

void PoolsManager::Pool::Slots::Compact(bool dropDead) {
  if (holes == 0 && !dropDead) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i].WasSet() || (dropDead && !slots[i].IsAlive())) continue;
    if (PoolableElement* e = slots[i].Get(); e && e->lent_) SetActiveSlot(*e, kept);
    if (kept != i) slots[kept] = std::move(slots[i]);
    ++kept;
  }
  slots.resize(kept);
  holes = 0;
  counted = false;
  tree.clear();
}

void PoolsManager::Pool::Slots::Clear() {
  slots.clear();
  holes = 0;
  counted = false;
  tree.clear();
}

// ---- Pool ----------------------------------------------------------------------------------------------

PoolsManager::Pool::Pool(std::type_index type, std::string typeName)
    : type_(type), typeName_(std::move(typeName)), id_(NextPoolId()) {
  if (eng::Engine::Current()) EnsureHolder();
}

eng::GameObject& PoolsManager::Pool::EnsureHolder() {
  // The holder lives in the kept scene, but anything may destroy it; then a new one takes its place.
  if (eng::GameObject* h = holder_.Get()) return *h;
  eng::GameObject* h = eng::CreateGameObject("pool." + typeName_);
  eng::KeepAcrossLoads(h);
  holder_ = h;
  return *h;
}

void PoolsManager::Pool::ThrowIfWalking(const char* what) const {
  if (walking_)
    throw std::logic_error("pool." + typeName_ + " cannot " + what +
                           " while it takes all its elements back: element hooks must not lend or return "
                           "elements of their own pool during a return-all");
}

void PoolsManager::Pool::AddElementTemplate(const eng::Template& tpl, bool returnWithAll) {
  isReturnToPoolWithAllElements_ = returnWithAll;
  elementTemplates_.emplace_back(&tpl);
}

PoolableElement* PoolsManager::Pool::Retrieve(const PreCreate& preCreate) {
  ThrowIfWalking("lend an element");
  eng::Ref<PoolableElement> element = GetFromInactiveElements();
  if (!element) element = Instantiate();
  if (preCreate) {
    try {
      preCreate(element.Get());
    } catch (...) {
      // Not lent after all: keep it available rather than lose it from both lists.
      if (element) inactive_.Push(std::move(element));
      throw;
    }
  }
  PoolableElement* raw = element.Get();
  RetrieveElementActions(std::move(element));
  return raw;
}

eng::Ref<PoolableElement> PoolsManager::Pool::GetFromInactiveElements() {
  // Elements destroyed by something else (a scene they were moved to, say) are dropped here.
  for (const auto& e : inactive_.slots) {
    if (e.WasSet() && !e.IsAlive()) {
      inactive_.Compact(true);
      break;
    }
  }
  if (inactive_.Held() == 0) {
    inactive_.Clear();
    return nullptr;
  }
  // The draw picks among the available ones in list order, holes skipped.
  const int count = static_cast<int>(inactive_.Held());
  eng::Ref<PoolableElement> element =
      inactive_.Take(inactive_.NthHeld(static_cast<std::size_t>(EngineRandom().Range(0, count))));
  if (inactive_.holes * 2 > inactive_.slots.size()) inactive_.Compact();
  return element;
}

eng::Ref<PoolableElement> PoolsManager::Pool::Instantiate() {
  std::erase_if(elementTemplates_, [](const eng::Ref<const eng::Template>& t) { return !t.IsAlive(); });
  if (elementTemplates_.empty())
    throw std::logic_error("pool." + typeName_ + " has no template left to make an element from");
  const int count = static_cast<int>(elementTemplates_.size());
  const eng::Template& tpl = *elementTemplates_[static_cast<std::size_t>(EngineRandom().Range(0, count))].Get();

  // An active template runs its creation and enable hooks here, before the copy is put away.
  eng::GameObject* root = eng::Instantiate(tpl);
  PoolableElement* element = ElementOn(*root, type_);
  if (!element) {
    eng::DestroyImmediate(root);
    throw std::logic_error("template " + tpl.GetName() + " no longer has a " + typeName_ + " on its root");
  }
  element->poolId_ = id_;
  eng::KeepAcrossLoads(root);
  root->SetName(tpl.GetName());
  root->GetTransform()->SetParent(EnsureHolder().GetTransform(), true);
  root->SetActive(false);
  return element;
}

void PoolsManager::Pool::RetrieveElementActions(eng::Ref<PoolableElement> handle) {
  PoolableElement& element = *handle;
  element.lent_ = true;
  active_.Push(std::move(handle));
  element.GetGameObject()->SetActive(true);
  element.Subscribe();
  element.OnRetrieved();
}

void PoolsManager::Pool::ReturnElementActions(PoolableElement& element) {
  element.Unsubscribe();
  element.OnReturned();
  element.GetGameObject()->SetActive(false);  // also kills its owned sequences, uncompleted
  element.GetTransform()->SetParent(EnsureHolder().GetTransform(), true);
}

void PoolsManager::Pool::Return(PoolableElement& element) {
  ThrowIfWalking("take an element back");
  if (element.poolId_ != id_) {
    eng::Log::Error(Describe(element) + " was not made by pool." + typeName_ + "; it is not taken back.", &element);
    return;
  }
  if (!element.lent_ || element.returning_) {
    eng::Log::Error(Describe(element) + " is not lent out by pool." + typeName_ + "; the second return is ignored.",
                    &element);
    return;
  }
  element.returning_ = true;
  try {
    ReturnElementActions(element);
  } catch (...) {
    // Still lent: the caller may try again. (A destroyed element's memory lasts until the frame ends.)
    element.returning_ = false;
    throw;
  }
  element.returning_ = false;
  element.lent_ = false;
  if (!element.IsAlive()) {  // a hook destroyed it
    active_.Compact(true);
    return;
  }
  const std::size_t slot = element.activeSlot_;
  if (slot < active_.slots.size() && active_.slots[slot].Get() == &element) {
    inactive_.Push(active_.Take(slot));
    if (active_.holes * 2 > active_.slots.size()) active_.Compact();
  } else {
    inactive_.Push(eng::Ref<PoolableElement>(&element));
  }
}

void PoolsManager::Pool::ReturnAll() {
  ThrowIfWalking("start another return-all");
  // No holes during the walk: a hook that looks at the lists must not move what the walk is reading.
  active_.Compact();
  walking_ = true;
  std::size_t done = 0;
  // However the walk ends, the elements it finished move to the available list in lending order, so a
  // hook's error leaves every element in exactly one list.
  OnExit finish([&] {
    walking_ = false;
    auto& lent = active_.slots;
    for (std::size_t i = 0; i < done; ++i) {
      if (PoolableElement* e = lent[i].Get()) {
        e->lent_ = false;
        inactive_.Push(lent[i]);
      }
    }
    // What is left keeps its order; the holes in it are squeezed out with the rest.
    for (std::size_t i = 0; i < done; ++i) lent[i] = eng::Ref<PoolableElement>();
    active_.holes = done + static_cast<std::size_t>(std::count_if(lent.begin() + static_cast<std::ptrdiff_t>(done),
                                                                   lent.end(), [](const auto& e) { return !e.WasSet(); }));
    active_.Compact();
  });
  for (; done < active_.slots.size(); ++done)
    if (PoolableElement* e = active_.slots[done].Get()) ReturnElementActions(*e);
}

std::vector<PoolableElement*> PoolsManager::Pool::ActiveCopy() const {
  std::vector<PoolableElement*> out;
  out.reserve(active_.Held());
  for (const auto& e : active_.slots)
    if (PoolableElement* p = e.Get()) out.push_back(p);
  return out;
}

void PoolsManager::Pool::Destroy() {
  ThrowIfWalking("destroy its elements");
  for (auto* list : {&active_, &inactive_}) {
    for (const auto& r : list->slots) {
      if (PoolableElement* e = r.Get()) {
        e->poolId_ = 0;
        e->lent_ = false;
        eng::Destroy(e->GetGameObject());
      }
    }
    list->Clear();
  }
}

// ---- Registry ------------------------------------------------------------------------------------------

void PoolsManager::StaticSetUp() {
  (void)kReset;
  auto& s = State();
  // Replacing the pools under a return-all would free the pool being walked.
  for (const auto& pool : s.pools) pool->ThrowIfWalking("be replaced");
  s = Registry{};
  s.initialized = true;
  auto* resources = eng::Resources::Current();
  if (!resources) return;
  for (const eng::Template* tpl : resources->LoadAll<eng::Template>()) {
    const eng::TypeInfo* type = PoolableTypeOf(*tpl);
    if (!type) continue;
    auto it = s.byType.find(type->CppType());
    if (it == s.byType.end()) {
      s.pools.push_back(std::unique_ptr<Pool>(new Pool(type->CppType(), type->Name())));
      it = s.byType.emplace(type->CppType(), s.pools.back().get()).first;
    }
    it->second->AddElementTemplate(*tpl, ReadsReturnWithAll(*tpl, type->CppType()));
  }
}

bool PoolsManager::IsInitialized() { return State().initialized; }

PoolsManager::Pool& PoolsManager::PoolOf(std::type_index type) {
  auto& s = State();
  if (s.lastPool && s.lastType == type) return *s.lastPool;
  if (!s.initialized) StaticSetUp();
  auto it = s.byType.find(type);
  if (it == s.byType.end())
    throw std::out_of_range("No pool holds elements of type " + NameOfType(type) +
                            ": no template of exactly that type is in the resources folder.");
  s.lastType = type;
  s.lastPool = it->second;
  return *it->second;
}

const PoolsManager::Pool* PoolsManager::FindPool(std::type_index type) {
  auto& s = State();
  if (!s.initialized) StaticSetUp();
  auto it = s.byType.find(type);
  return it == s.byType.end() ? nullptr : it->second;
}

std::vector<const PoolsManager::Pool*> PoolsManager::Pools() {
  auto& s = State();
  if (!s.initialized) StaticSetUp();
  std::vector<const Pool*> out;
  for (const auto& p : s.pools) out.push_back(p.get());
  return out;
}

PoolableElement* PoolsManager::RetrieveElement(std::type_index type, const PreCreate& preCreate) {
  return PoolOf(type).Retrieve(preCreate);
}

void PoolsManager::ReturnElement(PoolableElement* element) {
  if (!element || !element->IsAlive()) throw std::invalid_argument("ReturnElement needs a live element");
  PoolOf(std::type_index(typeid(*element))).Return(*element);
}

void PoolsManager::ReturnAllElements() {
  auto& s = State();
  if (!s.initialized) StaticSetUp();
  for (std::size_t i = 0; i < s.pools.size(); ++i)
    if (s.pools[i]->isReturnToPoolWithAllElements_) s.pools[i]->ReturnAll();
}

void PoolsManager::ReturnElements(std::type_index type) { PoolOf(type).ReturnAll(); }

std::vector<PoolableElement*> PoolsManager::GetActiveElements(std::type_index type) { return PoolOf(type).ActiveCopy(); }

void PoolsManager::DestroyElements(std::type_index type) { PoolOf(type).Destroy(); }

}  // namespace Kestrin
