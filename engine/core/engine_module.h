#pragma once
// Engine modules: the subsystems an engine owns beside its scenes (window, input, physics, UI events,
// renderer, audio, the publisher SDK, haptics). Each is added once, found by its type, runs at the (stage, order)
// entries it declares and goes with the engine, in the reverse order of adding, after every scene object
// (so components may still reach their module while they are destroyed). Per-instance users (an
// EventSystem, a collider) register with their module instead of adding work to the frame.
//
// The stages, in frame order, with the modules in each (lower order first). Two entries of one stage may not
// share an order: the engine refuses the second module, so the order within a stage is never "whoever came
// first". Leave gaps so that later modules fit in between.
//
//   stage            order  module             what it does there
//   PlatformEvents    100   SdlWindow          drains the window's events (raw input, resizes, quit)
//   PlatformEvents    200   InputModule        turns what was reported into this frame's input snapshot
//   Physics           100   PhysicsModule      transforms to Bullet, one step, bodies back to their
//                                               transforms, then trigger and contact notices
//   Physics           200   CameraRigModule    brains on the physics-step clock, after the world moved
//   UiEvents          100   UiEventModule      the current event system's pointer notices
//   Frame             100   AnimationModule    every enabled animator in creation order: states, events, bones
//   LateFrame         100   CameraRigModule    brains on the late-frame clock
//   Render            100   GlRenderer         draws the frame, saves a requested screenshot, swaps
//   EndOfFrame
//   (no stage)              AudioModule        the sound back end
//   (no stage)              SdkModule          the publisher SDK of the run
//   (no stage)              HapticsModule      the haptics back end (a recording one unless the app sets another)
#include <functional>
#include <string_view>
#include <vector>

namespace eng {

class Engine;

/// Points of the frame where modules run (ENGINE.md's frame loop): PlatformEvents in step 2 before the focus
/// and pause notices, Physics inside each fixed step after its hooks, routines and tweens, UiEvents in step 6,
/// Frame after the per-frame tweens, LateFrame after the late tweens, Render, and EndOfFrame after the
/// end-of-frame routines and before deferred destroys.
enum class EngineStage { PlatformEvents, Physics, UiEvents, Frame, LateFrame, Render, EndOfFrame };

std::string_view StageName(EngineStage stage);

/// The orders of the modules above, in one place.
namespace module_order {
inline constexpr int kWindowEvents = 100;
inline constexpr int kInputSnapshot = 200;
inline constexpr int kPhysicsWorld = 100;
inline constexpr int kCameraRigPhysics = 200;
inline constexpr int kUiEvents = 100;
inline constexpr int kAnimators = 100;
inline constexpr int kCameraRigLate = 100;
inline constexpr int kRenderer = 100;
}  // namespace module_order

/// One point of the frame a module runs at.
struct StageEntry {
  EngineStage stage;
  int order = 0;
  /// Runs on the main thread; lives as long as the module.
  std::function<void()> run;
};

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  /// Names the module in the stage plan and in errors.
  virtual std::string_view ModuleName() const = 0;
  /// Where the module runs; asked once, when the module is added (GetEngine() is set by then).
  virtual std::vector<StageEntry> StageEntries() { return {}; }

  /// The engine that owns the module; null for one used on its own (a window in a tool).
  Engine* GetEngine() const { return engine_; }

 private:
  friend class Engine;
  Engine* engine_ = nullptr;
};

/// One line of Engine::StagePlan.
struct StagePlanEntry {
  EngineStage stage;
  int order = 0;
  std::string_view module;
};

}  // namespace eng
