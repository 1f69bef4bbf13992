// The road drawn offscreen on the shipped main scene: the lobby under each location's sky, the settings
// pop-up, a countdown tick and both result screens, each checked by the colours of a few pixels.
// ROAD_SCREENSHOTS=/some/folder keeps the PNGs for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/render/gl/png_file.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/scroll_view.h"
#include "game/flow/camera/first_person_camera.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/screens/lose.h"
#include "game/flow/screens/success.h"
#include "game/flow/settings/settings.h"
#include "game/flow/world_map/world_map_control.h"
#include "game/flow/world_map/world_map_manager.h"
#include "game/flow/world_map/world_map_settings.h"
#include "game/levels/location_settings.h"
#include "tests/apps/game_run.h"
#include "tests/apps/offscreen_window.h"
#include "tests/pixel_checks.h"
#include "tools/race_driver/race_driver.h"

namespace {

using eng::Color;
using pixel_checks::Near;
using pixel_checks::PixelAt;
using pixel_checks::Rgb;

constexpr int kWidth = 360;
constexpr int kHeight = 640;

/// A point given in the canvas's 1080 x 1920 reference units from the screen's centre (the main canvas
/// matches width), as a pixel from the top-left corner.
struct Px {
  int x, y;
};
Px FromCentre(float x, float y) {
  const float scale = static_cast<float>(kWidth) / 1080;
  return {static_cast<int>(static_cast<float>(kWidth) / 2 + x * scale),
          static_cast<int>(static_cast<float>(kHeight) / 2 - y * scale)};
}

/// How many pixels of the box (reference units, centred on a point from the screen's centre) are near `c`.
int CountNear(const eng::RgbaImage& shot, float x, float y, float width, float height, Color c, int tolerance = 12) {
  const Px lo = FromCentre(x - width / 2, y + height / 2), hi = FromCentre(x + width / 2, y - height / 2);
  int n = 0;
  for (int py = lo.y; py < hi.y; ++py)
    for (int px = lo.x; px < hi.x; ++px)
      if (Near(PixelAt(shot, px, py), c, tolerance)) ++n;
  return n;
}

class RoadScreenshot : public ::testing::Test {
 protected:
  void Start(const eng::MemoryKeyValueStore* saved = nullptr) {
    eng::Screen::SetSize(kWidth, kHeight);
    try {
      run = std::make_unique<road_test::GameRun>(saved, road_test::ReadyAtOnce(), [this](eng::Engine& engine) {
        const screenshot_test::OffscreenWindow made = screenshot_test::AddOffscreenWindow(engine, kWidth, kHeight);
        window = made.window;
        renderer = made.renderer;
      });
    } catch (const std::exception& e) {
      FAIL() << "no game on an offscreen OpenGL 3.3 core context (also required in CI): " << e.what();
    }
    eng::Screen::SetSize(kWidth, kHeight);
    ui = std::make_unique<eng::UiDriver>(run->host);
    run->host.AdvanceSeconds(1);  // the lobby has faded in and the sky has its location's colour
  }

  eng::RgbaImage Shot(const std::string& name) {
    renderer->Render(window->DrawableWidth(), window->DrawableHeight());
    EXPECT_EQ(renderer->LastFrameStats().glErrors, 0) << name;
    eng::RgbaImage shot = renderer->ReadPixels();
    EXPECT_EQ(shot.width, kWidth);
    EXPECT_EQ(shot.height, kHeight);
    if (const char* folder = std::getenv("ROAD_SCREENSHOTS")) eng::WritePng(std::string(folder) + "/" + name + ".png", shot);
    return shot;
  }

  /// The sky: low on the left edge, where neither the map nor a widget stands.
  static Rgb Sky(const eng::RgbaImage& shot) { return PixelAt(shot, 8, kHeight - 30); }

