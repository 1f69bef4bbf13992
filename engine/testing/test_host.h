#pragma once
// A fresh engine for one test: statics reset, in-memory store, fake clock, seeded generator, log capture.
// It knows only the engine and the engine's own types; framework/testing/framework_host.h boots the framework
// on it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/key_value_store.h"
#include "engine/core/log.h"

namespace eng {

class TestHost {
 public:
  /// Deltas exact in binary keep "on frame N" checks free of float noise.
  static constexpr float kDefaultDelta = 1.0f / 64.0f;

  struct Options {
    std::string contentRoot;
    std::vector<std::string> buildScenes;
    std::uint64_t seed = 1;
    float fixedDeltaTime = 1.0f / 64.0f;
    int backgroundLoadFrames = 1;
    /// Call Engine::Start (boot hook, then build scene 0) in the constructor.
    bool start = true;
    /// The store the engine gets; a fresh in-memory one when none is given.
    std::shared_ptr<MemoryKeyValueStore> store;
  };

  TestHost();
  explicit TestHost(Options options);
  ~TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  Engine& GetEngine() { return *engine_; }
  LogCapture& Logs() { return *log_; }
  MemoryKeyValueStore& Store() { return *store_; }
  FakeClock& GetClock() { return clock_; }

  /// Steps `frames` frames of exactly `delta` seconds each.
  void Step(int frames = 1, float delta = kDefaultDelta);
  /// Steps whole frames of `delta` until at least `seconds` have passed in real time.
  void AdvanceSeconds(float seconds, float delta = kDefaultDelta);
  /// Steps until `done` holds; throws std::runtime_error naming `what` when `maxFrames` pass first.
  int StepUntil(const std::function<bool()>& done, int maxFrames, const std::string& what,
                float delta = kDefaultDelta);

  /// Resets every registered static and the engine-wide tables, as a new run would have them.
  static void ResetStatics();

 private:
  FakeClock clock_;
  std::shared_ptr<MemoryKeyValueStore> store_;
  std::unique_ptr<LogCapture> log_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace eng
