/*
 * Runs the frame loop and ends the life of scene objects. Step advances the clock, then passes
 * control through platform notices, queued work, scene loads, fixed steps, per-frame and late
 * hooks, rendering and cleanup. Components enter the loop through RegisterLive, which fills the
 * hook lists and the first-frame queue, and leave it through UnregisterLive. Destroying has two
 * parts: hooks run and handles are cut first, while the memory waits in the grave vectors until
 * the end of Step, so raw pointers taken during a frame can still be read in it.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/key_value_store.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

namespace eng {
namespace {
// Returned by reference so that the constructor and destructor can assign the pointer; null while
// no engine exists.
Engine*& CurrentEngine() {
  static Engine* e = nullptr;
  return e;
}

// Parents come before their children: A with children B and C, where B has a child D, gives A, B,
// D, C.
void CollectSubtree(GameObject* g, std::vector<GameObject*>& out) {
  out.push_back(g);
  for (auto* c : g->GetTransform()->Children()) CollectSubtree(c->GetGameObject(), out);
}
}  // namespace

Engine* Engine::Current() { return CurrentEngine(); }

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), tweens_(std::make_unique<TweenManager>(random_)) {
  // Engines nest like a stack: the destructor puts this pointer back, so the newest engine has to
  // be destroyed first.
  previous_ = CurrentEngine();
  CurrentEngine() = this;
  time_.fixedDeltaTime = config_.fixedDeltaTime;
  time_.maximumDeltaTime = config_.maximumDeltaTime;
  store_ = config_.store ? config_.store : std::make_shared<MemoryKeyValueStore>();
  scenes_.SetBuildScenes(config_.buildScenes);
  scenes_.SetBackgroundLoadFrames(config_.backgroundLoadFrames);
}

Engine::~Engine() {
  // Scene objects first, while the services they may touch in their hooks still exist.
  for (auto* s : scenes_.LoadedScenes()) {
    // A copy, because destroying a root takes it out of its scene. A hook may already have
    // destroyed a later root; its memory is still in the graveyard, so IsAlive can be asked.
    auto roots = s->GetRootGameObjects();
    for (auto* g : roots)
      if (g->IsAlive()) DestroyObjectNow(g);
  }
  routines_.Clear();
  tweens_->Clear();
  graveComponents_.clear();
  graveObjects_.clear();
  DestroyModules();
  // Last, so that hooks and modules going away still find this engine through Current().
  CurrentEngine() = previous_;
}

void Engine::Start() {
  if (started_) return;
  // Set before the boot hook, so a Start call made from inside it returns at once.
  started_ = true;
  if (boot_) boot_(*this);
  if (!scenes_.BuildScenes().empty()) scenes_.LoadScene(0, LoadSceneMode::Single);
}

void Engine::Step(float realDelta) {
  // 1. Time.
  const float unscaled = std::clamp(realDelta, 0.0f, time_.maximumDeltaTime);
  // A negative delta counts as 0 and a long one is cut: with the default maximum of 1/3, a 2
  // second frame advances the clock by about 0.333.
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = unscaled * time_.timeScale;
  // Kept apart because the fixed steps overwrite deltaTime and restore it from here.
  time_.frameDeltaTime = time_.deltaTime;
  time_.time += time_.deltaTime;
  time_.unscaledTime += unscaled;
  ++time_.frameCount;

  // 2. Platform events, input, focus and pause.
  RunStage(Stage::PlatformEvents);
  DeliverPlatformNotices();

  // 3. The main-thread queue.
  {
    std::vector<std::function<void()>> work;
    {
      std::lock_guard<std::mutex> lock(queueMutex_);
      // Swapped out under the lock and run after its release, so a queued function may call Post
      // itself; what it posts waits for the next frame.
      work.swap(queue_);
    }
    for (auto& fn : work) fn();
  }

  // 4. Finished background loads, then their scene-loaded notices.
  scenes_.AdvanceLoads();
  scenes_.ActivateFinishedLoads();

  // 5. Physics steps.
  physicsAccumulator_ += time_.deltaTime;
  int steps = 0;
  // With a fixed delta of 0.02, a 0.05 frame takes two steps and carries about 0.01 over. The 1e-9
  // lets a sum that rounding left just short still take its step.
  while (physicsAccumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < config_.maxPhysicsStepsPerFrame) {
    physicsAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
    ++time_.fixedStepCount;
    time_.inFixedTimeStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    // Inside the loop, so a component enabled by an earlier step gets OnFirstFrame before its
    // first OnPhysicsStep.
    FlushFirstFrames();
    RunHookList(physicsList_, &Component::OnPhysicsStep);
    routines_.RunPhysicsPass();
    tweens_->Update(UpdateType::Fixed, time_.fixedDeltaTime, time_.fixedDeltaTime);
    RunStage(Stage::Physics);
    time_.inFixedTimeStep = false;
    time_.deltaTime = time_.frameDeltaTime;
  }
  // Time still owed at the cap is dropped, or it would burden the following frames. By default 8
  // steps cover 0.16, so a 0.3 frame discards about 0.14.
  if (steps == config_.maxPhysicsStepsPerFrame && physicsAccumulator_ >= time_.fixedDeltaTime) physicsAccumulator_ = 0;

  // 6. UI events.
  RunStage(Stage::UiEvents);

  // 7. First-frame hooks, per-frame hooks, routines, per-frame tweens.
  FlushFirstFrames();
  RunHookList(frameList_, &Component::OnFrame);
  routines_.RunFramePass();
  tweens_->Update(UpdateType::Normal, time_.deltaTime, time_.unscaledDeltaTime);
  RunStage(Stage::Frame);

  // 8. Late hooks, late tweens, camera brain.
  FlushFirstFrames();
  RunHookList(lateList_, &Component::OnLateFrame);
  tweens_->Update(UpdateType::Late, time_.deltaTime, time_.unscaledDeltaTime);
  RunStage(Stage::LateFrame);

  // 9. Render.
  RunStage(Stage::Render);

  // 10. End of frame.
  routines_.RunEndOfFramePass();
  RunStage(Stage::EndOfFrame);
  // Moved out first: a Destroy made by a hook in this loop waits for the end of the next frame.
  // Entries already destroyed, such as a child whose parent came earlier, read as null.
  auto destroys = std::move(pendingDestroy_);
  pendingDestroy_.clear();
  for (auto& r : destroys)
    if (auto* o = r.Get()) DestroyImmediate(o);
  scenes_.ProcessUnloads();
  // Raw pointers to objects destroyed during the frame end here.
  graveComponents_.clear();
  graveObjects_.clear();
  scenesGraveyard_.clear();
}

void Engine::DeliverPlatformNotices() {
  if (notices_.empty()) return;
  // A notice posted from a hook goes to the next frame, not into this loop.
  auto notices = std::move(notices_);
  notices_.clear();
  for (const auto& n : notices) {
    // Gathered anew for each notice and held as handles, since one component's hook may destroy or
    // disable another that is still to be told.
    std::vector<Ref<Component>> targets;
    ForEachObject(false, [&](GameObject* g) {
      for (auto& c : g->Components())
        if (c->liveEnabled_) targets.emplace_back(c.get());
    });
    for (auto& t : targets) {
      if (auto* c = t.Get(); c && c->liveEnabled_) {
        if (n.isFocus) {
          c->OnApplicationFocus(n.value);
        } else {
          c->OnApplicationPause(n.value);
        }
      }
    }
  }
}

// Takes no lock, unlike Post, so it belongs on the main thread.
void Engine::PostFocus(bool focused) { notices_.push_back({true, focused}); }
void Engine::PostPause(bool paused) { notices_.push_back({false, paused}); }

void Engine::Post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(queueMutex_);
  queue_.push_back(std::move(fn));
}

void Engine::RegisterLive(Component* c) {
  if (c->hooks_ & kFrameHook) frameList_.Add(c);
  if (c->hooks_ & kLateFrameHook) lateList_.Add(c);
  if (c->hooks_ & kPhysicsStepHook) physicsList_.Add(c);
  // Disabling and enabling again before the first frame queues a component twice; FlushFirstFrames
  // skips the second entry.
  if (!c->firstFrameDone_) pendingFirstFrame_.emplace_back(c);
}

// The first-frame queue is left alone; the flush drops entries that are no longer live.
void Engine::UnregisterLive(Component* c) {
  if (c->hooks_ & kFrameHook) frameList_.Remove(c);
  if (c->hooks_ & kLateFrameHook) lateList_.Remove(c);
  if (c->hooks_ & kPhysicsStepHook) physicsList_.Remove(c);
}

void Engine::FlushFirstFrames() {
  // First-frame hooks may enable more components; those get theirs in the same flush.
  while (!pendingFirstFrame_.empty()) {
    auto batch = std::move(pendingFirstFrame_);
    pendingFirstFrame_.clear();
    for (auto& r : batch) {
      Component* c = r.Get();
      if (!c || c->firstFrameDone_ || !c->liveEnabled_) continue;
      // Set before the hook, so a component that turns itself off and on inside it is not queued
      // again.
      c->firstFrameDone_ = true;
      c->OnFirstFrame();
    }
  }
}

// Members that join during a walk wait for the next one, after their first-frame hook (HookList::Walk).
void Engine::RunHookList(HookList& list, void (Component::*hook)()) { list.Walk(hook); }

GameObject* Engine::CreateGameObject(std::string name) {
  Scene* s = scenes_.GetActiveScene();
  if (!s) s = scenes_.KeptScene();
  return s->CreateGameObject(std::move(name));
}

void Engine::Destroy(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (auto* g = dynamic_cast<GameObject*>(object)) {
    // The flag keeps an object from being queued twice and stops Attach from starting hooks on it.
    if (g->destroyRequested_) return;
    g->destroyRequested_ = true;
  }
  pendingDestroy_.emplace_back(object);
}

void Engine::DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (auto* g = dynamic_cast<GameObject*>(object)) {
    DestroyObjectNow(g);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("A transform cannot be destroyed on its own; destroy its game object.", c);
      return;
    }
    DestroyComponentNow(c);
  }
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  routines_.StopOwnedBy(c);
  if (c->liveEnabled_) {
    // Cleared before OnDisabled, so a nested call from the hook does not disable it again.
    c->liveEnabled_ = false;
    UnregisterLive(c);
    c->OnDisabled();
  }
  // A component that never had OnCreated gets no OnDestroyed.
  if (c->created_) c->OnDestroyed();
  c->destroyed_ = true;
  c->MarkDestroyed();
  // Repeated because a hook that toggles its object's activity can put the component back on the
  // lists.
  UnregisterLive(c);
  GameObject* g = c->gameObject_;
  auto& list = g->components_;
  // Looked up after the hooks, which may have changed the list.
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) {
    Bury(std::move(*it));
    list.erase(it);
  }
}

void Engine::DestroyObjectNow(GameObject* root) {
  if (root->destroyed_) return;
  root->destroyRequested_ = true;
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  // The whole subtree is disabled before any OnDestroyed runs. Index loops, since hooks may add
  // components.
  for (auto* g : subtree) {
    g->destroyRequested_ = true;
    routines_.StopOwnedByObject(g);
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->liveEnabled_) {
        c->liveEnabled_ = false;
        UnregisterLive(c);
        c->OnDisabled();
      }
    }
  }
  for (auto* g : subtree) {
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->destroyed_) continue;
      if (c->created_) c->OnDestroyed();
      c->destroyed_ = true;
      c->MarkDestroyed();
      UnregisterLive(c);
    }
  }
  // Objects are marked only now, so during the OnDestroyed pass their handles still resolve.
  for (auto* g : subtree) {
    g->destroyed_ = true;
    g->MarkDestroyed();
  }
  // Detach the root, then hand every object's memory to the graveyard (freed at frame end).
  Transform* t = root->GetTransform();
  // Only the root's link is cut; links inside the subtree stay until the memory goes.
  if (t->parent_) {
    auto& siblings = t->parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), t));
    t->parent_ = nullptr;
  }
  for (auto* g : subtree) {
    Scene* s = g->scene_;
    if (s) Bury(s->Take(g));
  }
}

void Engine::Bury(std::unique_ptr<GameObject> g) {
  if (g) graveObjects_.push_back(std::move(g));
}
void Engine::Bury(std::unique_ptr<Component> c) {
  if (c) graveComponents_.push_back(std::move(c));
}

void Engine::KeepAcrossLoads(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  // Passing a child moves its whole tree, from the topmost ancestor down.
  Transform* root = object->GetTransform()->GetRoot();
  GameObject* g = root->GetGameObject();
  Scene* from = g->GetScene();
  Scene* to = scenes_.KeptScene();
  if (from == to || !from) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(g, subtree);
  for (auto* o : subtree) to->Adopt(from->Take(o));
}

void Engine::ForEachObject(bool includeInactive, const std::function<void(GameObject*)>& fn) const {
  std::function<void(GameObject*)> walk = [&](GameObject* g) {
    if (!g->IsAlive()) return;
    // An inactive object hides its whole subtree, even children that are active themselves.
    if (!includeInactive && !g->IsActiveInHierarchy()) return;
    fn(g);
    // A copy, so the callback may re-parent children during the walk.
    auto children = g->GetTransform()->Children();
    for (auto* c : children) walk(c->GetGameObject());
  };
  for (auto* s : scenes_.LoadedScenes()) {
    auto roots = s->GetRootGameObjects();
    for (auto* g : roots) walk(g);
  }
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  // The walk cannot stop early, so the check on found keeps the first match.
  ForEachObject(false, [&](GameObject* g) {
    if (!found && g->CompareTag(tag)) found = g;
  });
  return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachObject(false, [&](GameObject* g) {
    if (g->CompareTag(tag)) out.push_back(g);
  });
  return out;
}

GameObject* Engine::FindByName(std::string_view name) const {
  GameObject* found = nullptr;
  ForEachObject(false, [&](GameObject* g) {
    if (!found && g->GetName() == name) found = g;
  });
  return found;
}

GameObject* CreateGameObject(std::string name) {
  auto* e = Engine::Current();
  // Throws because a caller expects an object back; the shorthands below do nothing without an
  // engine.
  if (!e) throw std::logic_error("CreateGameObject needs a running engine");
  return e->CreateGameObject(std::move(name));
}
void Destroy(Object* object) {
  if (auto* e = Engine::Current()) e->Destroy(object);
}
void DestroyImmediate(Object* object) {
  if (auto* e = Engine::Current()) e->DestroyImmediate(object);
}
void KeepAcrossLoads(GameObject* object) {
  if (auto* e = Engine::Current()) e->KeepAcrossLoads(object);
}

}  // namespace eng
