// The lobby drawn offscreen: the world map's tiles in their modes' colours below a camera looking up the map,
// and the lobby screen's Play over them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "tests/apps/offscreen_window.h"
#include "tests/game/flow/lobby_world.h"
#include "tests/pixel_checks.h"

namespace {

using eng::Color;
using pixel_checks::Near;
using pixel_checks::PixelAt;

constexpr int kWidth = 360;
constexpr int kHeight = 640;
const Color kClear{0.1f, 0.1f, 0.15f, 1};
const Color kPlay{0.2f, 0.8f, 0.3f, 1};

TEST(LobbyScreenshot, TheNumberedTilesShowInTheirModesColoursUnderPlay) {
  // Level 1 Default (blue), level 2 Arena (pink), then Default again; the end tile shows RandomInfo's grey.
  lobby_test::LobbyWorld world(lobby_test::MapSpec().Step(3).Levels({{}, flow_test::LevelSpec("LevelArena")}));
  eng::Engine& engine = world.flow.host.GetEngine();
  eng::SdlWindow* window = nullptr;
  eng::GlRenderer* renderer = nullptr;
  try {
    eng::GlRendererOptions lit;
    lit.lightDirection = {0, -1, 0};  // straight down: the tiles' tops get full light
    lit.lightColor = Color::White();
    const screenshot_test::OffscreenWindow made = screenshot_test::AddOffscreenWindow(engine, kWidth, kHeight, lit);
    window = made.window;
    renderer = made.renderer;
  } catch (const std::exception& e) {
    FAIL() << "no OpenGL 3.3 core context could be made offscreen (also required in CI): " << e.what();
  }
  eng::RenderSettings::SetAmbientLight({0, 0, 0, 1});
  eng::Screen::SetSize(kWidth, kHeight);

  world.defaultMaterial->SetColor({0.2f, 0.45f, 1, 1});
  world.randomMaterial->SetColor({0.6f, 0.6f, 0.6f, 1});
  eng::Material* arena = world.flow.resources.AddForTests("Materials/Arena", std::make_unique<eng::Material>());
  arena->SetColor({1, 0.3f, 0.6f, 1});
  world.flow.modes->gameModes.emplace_back();
  world.flow.modes->gameModes.back().gameModeType = flow_test::GameModeType::GameArena;
  world.flow.modes->gameModes.back().tileLobbySharedMaterial = arena;
  for (auto* tile : world.tiles) {
    tile->viewRenderer->GetGameObject()->AddComponent<eng::MeshFilter>()->SetSharedMesh(eng::ProceduralMesh::HexagonalPrism(1.2f, 0.3f));
    for (const char* marker : {"Selected", "Completed", "Locked", "LastMark", "Ads"})
      world.Marker(tile, marker)->SetActive(false);  // empty markers; only their switching is game logic
  }
  auto* cameraObject = eng::CreateGameObject("Camera");
  cameraObject->GetTransform()->SetPosition({0.5f, 9, -4});
  cameraObject->GetTransform()->SetRotation(eng::Quaternion::Euler(55, 0, 0));
  auto* camera = cameraObject->AddComponent<eng::Camera>();
  camera->SetClearFlags(eng::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(kClear);

  // The lobby screen's look: Play at the bottom, every other graphic out of the way.
  auto* playRect = eng::GetRectTransform(world.play->GetGameObject());
  playRect->SetSizeDelta({420, 170});
  playRect->SetAnchoredPosition({0, -700});
  world.play->GetComponent<eng::Image>()->color = kPlay;
  world.play->target->GetComponent<eng::Image>()->color = kPlay;
  world.lobby->levelInfoImg->GetGameObject()->SetActive(false);  // no badge sprite here
  world.control->GetComponent<eng::Image>()->color = {0, 0, 0, 0};

  world.Start();
  world.flow.host.AdvanceSeconds(1);  // the screen has faded in and the map has its first frames
  ASSERT_TRUE(world.lobby->IsShown());
  world.canvasRoot->GetComponent<eng::Canvas>()->UpdateScaling();

  renderer->Render(window->DrawableWidth(), window->DrawableHeight());
  EXPECT_EQ(renderer->LastFrameStats().glErrors, 0);
  const eng::RgbaImage shot = renderer->ReadPixels();
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);

  auto tileColour = [&](int index) {
    const eng::Vector3 p = camera->WorldToScreenPoint(world.tiles[static_cast<std::size_t>(index)]->GetTransform()->GetPosition() +
                                                      eng::Vector3{0, 0.3f, 0});
    return PixelAt(shot, static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
  };
  const pixel_checks::Rgb first = tileColour(0), second = tileColour(1), third = tileColour(2);
  EXPECT_GT(first.b, first.r + 60) << "level 1 plays Default: blue";
  EXPECT_GT(second.r, second.b + 40) << "level 2 plays Arena: pink";
  EXPECT_GT(second.r, second.g + 60);
  EXPECT_GT(third.b, third.r + 60) << "level 3 plays Default again";
  EXPECT_TRUE(Near(PixelAt(shot, 4, 4), kClear)) << "the sky above the map";
  EXPECT_TRUE(Near(PixelAt(shot, kWidth / 2, kHeight / 2 + 233), kPlay)) << "Play at the bottom of the lobby";
}

}  // namespace
