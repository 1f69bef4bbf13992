#pragma once
// Small pooled types for the pool tests: each logs its hooks, and a few can be told to misbehave.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/json_io.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"
#include "framework/pools/auto_returnable_poolable_particle.h"
#include "framework/pools/pools_manager.h"
#include "framework/pools/templates_pool.h"
#include "framework/testing/framework_host.h"

namespace pool_test {

/// Hooks of the test elements, in call order, as "<object> <hook>".
inline std::vector<std::string>& HookLog() {
  static std::vector<std::string> log;
  return log;
}

template <class T>
bool IsListedActive(const T* e) {
  for (auto* a : Kestrin::PoolsManager::GetActiveElements<T>())
    if (a == e) return true;
  return false;
}

/// Logs every hook; `onReturned` lets a test make its return hook misbehave.
class Crate : public Kestrin::PoolableElement {
 public:
  ENG_COMPONENT(Crate)
  int weight = 0;
  std::function<void(Crate*)> onReturned;

  static void DescribeFields(eng::Fields<Crate>& f);

  void Subscribe() override { Note("Subscribe"); }
  void Unsubscribe() override { Note(std::string("Unsubscribe active=") + (GetGameObject()->IsActiveSelf() ? "1" : "0")); }
  void OnRetrieved() override { Note("OnRetrieved"); }
  void OnReturned() override {
    Note("OnReturned");
    if (onReturned) onReturned(this);
  }
  void OnDisabled() override {
    Base::OnDisabled();
    Note("disabled");
  }

 protected:
  void OnCreated() override { Note("created"); }
  // Whether the pool listed the element as lent before waking it.
  void OnEnabled() override { Note(std::string("enabled listed=") + (IsListedActive(this) ? "1" : "0")); }

 private:
  void Note(const std::string& what) { HookLog().push_back(GetGameObject()->GetName() + " " + what); }
};

/// Its flag comes from its template's field, so tests can see which template decides.
class Gem : public Kestrin::PoolableElement {
 public:
  ENG_COMPONENT(Gem)
  bool returnWithAll = true;
  static void DescribeFields(eng::Fields<Gem>& f);
  bool IsReturnToPoolWithAllElements() const override { return returnWithAll; }
  void OnReturned() override { HookLog().push_back(GetGameObject()->GetName() + " OnReturned"); }
};

class Spark : public Kestrin::AutoReturnablePoolableParticle {
 public:
  ENG_COMPONENT(Spark)
  int returns = 0;
  void OnReturned() override { ++returns; }
  const eng::ParticleSystem* Effect() const { return particle.Get(); }
};

/// A pooled type that no template carries.
class Orphan : public Kestrin::PoolableElement {
 public:
  ENG_COMPONENT(Orphan)
};

class Fuel : public eng::Component, public Grotmar::ITemplatePoolElement {
 public:
  ENG_COMPONENT(Fuel)
  int amount = 0;
  static void DescribeFields(eng::Fields<Fuel>& f);
  void OnRetrievedFromPool() override { Note("retrieved"); }
  void OnReturnedToPool() override { Note(std::string("returned active=") + (GetGameObject()->IsActiveSelf() ? "1" : "0")); }
  /// Tells copies apart, since they all share the template's name.
  int tag = 0;

 private:
  void Note(const std::string& what) { HookLog().push_back("fuel" + std::to_string(tag) + " " + what); }
};

inline void RegisterPoolTestTypes() {
  ENG_REGISTER_COMPONENT(Crate);
  ENG_REGISTER_COMPONENT(Gem);
  ENG_REGISTER_COMPONENT(Spark);
  ENG_REGISTER_COMPONENT(Orphan);
  ENG_REGISTER_COMPONENT(Fuel);
}

inline std::unique_ptr<eng::Template> ParseTemplate(const std::string& json, const std::string& file = "test.tpl.json") {
  return eng::Template::FromJson(eng::ParseJson(json, file), file);
}

/// A host that boots the framework once the test has added its templates.
struct PoolHost {
  explicit PoolHost(std::uint64_t seed = 1) : host(Options(seed)) {
    RegisterPoolTestTypes();
    HookLog().clear();
  }

  static Kestrin::FrameworkHost::Options Options(std::uint64_t seed) {
    Kestrin::FrameworkHost::Options o;
    o.seed = seed;
    o.bootFramework = true;
    o.start = false;
    return o;
  }

  const eng::Template* AddTemplate(const std::string& path, const std::string& json) {
    return resources.AddForTests(path, ParseTemplate(json, path + ".tpl.json"));
  }
  void Start() { host.GetEngine().Start(); }

  Kestrin::FrameworkHost host;
  eng::Resources resources;
};

class PoolFixture : public ::testing::Test, protected PoolHost {
 protected:
  explicit PoolFixture(std::uint64_t seed = 1) : PoolHost(seed) {}
};

}  // namespace pool_test