  std::unique_ptr<road_test::GameRun> run;
  std::unique_ptr<eng::UiDriver> ui;
  eng::SdlWindow* window = nullptr;
  eng::GlRenderer* renderer = nullptr;
};

TEST_F(RoadScreenshot, TheLobbyTakesEachLocationsSkyAndFog) {
  Start();
  ASSERT_TRUE(run && renderer);
  const auto& locations = Zarvik::Game::LocationSettings::LoadFirst()->locations;
  const Zarvik::Game::WorldFogSettings &near = locations[0].worldMapFogSettings, &far = locations[1].worldMapFogSettings;
  const eng::RgbaImage first = Shot("lobby_location_1");
  EXPECT_TRUE(Near(Sky(first), near.color, 4)) << "the first location's sky";

  auto* control = run->host.GetEngine().FindObjectOfType<Zarvik::Lobby::WorldMapControl>(true);
  for (int step = 1; step <= 20; ++step) {  // scrolled up the map, a little each frame, into the next location
    control->scroll->SetNormalizedPosition(static_cast<float>(step) / 20);
    run->host.Step();
  }
  run->host.AdvanceSeconds(Zarvik::Lobby::WorldMapManager::GetInstance()->settings->cameraColorChangeDuration + 0.5f);
  const eng::RgbaImage second = Shot("lobby_location_2");
  EXPECT_TRUE(Near(Sky(second), far.color, 4)) << "the second location's sky";
  EXPECT_FALSE(Near(Sky(first), far.color, 20)) << "the two skies differ";
  // The fog plane across the map takes each location's fog tint: ahead of the first tiles it is blue-grey,
  // seen from the second location it is warm.
  const Rgb fog1 = PixelAt(first, 40, 50), fog2 = PixelAt(second, 40, 400);
  EXPECT_GT(fog1.b - fog1.r, 20) << "the first fog is blue";
  EXPECT_GT(fog2.r - fog2.b, 20) << "the second fog is warm";
}

TEST_F(RoadScreenshot, TheFirstPersonOverlayDarkensTheViewBehindItsLayer) {
  Start();
  ASSERT_TRUE(run && renderer);
  const Color sky = Zarvik::Game::LocationSettings::LoadFirst()->locations[0].worldMapFogSettings.color;
  Zarvik::Global::GlobalEvents::RequestFirstPersonCameraActivation.Call();
  run->host.AdvanceSeconds(0.5f);
  const eng::RgbaImage on = Shot("first_person_on");
  auto* overlay = run->host.GetEngine().FindObjectOfType<Zarvik::Global::FirstPersonCamera>(true);
  ASSERT_NE(overlay, nullptr);
  const float a = overlay->fade;
  EXPECT_TRUE(Near(Sky(on), {sky.r * (1 - a), sky.g * (1 - a), sky.b * (1 - a), 1}, 4)) << "the backdrop at its alpha";
  EXPECT_GT(CountNear(on, 0, -760, 390, 140, {0.3f, 0.85f, 0.35f, 1}, 40), 1000) << "the lobby's UI stays on top";

  Zarvik::Global::GlobalEvents::RequestFirstPersonCameraDeactivation.Call();
  run->host.AdvanceSeconds(0.5f);
  EXPECT_TRUE(Near(Sky(Shot("first_person_off")), sky, 4)) << "switched off, the view is clear again";
}

TEST_F(RoadScreenshot, TheSettingsPopUpShowsItsTwoSwitchesOn) {
  eng::MemoryKeyValueStore saved;
  saved.SetInt("level", 1);  // from the second level on the lobby shows its buttons
  Start(&saved);
  ASSERT_TRUE(run && renderer);
  ui->Click("Canvas/StartLobby/ControlButtons/Settings");
  run->host.AdvanceSeconds(1);
  const eng::RgbaImage shot = Shot("settings_popup");
  const Color holder{0.93f, 0.94f, 0.97f, 1};
  const Color trackOn{98.0f / 255, 214.0f / 255, 65.0f / 255, 1};
  EXPECT_TRUE(Near(PixelAt(shot, FromCentre(-300, -300).x, FromCentre(-300, -300).y), holder)) << "the pop-up's card";
  for (const float y : {120.0f, -20.0f}) {  // sound, then haptics: both on for a new player
    EXPECT_GT(CountNear(shot, 170 - 50, y, 30, 30, trackOn), 30) << "the track is green at " << y;
  }
}

TEST_F(RoadScreenshot, ACountdownTickShowsItsNumber) {
  Start();
  ASSERT_TRUE(run && renderer);
  const Color yellow{1, 0.84f, 0.16f, 1};
  ASSERT_TRUE(run->driver->Play());
  run->host.StepUntil([&] { return run->watch.Count(Kestrin::Events::CountdownTik) > 0; }, 2000, "the first tick");
  run->host.Step(3);
  const eng::RgbaImage shot = Shot("countdown_tick");
  EXPECT_GT(CountNear(shot, 0, 420, 700, 300, yellow), 150) << "the yellow 3 over the level";
}

TEST_F(RoadScreenshot, TheResultScreensShowTheirCardsAndButtons) {
  Start();
  ASSERT_TRUE(run && renderer);
  const Color card{0.13f, 0.14f, 0.22f, 1};
  run->PlayToTheStart();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(run->driver->FinishNextBot());
  run->host.AdvanceSeconds(3);  // the card has scaled in and retry has faded in after its delay
  const eng::RgbaImage lost = Shot("lose");
  EXPECT_TRUE(Near(PixelAt(lost, FromCentre(-420, 420).x, FromCentre(-420, 420).y), card)) << "the lose card";
  EXPECT_GT(CountNear(lost, 0, 0, 390, 120, {1, 0.6f, 0.1f, 1}), 1000) << "the orange skip";
  EXPECT_GT(CountNear(lost, 0, -240, 390, 120, {0.25f, 0.5f, 1, 1}), 1000) << "the blue retry";

  ui->Click("Canvas/Lose/Holder/Retry");
  run->host.StepUntil([&] { return run->InLobby(); }, 600, "the lobby after retry");
  run->host.AdvanceSeconds(1);
  run->PlayToTheStart();
  ASSERT_TRUE(run->driver->FinishPlayer());
  run->host.AdvanceSeconds(3);
  const eng::RgbaImage won = Shot("success");
  EXPECT_TRUE(Near(PixelAt(won, FromCentre(-420, 460).x, FromCentre(-420, 460).y), card)) << "the success card";
  EXPECT_GT(CountNear(won, 0, 640, 860, 160, {1, 0.84f, 0.16f, 1}), 150) << "WINNER! in yellow";
  EXPECT_GT(CountNear(won, 0, -480, 390, 120, {0.3f, 0.8f, 0.35f, 1}), 1000) << "the green Continue";
}

}  // namespace
