#pragma once
// Scene singletons. BaseSingleton: the newest instance wins (a second live one is reported).
// BaseAutoloadableSingleton: the first instance wins, a newer one is destroyed, and one is made on demand.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "framework/core/base.h"
#include "framework/core/type_name.h"

namespace Kestrin {

template <class T>
class BaseSingleton : public Core::Base {
 public:
  /// The registered instance, or none before the first T was created or after it was destroyed.
  static T* GetInstance() { return s_instance.Get(); }

 protected:
  /// Registers this object; overrides call it first.
  void OnCreated() override {
    (void)s_reset;  // odr-use keeps the test reset registered for this T
    if (s_instance) eng::Log::Error(GetGameObject()->GetName() + " dublicated.", GetGameObject());
    s_instance = eng::Ref<T>(static_cast<T*>(this));
  }

 private:
  static inline eng::Ref<T> s_instance;
  static inline const bool s_reset = eng::StaticResets::Add([] { s_instance = nullptr; });
};

template <class T>
class BaseAutoloadableSingleton : public Core::Base {
 public:
  /// The registered T; else the first T in the open scenes; else a new object named after T with a T on it.
  static T* Instance() {
    if (!s_Instance) {
      auto* engine = eng::Engine::Current();
      if (T* found = engine ? engine->template FindObjectOfType<T>() : nullptr) s_Instance = eng::Ref<T>(found);
      if (!s_Instance && engine) {
        eng::GameObject* go = engine->CreateGameObject(TypeNameOf<T>());
        T* created = go->template AddComponent<T>();  // its OnCreated registers it
        s_Instance = eng::Ref<T>(created);
      }
    }
    return s_Instance.Get();
  }

 protected:
  /// Registers this object when none is registered; a second one is reported and destroyed.
  void OnCreated() override {
    (void)s_reset;
    if (!s_Instance) {
      s_Instance = eng::Ref<T>(static_cast<T*>(this));
    } else if (s_Instance.Get() != static_cast<T*>(this)) {
      eng::Log::Error("Found one more singleton " + GetGameObject()->GetName() +
                      " and destroying it.\nFirst initialized was " + s_Instance->GetGameObject()->GetName());
      eng::Destroy(GetGameObject());
    }
  }

 private:
  static inline eng::Ref<T> s_Instance;
  static inline const bool s_reset = eng::StaticResets::Add([] { s_Instance = nullptr; });
};

}  // namespace Kestrin
