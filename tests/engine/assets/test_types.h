#pragma once
// Small types the asset tests register: settings assets, records and components that log their hooks.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"

namespace asset_test {

inline std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(GAME_FIXTURES_DIR) / "assets" / name;
}

/// Hooks of the probe components, in call order.
inline std::vector<std::string>& HookLog() {
  static std::vector<std::string> log;
  return log;
}

struct Reward {
  int coins = 0;
  float multiplier = 1;
  static void DescribeFields(eng::Fields<Reward>& f);
};

class BaseSettings : public eng::Asset {
 public:
  int level = 0;
  static void DescribeFields(eng::Fields<BaseSettings>& f);
};

class RaceSettings : public BaseSettings {
 public:
  float speed = 1;
  Reward rewards;
  const eng::Template* car = nullptr;
  const BaseSettings* fallback = nullptr;
  static void DescribeFields(eng::Fields<RaceSettings>& f);
};

class ShopSettings : public BaseSettings {
 public:
  std::vector<int> prices;
  static void DescribeFields(eng::Fields<ShopSettings>& f);
};

inline std::string NameOf(const eng::Object* o) { return o ? o->GetName() : std::string("none"); }

/// Logs what its fields hold when its hooks run, so tests see whether fields were set first.
class TplProbe : public eng::Component {
 public:
  ENG_COMPONENT(TplProbe)
  float speed = 0;
  eng::Ref<eng::Transform> target;
  eng::Ref<TplProbe> partner;
  std::vector<eng::Ref<eng::GameObject>> watched;

  static void DescribeFields(eng::Fields<TplProbe>& f);

 protected:
  void OnCreated() override {
    HookLog().push_back("created " + GetGameObject()->GetName() + " speed=" + std::to_string(static_cast<int>(speed * 10)) +
                        " target=" + NameOf(target.Get() ? target->GetGameObject() : nullptr) +
                        " partner=" + NameOf(partner.Get() ? partner->GetGameObject() : nullptr));
  }
  void OnEnabled() override { HookLog().push_back("enabled " + GetGameObject()->GetName()); }
};

class ResProbe : public eng::Component {
 public:
  ENG_COMPONENT(ResProbe)
  eng::Ref<eng::Transform> target;
  static void DescribeFields(eng::Fields<ResProbe>& f);
};

class SceneProbe : public eng::Component {
 public:
  ENG_COMPONENT(SceneProbe)
  std::string label;
  eng::Ref<SceneProbe> other;
  static void DescribeFields(eng::Fields<SceneProbe>& f);

 protected:
  void OnCreated() override { HookLog().push_back("created " + label + " other=" + (other ? other->label : "none")); }
};

/// Not registered: cloning an object that carries it must fail.
class Unregistered : public eng::Component {
 public:
  ENG_COMPONENT(Unregistered)
};

/// Registration is idempotent, so every test calls this.
inline void RegisterTestTypes() {
  ENG_REGISTER_ASSET(BaseSettings);
  ENG_REGISTER_ASSET(RaceSettings);
  ENG_REGISTER_ASSET(ShopSettings);
  ENG_REGISTER_RECORD(Reward);
  ENG_REGISTER_COMPONENT(TplProbe);
  ENG_REGISTER_COMPONENT(ResProbe);
  ENG_REGISTER_COMPONENT(SceneProbe);
}

}  // namespace asset_test
