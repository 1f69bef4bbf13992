#pragma once
// Scenes own their game objects. The scene manager loads scenes by build index, single or additive,
// and keeps a scene of objects that survive loads.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {

class GameObject;
class Transform;

class Scene {
 public:
  Scene(std::string name, int buildIndex, std::string path);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& GetName() const { return name_; }
  int GetBuildIndex() const { return buildIndex_; }
  const std::string& GetPath() const { return path_; }
  bool IsLoaded() const { return loaded_; }
  /// Unique per run.
  int Handle() const { return handle_; }

  /// New active root object in this scene (under `parent` when given; the parent's scene wins).
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
  std::size_t ObjectCount() const { return objects_.size(); }

 private:
  friend class SceneManager;
  friend class Transform;
  friend class GameObject;
  friend class Engine;

  std::unique_ptr<GameObject> Take(GameObject* g);
  void Adopt(std::unique_ptr<GameObject> g);
  void AddRoot(GameObject* g, int index = -1);
  void RemoveRoot(GameObject* g);

  std::string name_;
  int buildIndex_;
  std::string path_;
  int handle_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;  // every object of the scene, roots and children
  std::vector<GameObject*> roots_;                    // in hierarchy order
};

enum class LoadSceneMode { Single, Additive };

/// A background scene load. Done once the scene's objects exist; the scene-loaded notice follows
/// in the same frame, at the activation point of the frame loop.
class SceneLoadOperation : public AsyncOperation {
 public:
  bool IsDone() const override { return done_; }
  float Progress() const override { return done_ ? 1.0f : 0.9f * static_cast<float>(elapsed_) / static_cast<float>(frames_ > 0 ? frames_ : 1); }
  Scene* GetScene() const { return scene_; }
  /// Called once when the load is done, after the scene-loaded notice.
  void OnCompleted(std::function<void()> fn) { completed_.push_back(std::move(fn)); }

 private:
  friend class SceneManager;
  int buildIndex_ = -1;
  LoadSceneMode mode_ = LoadSceneMode::Additive;
  int frames_ = 1;
  int elapsed_ = 0;
  bool done_ = false;
  Scene* scene_ = nullptr;
  std::vector<std::function<void()>> completed_;
};

class SceneManager {
 public:
  /// Fills a new scene from its file. Set by the content layer; without one, scenes load empty.
  using Builder = std::function<void(Scene& scene)>;
  using LoadedListener = std::function<void(Scene& scene, LoadSceneMode mode)>;

  SceneManager();
  ~SceneManager();

  void SetBuildScenes(std::vector<std::string> paths) { buildScenes_ = std::move(paths); }
  const std::vector<std::string>& BuildScenes() const { return buildScenes_; }
  void SetBuilder(Builder b) { builder_ = std::move(b); }
  /// Frames a background load takes before it is done (at least 1).
  void SetBackgroundLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }

  /// Loads at once. Single unloads every other scene except the kept one.
  Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  /// Loads on a later frame; the operation is done at the frame loop's activation point.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Additive);
  void UnloadScene(Scene* scene);

  Scene* GetActiveScene() const { return active_; }
  void SetActiveScene(Scene* s) { active_ = s; }
  /// Loaded scenes in load order, the kept scene last.
  std::vector<Scene*> LoadedScenes() const;
  Scene* KeptScene() { return kept_.get(); }
  Scene* GetSceneByBuildIndex(int buildIndex) const;
  int SceneCount() const;

  /// The listener runs on every load, single and additive; it is dropped when `owner` dies.
  void AddLoadedListener(const Object* owner, LoadedListener fn);

  /// Frame-loop hooks.
  void AdvanceLoads();
  void ActivateFinishedLoads();
  void ProcessUnloads();

 private:
  Scene* CreateScene(int buildIndex);
  void FinishLoad(Scene* s, LoadSceneMode mode);
  void UnloadNow(Scene* s);

  std::vector<std::string> buildScenes_;
  Builder builder_;
  int loadFrames_ = 1;
  std::vector<std::unique_ptr<Scene>> scenes_;  // load order
  std::unique_ptr<Scene> kept_;
  Scene* active_ = nullptr;
  std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
  std::vector<Scene*> pendingUnloads_;
  struct Listener {
    AliveGuard guard;
    LoadedListener fn;
  };
  std::vector<Listener> listeners_;
};

/// Layer names, 32 of them; unnamed layers have an empty name.
class Layers {
 public:
  /// Index of the named layer, or -1.
  static int NameToLayer(std::string_view name);
  static const std::string& LayerToName(int layer);
  static void SetName(int layer, std::string name);
  static void ResetToDefaults();
  /// Mask with the named layers' bits; unknown names add nothing.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace eng
