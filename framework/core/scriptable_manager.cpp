/*
 * Files settings assets in a map by concrete type and serves lookups from it. The first lookup
 * runs the set-up if nothing has done so yet. A failed set-up keeps its message, so later lookups
 * throw the same error again, until a new set-up or a static reset clears it.
 */
#include "framework/core/scriptable_manager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/assets/type_registry.h"
#include "engine/core/static_reset.h"

namespace Kestrin {
namespace {
struct Registry {
  bool isInitialized = false;
  std::unordered_map<std::type_index, IAutoLoadableScriptable*> scriptables;
  std::string failure;  // set-up error; every later use fails with it
};
Registry& State() {
  static Registry r;
  return r;
}
const bool kReset = eng::StaticResets::Add([] { State() = Registry{}; });

// Assets made in code have no file; name them by their resources key instead.
std::string Where(const eng::Asset& a) { return a.GetPath().empty() ? "resources/" + a.ResourcePath() : a.GetPath(); }

// The demangler allocates its result with malloc, hence std::free as the deleter. When demangling
// fails, the mangled name is returned.
std::string Demangle(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && d ? std::string(d.get()) : std::string(mangled);
}
}  // namespace

void ScriptableManager::StaticSetUp() {
  (void)kReset;
  auto& s = State();
  s.scriptables.clear();
  s.failure.clear();
  // Set before loading, so a lookup after a failure, or after a run without current resources,
  // does not load again.
  s.isInitialized = true;
  auto* resources = eng::Resources::Current();
  if (!resources) return;
  for (auto* asset : resources->LoadAll<IAutoLoadableScriptable>()) {
    // typeid of the dereferenced asset gives its dynamic type, so a derived asset is filed under
    // its own class.
    std::type_index type(typeid(*asset));
    auto [it, inserted] = s.scriptables.emplace(type, asset);
    if (!inserted) {
      const auto* info = eng::TypeRegistry::Of(*asset);
      s.failure = "Two settings assets of type " + (info ? info->Name() : Demangle(typeid(*asset).name())) + ": " + Where(*it->second) +
                  " and " + Where(*asset) + ". Keep one asset per settings type.";
      // The message must be complete before this, because building it reads the map entry through
      // the iterator.
      s.scriptables.clear();
      throw std::runtime_error(s.failure);
    }
  }
}

bool ScriptableManager::IsInitialized() { return State().isInitialized; }
std::size_t ScriptableManager::Count() { return State().scriptables.size(); }

IAutoLoadableScriptable& ScriptableManager::Lookup(std::type_index type, const char* mangled) {
  auto& s = State();
  if (!s.isInitialized) StaticSetUp();
  if (!s.failure.empty()) throw std::runtime_error(s.failure);
  auto it = s.scriptables.find(type);
  if (it == s.scriptables.end())
    throw std::out_of_range("The settings asset of type " + Demangle(mangled) +
                            " was not present in the settings registry.");
  return *it->second;
}

}  // namespace Kestrin
