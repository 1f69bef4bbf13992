#pragma once
// The engine instance: time, scenes, routines, tweens, the store, its modules and the frame loop. One runs
// at a time; game code reaches it through Engine::Current() and the static helpers below. The modules and
// their order within each stage are listed in engine/core/engine_module.h.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/game_object.h"
#include "engine/core/hook_list.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace eng {

class TweenManager;
class KeyValueStore;

struct EngineConfig {
  /// Folder holding project.json, scenes/, resources/ and assets/. Empty: no content.
  std::string contentRoot;
  std::uint64_t seed = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  /// Frames a background scene load takes.
  int backgroundLoadFrames = 1;
  /// Physics steps at most per frame, so a long frame cannot stall the loop.
  int maxPhysicsStepsPerFrame = 8;
  /// Scene paths by build index (eng::ApplyProject sets them from project.json).
  std::vector<std::string> buildScenes;
  /// The store; an in-memory one when none is given.
  std::shared_ptr<KeyValueStore> store;
};

class Engine {
 public:
  /// Runs before the first scene loads (the framework's auto-loader).
  using BootHook = std::function<void(Engine&)>;
  using Stage = EngineStage;

  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  const EngineConfig& Config() const { return config_; }
  TimeState& GetTime() { return time_; }
  Random& GetRandom() { return random_; }
  TweenManager& Tweens() { return *tweens_; }
  RoutineScheduler& Routines() { return routines_; }
  SceneManager& Scenes() { return scenes_; }
  KeyValueStore& Store() { return *store_; }

  void SetBootHook(BootHook hook) { boot_ = std::move(hook); }
  /// Runs the boot hook, then loads the start scene (build index 0) when there is one.
  void Start();
  bool Started() const { return started_; }
  /// One frame of `realDelta` seconds (clamped to the maximum delta).
  void Step(float realDelta);

  // Modules
  /// Makes a T from `args` and adds it; its stage entries run from the next pass of their stage. Throws
  /// std::logic_error when a T is already there or an entry's (stage, order) is taken by another module.
  template <class T, class... Args>
  T& AddModule(Args&&... args) {
    static_assert(std::is_base_of_v<EngineModule, T>, "a module derives from EngineModule");
    auto module = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *module;
    InstallModule(typeid(T), std::move(module));
    return added;
  }
  /// The module added as a T, or null.
  template <class T>
  T* FindModule() const {
    return static_cast<T*>(FindModuleOfType(typeid(T)));
  }
  /// The T, added with its default settings when there is none yet (for modules made on first use).
  template <class T>
  T& EnsureModule() {
    if (T* found = FindModule<T>()) return *found;
    return AddModule<T>();
  }
  /// Every stage entry in the order the frame runs them.
  std::vector<StagePlanEntry> StagePlan() const;

  // Objects
  /// New object in the active scene.
  GameObject* CreateGameObject(std::string name);
  /// Destroyed at the end of the frame.
  void Destroy(Object* object);
  /// Destroyed now: hooks run and handles read as none before this returns; memory goes at frame end.
  void DestroyImmediate(Object* object);
  /// Moves a root object (and its children) to the scene that survives scene loads.
  void KeepAcrossLoads(GameObject* object);

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachObject(includeInactive, [&](GameObject* g) {
      if (found) return;
      for (auto& c : g->Components())
        if (!found && c->IsAlive())
          if (auto* t = dynamic_cast<T*>(c.get())) found = t;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachObject(includeInactive, [&](GameObject* g) {
      for (auto& c : g->Components())
        if (c->IsAlive())
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    });
    return out;
  }
  /// First active object with the tag, scenes in load order, objects in hierarchy order.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* FindByName(std::string_view name) const;
  /// Walks scenes in load order (the kept scene last), objects in hierarchy order.
  void ForEachObject(bool includeInactive, const std::function<void(GameObject*)>& fn) const;

  // Platform notices, delivered at the platform-events point of the next frame.
  void PostFocus(bool focused);
  void PostPause(bool paused);
  /// Thread-safe: runs `fn` on the main thread at the queue point of the next frame.
  void Post(std::function<void()> fn);

 private:
  friend class Component;
  friend class GameObject;
  friend class Scene;
  friend class SceneManager;

  void RegisterLive(Component* c);
  void UnregisterLive(Component* c);
  void FlushFirstFrames();
  void RunHookList(HookList& list, void (Component::*hook)());
  void RunStage(Stage s);
  void InstallModule(std::type_index type, std::unique_ptr<EngineModule> module);
  EngineModule* FindModuleOfType(std::type_index type) const;
  void DestroyModules();
  void DestroyObjectNow(GameObject* g);
  void DestroyComponentNow(Component* c);
  void Bury(std::unique_ptr<GameObject> g);
  void Bury(std::unique_ptr<Component> c);
  void DeliverPlatformNotices();

  EngineConfig config_;
  TimeState time_;
  Random random_;
  std::unique_ptr<TweenManager> tweens_;
  RoutineScheduler routines_;
  SceneManager scenes_;
  std::shared_ptr<KeyValueStore> store_;
  BootHook boot_;
  bool started_ = false;
  double physicsAccumulator_ = 0;

  HookList frameList_, lateList_, physicsList_;
  std::vector<Ref<Component>> pendingFirstFrame_;
  std::vector<Ref<Object>> pendingDestroy_;
  std::vector<std::unique_ptr<GameObject>> graveObjects_;
  std::vector<std::unique_ptr<Component>> graveComponents_;
  std::vector<std::unique_ptr<Scene>> scenesGraveyard_;
  struct ModuleSlot {
    std::type_index type;
    std::unique_ptr<EngineModule> module;
  };
  struct StageRun {
    EngineModule* module;
    std::function<void()> run;
  };
  std::vector<ModuleSlot> modules_;
  /// By (stage, order); one entry per key.
  std::map<std::pair<int, int>, StageRun> stageRuns_;

  std::mutex queueMutex_;
  std::vector<std::function<void()>> queue_;
  struct Notice {
    bool isFocus;
    bool value;
  };
  std::vector<Notice> notices_;
  Engine* previous_ = nullptr;
};

/// Shorthands for game code on the current engine.
GameObject* CreateGameObject(std::string name);
void Destroy(Object* object);
void DestroyImmediate(Object* object);
void KeepAcrossLoads(GameObject* object);

}  // namespace eng
