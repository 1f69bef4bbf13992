// The road drawn offscreen on the shipped main scene: the lobby under each location's sky, the settings
// pop-up, a countdown tick, the countdown with its bots shown, both result screens, the bonus choice's cards, levels in two locations and a
// fuel-race hint, each checked by the colours of a few pixels.
// ROAD_SCREENSHOTS=/some/folder keeps the PNGs for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/render/gl/png_file.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/scroll_view.h"
#include "game/flow/camera/first_person_camera.h"
#include "game/flow/camera/main_camera.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/screens/lose.h"
#include "game/flow/screens/success.h"
#include "game/flow/settings/settings.h"
#include "game/flow/world_map/world_map_control.h"
#include "game/flow/world_map/world_map_manager.h"
#include "game/flow/world_map/world_map_settings.h"
#include "game/flow/tutorials/trellon_show_fuel_tutorial_screen.h"
#include "game/levels/location_settings.h"
#include "game/levels/locations/location_manager.h"
#include "game/racers/bots/bot_manager.h"
#include "game/racers/character.h"
#include "game/racers/jetpack/character_jetpack.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/ui/rich_text.h"
#include "tests/apps/game_run.h"
#include "tests/apps/offscreen_game_run.h"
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
    try {
      screenshot_test::OffscreenGameRun made = screenshot_test::StartOffscreenGameRun(saved, kWidth, kHeight);
      run = std::move(made.run);
      window = made.drawn.window;
      renderer = made.drawn.renderer;
    } catch (const std::exception& e) {
      FAIL() << "no game on an offscreen OpenGL 3.3 core context (also required in CI): " << e.what();
    }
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

TEST_F(RoadScreenshot, TheCountdownShowsTheBotsAtTheirStartPoses) {
  Start();
  ASSERT_TRUE(run && renderer);
  ASSERT_TRUE(run->driver->Play());
  run->host.StepUntil([&] { return run->watch.Count(Kestrin::Events::CountdownStart) > 0; }, 2000, "the countdown");
  auto managers = run->host.GetEngine().FindObjectsOfType<Zarvik::Game::BotManager>(true);
  ASSERT_EQ(managers.size(), 3u);
  auto shown = [&managers] {
    for (auto* m : managers)
      if (!m->GetCharacter()->GetGameObject()->IsActiveInHierarchy()) return false;
    return true;
  };
  ASSERT_FALSE(shown()) << "the bots are shown during the countdown's search, not at its start";
  run->host.StepUntil(shown, 2000, "the three bots shown");
  run->host.Step(30);  // their shown particles are over
  const eng::RgbaImage bots = Shot("countdown_bots");
  const auto* rig = run->host.GetEngine().FindObjectOfType<Zarvik::Global::MainCamera>();
  const eng::Camera* camera = rig ? rig->cameraRef.Get() : nullptr;
  ASSERT_NE(camera, nullptr);
  // Each bot in view is drawn where it stands: the same frame drawn without it differs around its body.
  int inView = 0;
  for (auto* m : managers) {
    eng::GameObject* body = m->GetCharacter()->GetGameObject();
    const eng::Vector3 at = camera->WorldToViewportPoint(body->GetTransform()->GetPosition() + eng::Vector3{0, 0.8f, 0});
    if (at.z <= 0 || at.x < 0.02f || at.x > 0.98f || at.y < 0.02f || at.y > 0.98f) continue;
    ++inView;
    body->SetActive(false);
    const eng::RgbaImage without = Shot("countdown_without_bot_" + std::to_string(m->botIndex));
    body->SetActive(true);
    const int cx = static_cast<int>(at.x * kWidth), cy = static_cast<int>((1 - at.y) * kHeight);
    int changed = 0;
    for (int y = cy - 6; y <= cy + 6; ++y)
      for (int x = cx - 6; x <= cx + 6; ++x) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        const Rgb a = PixelAt(bots, x, y), b = PixelAt(without, x, y);
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 18) ++changed;
      }
    EXPECT_GT(changed, 20) << "bot " << m->botIndex << " drawn around " << cx << ", " << cy;
  }
  EXPECT_EQ(inView, 3) << "the bots stand in the countdown's view";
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

// --- Bonus choice, locations in the levels, a fuel-race hint ---

/// The sky's colour at row `y` of the picture: its gradient runs from the bottom edge (0) to the top (1).
Color SkyAt(const eng::Gradient& gradient, int y) {
  return gradient.Evaluate(1 - (static_cast<float>(y) + 0.5f) / kHeight);
}

