/*
 * Holds each scene's objects, loads and unloads scenes, and keeps the layer name table. Every load
 * goes through LoadScene: the scene is created, the builder fills it, and FinishLoad marks it
 * loaded and tells the listeners. Background loads wait in pending_, aged by AdvanceLoads, until
 * ActivateFinishedLoads runs them the same way. UnloadScene only queues and ProcessUnloads does
 * the work later, while a single load unloads at once. With an engine running, removed objects and
 * scenes are handed to it instead of being freed on the spot.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {
namespace {
int NextSceneHandle() {
  static int next = 1;
  return next++;
}
}  // namespace

Scene::Scene(std::string name, int buildIndex, std::string path)
    : name_(std::move(name)), buildIndex_(buildIndex), path_(std::move(path)), handle_(NextSceneHandle()) {}

Scene::~Scene() = default;

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  auto g = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = g.get();
  raw->scene_ = this;
  objects_.push_back(std::move(g));
  // A new object starts as a root; SetParent then takes it off the root list and, if the parent
  // lives in another scene, moves ownership there. raw stays valid because only the unique_ptr
  // moves.
  AddRoot(raw);
  if (parent) raw->GetTransform()->SetParent(parent, false);
  return raw;
}

// Moves one object out without its children, so SetParent calls it for each object of a subtree.
// Null when g is not in this scene.
std::unique_ptr<GameObject> Scene::Take(GameObject* g) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [g](const auto& p) { return p.get() == g; });
  if (it == objects_.end()) return nullptr;
  auto out = std::move(*it);
  objects_.erase(it);
  RemoveRoot(g);
  return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> g) {
  if (!g) return;
  g->scene_ = this;
  if (!g->GetTransform()->GetParent()) AddRoot(g.get());
  objects_.push_back(std::move(g));
}

void Scene::AddRoot(GameObject* g, int index) {
  // An object already listed keeps its place, so moving a root means calling RemoveRoot first.
  if (std::find(roots_.begin(), roots_.end(), g) != roots_.end()) return;
  // With three roots, index 1 inserts before the second, while -1, 3 or more appends.
  if (index < 0 || index >= static_cast<int>(roots_.size())) {
    roots_.push_back(g);
  } else {
    roots_.insert(roots_.begin() + index, g);
  }
}

void Scene::RemoveRoot(GameObject* g) {
  auto it = std::find(roots_.begin(), roots_.end(), g);
  if (it != roots_.end()) roots_.erase(it);
}

// ---------------------------------------------------------------------------------------------

SceneManager::SceneManager() : kept_(std::make_unique<Scene>("KeptAcrossLoads", -1, "")) {
  // kept_ stays out of scenes_, so single loads, SceneCount and GetSceneByBuildIndex pass it by.
  kept_->loaded_ = true;
  // Objects made before the first scene (start-up services) live here until a single load replaces it.
  scenes_.push_back(std::make_unique<Scene>("Boot", -1, ""));
  scenes_.back()->loaded_ = true;
  active_ = scenes_.back().get();
}

SceneManager::~SceneManager() = default;

Scene* SceneManager::CreateScene(int buildIndex) {
  std::string path = buildScenes_[static_cast<std::size_t>(buildIndex)];
  std::string name = path;
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  // "level.1.scene.json" is the scene "level.1".
  for (const char* ext : {".scene.json", ".json"})
    if (name.size() > std::strlen(ext) && name.ends_with(ext)) {
      // The longer suffix is tried first, since cutting only ".json" would leave "level.1.scene".
      name.resize(name.size() - std::strlen(ext));
      break;
    }
  scenes_.push_back(std::make_unique<Scene>(name, buildIndex, path));
  return scenes_.back().get();
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list.");
    return nullptr;
  }
  if (mode == LoadSceneMode::Single) {
    // UnloadNow erases from scenes_, so the walk needs its own list.
    std::vector<Scene*> old;
    for (auto& s : scenes_) old.push_back(s.get());
    for (auto* s : old) UnloadNow(s);
  }
  Scene* s = CreateScene(buildIndex);
  if (builder_) builder_(*s);
  FinishLoad(s, mode);
  return s;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<SceneLoadOperation>();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list.");
    // Already done with a null scene, so a routine awaiting it goes on at once.
    op->done_ = true;
    return op;
  }
  op->buildIndex_ = buildIndex;
  op->mode_ = mode;
  op->frames_ = loadFrames_;
  pending_.push_back(op);
  return op;
}

void SceneManager::AdvanceLoads() {
  // With frames_ at 3, Progress reads 0.3, 0.6 and 0.9 after successive calls, and the third makes
  // the load ready.
  for (auto& op : pending_) ++op->elapsed_;
}

void SceneManager::ActivateFinishedLoads() {
  // Loads finish in request order; a load requested by a listener waits for a later frame.
  auto ready = pending_;
  for (auto& op : ready) {
    if (op->elapsed_ < op->frames_) continue;
    // Looked up afresh each time, since listeners and callbacks may have added to pending_.
    pending_.erase(std::find(pending_.begin(), pending_.end(), op));
    op->scene_ = LoadScene(op->buildIndex_, op->mode_);
    op->done_ = true;
    // Moved out so that a callback calling OnCompleted does not grow the vector being walked.
    auto callbacks = std::move(op->completed_);
    for (auto& cb : callbacks) cb();
  }
}

void SceneManager::FinishLoad(Scene* s, LoadSceneMode mode) {
  s->loaded_ = true;
  // An additive load becomes active only when no loaded scene is.
  if (mode == LoadSceneMode::Single || !active_ || !active_->IsLoaded()) active_ = s;
  auto listeners = listeners_;  // a listener may add another
  for (auto& l : listeners)
    if (l.guard.Passes()) l.fn(*s, mode);
  std::erase_if(listeners_, [](const Listener& l) { return !l.guard.Passes(); });
}

void SceneManager::UnloadScene(Scene* scene) {
  if (scene && scene != kept_.get()) pendingUnloads_.push_back(scene);
}

void SceneManager::ProcessUnloads() {
  // Requests made while these scenes unload wait for the next call.
  auto list = std::move(pendingUnloads_);
  pendingUnloads_.clear();
  for (auto* s : list) UnloadNow(s);
}

void SceneManager::UnloadNow(Scene* s) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [s](const auto& p) { return p.get() == s; });
  if (it == scenes_.end()) return;
  auto* engine = Engine::Current();
  auto roots = s->roots_;
  for (auto* g : roots)
    if (engine && g->IsAlive()) engine->DestroyImmediate(g);
  // Objects whose memory the engine has not buried yet go with the scene's storage now.
  if (engine)
    for (auto& g : s->objects_) engine->Bury(std::move(g));
  // Without an engine, this is where the objects are freed.
  s->objects_.clear();
  s->loaded_ = false;
  // Keeps *s alive past the erase; without an engine it is freed when this function returns.
  auto owned = std::move(*it);
  scenes_.erase(it);
  // The oldest remaining scene takes over, never the kept one.
  if (active_ == s) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
  if (engine) engine->scenesGraveyard_.push_back(std::move(owned));
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  out.push_back(kept_.get());
  return out;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
  // If one index is loaded twice, the earlier scene is returned.
  for (auto& s : scenes_)
    if (s->buildIndex_ == buildIndex) return s.get();
  return nullptr;
}

int SceneManager::SceneCount() const { return static_cast<int>(scenes_.size()); }

void SceneManager::AddLoadedListener(const Object* owner, LoadedListener fn) {
  listeners_.push_back({AliveGuard(owner), std::move(fn)});
}

// ---------------------------------------------------------------------------------------------

namespace {
std::array<std::string, 32>& LayerNames() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // An empty name would otherwise match the first unnamed slot, index 3 by default.
  if (name.empty()) return -1;
  auto& names = LayerNames();
  for (int i = 0; i < 32; ++i)
    if (names[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string empty;
  if (layer < 0 || layer >= 32) return empty;
  return LayerNames()[static_cast<std::size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) LayerNames()[static_cast<std::size_t>(layer)] = std::move(name);
}

void Layers::ResetToDefaults() {
  auto& n = LayerNames();
  for (auto& s : n) s.clear();
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    // The shift is unsigned because l can be 31. "Default" and "UI" give 1 | 32 = 33.
    if (l >= 0) mask |= (1u << l);
  }
  return mask;
}

}  // namespace eng
