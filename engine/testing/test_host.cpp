/*
 * Brings up one engine for a test and takes it down again, resetting the statics at both ends. The
 * constructor puts the clock, log capture and store in place before it makes the engine, and the
 * other methods run that engine by frame count, by time or until a condition holds.
 */
#include "engine/testing/test_host.h"

#include <stdexcept>

#include "engine/core/static_reset.h"
#include "engine/physics/physics.h"

namespace eng {

void TestHost::ResetStatics() {
  StaticResets::RunAll();
  Layers::ResetToDefaults();
}

TestHost::TestHost() : TestHost(Options{}) {}

TestHost::TestHost(Options options) {
  ResetStatics();
  // The engine's core, render, UI and audio types register themselves on the registry's first use; physics
  // is a library of its own.
  RegisterPhysicsTypes();
  Clock::SetCurrent(&clock_);
  log_ = std::make_unique<LogCapture>();
  store_ = options.store ? options.store : std::make_shared<MemoryKeyValueStore>();
  EngineConfig config;
  config.contentRoot = options.contentRoot;
  config.buildScenes = options.buildScenes;
  config.seed = options.seed;
  config.fixedDeltaTime = options.fixedDeltaTime;
  config.backgroundLoadFrames = options.backgroundLoadFrames;
  config.store = store_;
  engine_ = std::make_unique<Engine>(config);
  if (options.start) engine_->Start();
}

TestHost::~TestHost() {
  // The engine goes first, while the clock and log capture are still in place. The clock is
  // detached because clock_ dies with this object.
  engine_.reset();
  ResetStatics();
  log_.reset();
  Clock::SetCurrent(nullptr);
}

void TestHost::Step(int frames, float delta) {
  for (int i = 0; i < frames; ++i) engine_->Step(delta);
}

void TestHost::AdvanceSeconds(float seconds, float delta) {
  double passed = 0;
  // The 1e-9 slack keeps rounding in the sum from adding a frame. Time rounds up to whole frames,
  // so 0.02 seconds at 1/64 takes two steps; delta must be above 0 for the loop to end.
  while (passed + 1e-9 < seconds) {
    engine_->Step(delta);
    passed += delta;
  }
}

int TestHost::StepUntil(const std::function<bool()>& done, int maxFrames, const std::string& what, float delta) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return i;
    engine_->Step(delta);
  }
  // One last test, so a condition met by the final frame still counts.
  if (done()) return maxFrames;
  throw std::runtime_error("gave up after " + std::to_string(maxFrames) + " frames waiting for: " + what);
}

}  // namespace eng