/// The mean colour of the box (reference units, centred on a point from the screen's centre).
Color MeanOf(const eng::RgbaImage& shot, float x, float y, float width, float height) {
  const Px lo = FromCentre(x - width / 2, y + height / 2), hi = FromCentre(x + width / 2, y - height / 2);
  float r = 0, g = 0, b = 0;
  int n = 0;
  for (int py = lo.y; py < hi.y; ++py)
    for (int px = lo.x; px < hi.x; ++px, ++n) {
      const Rgb p = PixelAt(shot, px, py);
      r += static_cast<float>(p.r) / 255;
      g += static_cast<float>(p.g) / 255;
      b += static_cast<float>(p.b) / 255;
    }
  return n ? Color{r / n, g / n, b / n, 1} : Color{0, 0, 0, 1};
}

/// The summed channel distance of two colours.
float Difference(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST_F(RoadScreenshot, TheChoiceScreenShowsThreeCardsWithPicturesAndDimsTheOneTooDear) {
  eng::MemoryKeyValueStore saved;
  saved.SetInt("level", 10);  // the choice entry of the list: tip-toe 50, falling floors 75, arena 100
  saved.SetInt("coins", 80);
  Start(&saved);
  ASSERT_TRUE(run && renderer);
  ASSERT_TRUE(run->driver->Play());
  auto* manager = run->Manager();
  run->host.StepUntil([&] { return manager->GetCurrentState() == manager->GetGameChoiceBonusState(); }, 600,
                      "the bonus choice");
  run->host.AdvanceSeconds(3);  // the cards are in and the close button has faded in
  const eng::RgbaImage shot = Shot("choice_cards");
  const Color card{0.2f, 0.22f, 0.34f, 1}, affordable{0.3f, 0.8f, 0.35f, 1}, tooDear{0.45f, 0.45f, 0.5f, 1};
  EXPECT_GT(CountNear(shot, 0, 420, 900, 100, {1, 0.84f, 0.16f, 1}, 40), 300) << "the yellow title";
  Color pictures[3];
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const float x = -330.0f + 330.0f * static_cast<float>(i);
    // The card, below its rules; its mode's badge at the top; the price button's face left of the price.
    EXPECT_GT(CountNear(shot, x, -130, 260, 40, card, 6), 500) << "the card";
    pictures[i] = MeanOf(shot, x, 140, 200, 200);
    EXPECT_GT(Difference(pictures[i], card), 0.3f) << "a picture on the card";
    EXPECT_GT(Difference(pictures[i], Color::White()), 0.3f) << "the mode's picture, not an empty image";
    EXPECT_GT(CountNear(shot, x - 90, -220, 30, 60, i < 2 ? affordable : tooDear, 6), 150)
        << (i < 2 ? "80 coins pay for it: green" : "80 coins do not pay 100: greyed");
  }
  EXPECT_GT(Difference(pictures[0], pictures[1]), 0.15f) << "each mode its own picture";
  EXPECT_GT(Difference(pictures[1], pictures[2]), 0.15f) << "each mode its own picture";
  EXPECT_GT(CountNear(shot, -130, -420, 40, 60, {0.6f, 0.6f, 0.66f, 1}, 6), 150) << "the faded-in close button";
}

