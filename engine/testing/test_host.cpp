#include "engine/testing/test_host.h"

#include <stdexcept>

#include "engine/assets/type_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/camera_rig/camera_rig_types.h"
#include "engine/core/static_reset.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_types.h"

namespace eng {

void TestHost::ResetStatics() {
  StaticResets::RunAll();
  Layers::ResetToDefaults();
}

TestHost::TestHost() : TestHost(Options{}) {}

TestHost::TestHost(Options options) {
  ResetStatics();
  // Content names the render, UI, physics, camera-rig and audio types the engine defines.
  RegisterRenderTypes();
  RegisterUiTypes();
  RegisterPhysicsTypes();
  RegisterCameraRigTypes();
  ENG_REGISTER_COMPONENT(AudioSource);
  Clock::SetCurrent(&clock_);
  log_ = std::make_unique<LogCapture>();
  store_ = std::make_shared<MemoryKeyValueStore>();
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
  if (done()) return maxFrames;
  throw std::runtime_error("gave up after " + std::to_string(maxFrames) + " frames waiting for: " + what);
}

}  // namespace eng
