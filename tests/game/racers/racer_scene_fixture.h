#pragma once
// The offscreen scene the racer screenshot tests draw the shipped content in (SDL's offscreen driver over
// Mesa's EGL, as CI runs it): a 320x240 picture, the main camera 4.5 behind the start looking along +z, and a
// grey ground slab under the start; and the racer's blue as those pictures show it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/game_types.h"
#include "tests/engine/render_gl/gl_screenshot_fixture.h"
#include "tests/pixel_checks.h"

namespace racer_scene {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 240;

inline bool RacerBlue(const pixel_checks::Rgb& c) { return c.b > c.g + 38 && c.g > 76 && c.r < c.g; }

class RacerScene : public gl_screenshot::GlScreenshot {
 protected:
  // How high the camera looks from: each test frames the part of the figure it checks.
  explicit RacerScene(float cameraHeight) : cameraHeight_(cameraHeight) {}

  void SetUp() override {
    width_ = kWidth;
    height_ = kHeight;
    eng::Screen::SetSize(kWidth, kHeight);
    GlScreenshot::SetUp();
    Zarvik::RegisterGameTypes();
    const std::string content = std::string(GAME_SOURCE_DIR) + "/content";
    eng::ApplyProject(host_.GetEngine(), eng::LoadProject(content));
    resources = std::make_unique<eng::Resources>(content);
    host_.GetEngine().Start();
    MakeCamera({0, cameraHeight_, -4.5f})->GetGameObject()->SetTag("MainCamera");
    eng::GameObject* floor = MakeBox({0, -0.25f, 2}, {0.55f, 0.55f, 0.55f, 1}, {8, 0.5f, 8});
    floor->SetLayer(eng::Layers::NameToLayer("Ground"));
    floor->AddComponent<eng::BoxCollider>()->SetSize({8, 0.5f, 8});
  }

  std::unique_ptr<eng::Resources> resources;

 private:
  float cameraHeight_;
};

}  // namespace racer_scene