TEST_F(RoadScreenshot, LevelsInTwoLocationsShowTheirOwnSkyFogAndScenery) {
  // The list's first level in the first location, the first fuel race in the second.
  const struct {
    int level, location;
  } cases[] = {{0, 0}, {8, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    eng::MemoryKeyValueStore saved;
    saved.SetInt("level", c.level);
    saved.SetInt("tut.show.finish", 1);  // no fly-over: the race starts at once
    Start(&saved);
    ASSERT_TRUE(run && renderer);
    run->PlayToTheStart();
    const auto& locations = Zarvik::Game::LocationSettings::LoadFirst()->locations;
    ASSERT_GE(locations.size(), 2u);
    const Zarvik::Game::LocationInfo& here = locations[static_cast<std::size_t>(c.location)];
    ASSERT_EQ(Zarvik::Game::LocationManager::GetInstance()->GetCurrentLocationHash(), here.hash);
    const eng::RgbaImage shot = Shot("level_in_location_" + std::to_string(c.location + 1));
    // The sky is the location's gradient, top and bottom, where no course stands.
    for (const int y : {60, 600}) EXPECT_TRUE(Near(PixelAt(shot, 8, y), SkyAt(here.backgroundSettings.gradient, y), 4)) << y;
    const Color fog = eng::RenderSettings::GetFogColor();
    EXPECT_TRUE(eng::RenderSettings::IsFogEnabled());
    EXPECT_NEAR(std::abs(fog.r - here.fogSettings.color.r) + std::abs(fog.g - here.fogSettings.color.g) +
                    std::abs(fog.b - here.fogSettings.color.b),
                0, 1e-4)
        << "the location's fog";
    // The location's scenery at the right edge, a hill or a dune seen through that fog.
    const Rgb scenery = PixelAt(shot, 352, 170);
    EXPECT_FALSE(Near(scenery, SkyAt(here.backgroundSettings.gradient, 170), 12)) << "scenery, not sky";
    if (c.location == 0)
      EXPECT_GT(scenery.g - scenery.r, 30) << "the meadow's green hill";
    else
      EXPECT_GT(scenery.r - scenery.b, 60) << "the desert's sand dune";
    run.reset();
  }
}

TEST_F(RoadScreenshot, AFuelRaceHintIsTypedOverTheDarkenedView) {
  eng::MemoryKeyValueStore saved;
  saved.SetInt("level", 8);  // the first fuel race: its fuel hint comes after "Go!"
  saved.SetInt("tut.show.finish", 1);
  Start(&saved);
  ASSERT_TRUE(run && renderer);
  auto* hint = run->host.GetEngine().FindObjectOfType<Quennet::Game::UI::TrellonShowFuelTutorialScreen>(true);
  ASSERT_NE(hint, nullptr);
  run->PlayToTheStart();
  eng::RichText* text = hint->infoText->GetTextComponent();
  run->host.StepUntil([&] { return text->GetText() == hint->infoTextContent; }, 2000, "the hint typed in full");
  run->host.Step(2);
  const eng::RgbaImage shot = Shot("fuel_hint");
  EXPECT_GT(CountNear(shot, 0, 420, 900, 260, Color::White(), 40), 400) << "the white hint";
  // The level's view behind it is darkened by the backdrop at its alpha.
  auto* overlay = run->host.GetEngine().FindObjectOfType<Zarvik::Global::FirstPersonCamera>(true);
  ASSERT_NE(overlay, nullptr);
  const float a = overlay->GetBackgroundAlpha();
  EXPECT_GT(a, 0.1f);
  const Color sky = SkyAt(Zarvik::Game::LocationManager::GetInstance()->GetCurrentLocationInfo()->backgroundSettings.gradient, 60);
  EXPECT_TRUE(Near(PixelAt(shot, 8, 60), {sky.r * (1 - a), sky.g * (1 - a), sky.b * (1 - a), 1}, 4)) << "the darkened sky";
}

// The first fuel race: a bot on its jetpack over the gap between two islands, drawn where it flies.
TEST_F(RoadScreenshot, ABotFliesOverAGapOnItsJetpack) {
  eng::MemoryKeyValueStore saved;
  saved.SetInt("level", 8);  // the first fuel race
  saved.SetInt("tut.show.finish", 1);  // no fly-over before the countdown
  Start(&saved);
  ASSERT_TRUE(run && renderer);
  run->PlayToTheStart();
  const auto* rig = run->host.GetEngine().FindObjectOfType<Zarvik::Global::MainCamera>();
  const eng::Camera* camera = rig ? rig->cameraRef.Get() : nullptr;
  ASSERT_NE(camera, nullptr);
  auto managers = run->host.GetEngine().FindObjectsOfType<Zarvik::Game::BotManager>(true);
  ASSERT_EQ(managers.size(), 3u);
  std::vector<int> flying(managers.size(), 0);
  for (std::size_t i = 0; i < managers.size(); ++i) {
    auto* jetpack = managers[i]->GetCharacter()->GetJetpack();
    jetpack->onStartUse.Add(std::function<void()>([&flying, i] { flying[i] = 1; }));
    jetpack->onStopUse.Add(std::function<void()>([&flying, i] { flying[i] = 0; }));
  }
  // A flying bot with nothing under it and in the camera's view.
  Zarvik::Game::BotManager* over = nullptr;
  eng::Vector3 seen{};
  run->host.StepUntil(
      [&] {
        for (std::size_t i = 0; i < managers.size(); ++i) {
          if (!flying[i]) continue;
          const eng::Vector3 at = managers[i]->GetCharacter()->GetTransform()->GetPosition();
          if (eng::Physics::Raycast(at + eng::Vector3{0, 0.5f, 0}, {0, -1, 0}, 30)) continue;
          seen = camera->WorldToViewportPoint(at + eng::Vector3{0, 0.8f, 0});
          if (seen.z <= 0 || seen.x < 0.05f || seen.x > 0.95f || seen.y < 0.05f || seen.y > 0.95f) continue;
          over = managers[i];
          return true;
        }
        return false;
      },
      64 * 90, "a bot flying over a gap in view");
  const eng::RgbaImage flight = Shot("fuel_race_bot_in_flight");
  eng::GameObject* body = over->GetCharacter()->GetGameObject();
  body->SetActive(false);
  const eng::RgbaImage without = Shot("fuel_race_without_the_flying_bot");
  body->SetActive(true);
  const int cx = static_cast<int>(seen.x * kWidth), cy = static_cast<int>((1 - seen.y) * kHeight);
  int changed = 0;
  for (int y = cy - 8; y <= cy + 8; ++y)
    for (int x = cx - 8; x <= cx + 8; ++x) {
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
      const Rgb a = PixelAt(flight, x, y), b = PixelAt(without, x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 18) ++changed;
    }
  EXPECT_GT(changed, 20) << "the flying bot drawn around " << cx << ", " << cy;
}

}  // namespace
