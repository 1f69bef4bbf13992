#pragma once
// The settings registry: exactly one settings asset per concrete type, loaded once at start-up.
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/assets/resources.h"
#include "framework/core/auto_loader.h"

namespace Kestrin {

/// Base of the game's settings assets (tuning made in content files, read-only at run time).
class IAutoLoadableScriptable : public eng::Asset {
 public:
  ~IAutoLoadableScriptable() override = default;
};

class ScriptableManager : public IAutoLoadable {
 public:
  /// The settings asset of exactly type T (asking for a base type finds nothing). Sets the registry up
  /// first if that has not happened. Throws std::out_of_range when no asset of T exists, and the
  /// set-up's error for every use after a failed set-up.
  template <class T>
  static T& GetSettingsAsset() {
    return static_cast<T&>(Lookup(std::type_index(typeid(T)), typeid(T).name()));
  }

  /// Loads every settings asset from the resources folder, one per concrete type. Two assets of one
  /// type fail the set-up with an error naming the type and both files.
  static void StaticSetUp();
  static bool IsInitialized();
  static std::size_t Count();

 private:
  static IAutoLoadableScriptable& Lookup(std::type_index type, const char* mangled);
};

/// Caches one settings asset on first use.
template <class T>
class AutoInitializableScriptable {
 public:
  T& reference() {
    if (!cachedSettings) cachedSettings = &ScriptableManager::GetSettingsAsset<T>();
    return *cachedSettings;
  }

 private:
  T* cachedSettings = nullptr;
};

}  // namespace Kestrin
