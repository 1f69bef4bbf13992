#pragma once
// The phone-sized offscreen picture the screens' screenshot tests draw the shipped content in: the game's
// types, its own font measuring the texts (as in the window) and the content folder's resources.
#include <memory>
#include <string>

#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/core/screen.h"
#include "engine/ui/freetype_text_metrics.h"
#include "game/game_types.h"
#include "tests/engine/render_gl/gl_screenshot_fixture.h"

namespace shipped_ui {

inline constexpr int kWidth = 360;
inline constexpr int kHeight = 640;

class ShippedUiScreenshot : public gl_screenshot::GlScreenshot {
 protected:
  /// `applyProject`: the project's layer names on the engine, for templates that name layers.
  explicit ShippedUiScreenshot(bool applyProject = false) : applyProject_(applyProject) {}

  void SetUp() override {
    width_ = kWidth;
    height_ = kHeight;
    eng::Screen::SetSize(kWidth, kHeight);
    GlScreenshot::SetUp();
    Zarvik::RegisterGameTypes();
    eng::TextMetrics::SetCurrent(eng::FreeTypeTextMetrics::OpenFirst(eng::FreeTypeTextMetrics::DefaultFontCandidates()));
    const std::string content = std::string(GAME_SOURCE_DIR) + "/content";
    if (applyProject_) eng::ApplyProject(host_.GetEngine(), eng::LoadProject(content));
    resources = std::make_unique<eng::Resources>(content);
  }
  void TearDown() override { eng::TextMetrics::SetCurrent(nullptr); }

  std::unique_ptr<eng::Resources> resources;

 private:
  bool applyProject_;
};

}  // namespace shipped_ui
