// The order of the engine's modules within each stage, with every module the engine has (the window and the
// renderer offscreen). Added in an order unlike the frame's, to show that only their stated orders count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/animation/animation_module.h"
#include "engine/audio/audio_backend.h"
#include "engine/camera_rig/camera_rig_module.h"
#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/sdk/publisher_sdk.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/testing/test_host.h"
#include "engine/ui/ui_event_module.h"

namespace {

TEST(EngineModuleOrder, EachStageRunsItsModulesInTheStatedOrder) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  eng::TestHost host;
  eng::Engine& engine = host.GetEngine();
  engine.AddModule<eng::InputModule>();
  engine.AddModule<eng::CameraRigModule>();
  engine.AddModule<eng::SdkModule>();
  engine.AddModule<eng::UiEventModule>();
  engine.AddModule<eng::PhysicsModule>();
  eng::SdlWindow::Options options;
  options.offscreen = true;
  options.width = 64;
  options.height = 64;
  engine.AddModule<eng::SdlWindow>(options);
  engine.AddModule<eng::GlRenderer>(&eng::SdlWindow::GetProcAddress);  // needs the window's GL context
  engine.AddModule<eng::AudioModule>();
  engine.AddModule<eng::AnimationModule>();

  std::vector<std::string> plan;
  for (const auto& e : engine.StagePlan())
    plan.push_back(std::string(eng::StageName(e.stage)) + ": " + std::string(e.module));
  EXPECT_EQ(plan, (std::vector<std::string>{
                      "PlatformEvents: SdlWindow",  // the window's events first, so they reach this frame's input
                      "PlatformEvents: InputModule",
                      "Physics: PhysicsModule",
                      "Physics: CameraRigModule",  // after the world, so it sees where bodies moved
                      "UiEvents: UiEventModule",
                      "Frame: AnimationModule",
                      "LateFrame: CameraRigModule",
                      "Render: GlRenderer",
                  }));
  host.Step(2);
  EXPECT_EQ(engine.FindModule<eng::GlRenderer>()->LastFrameStats().glErrors, 0);
}

}  // namespace
