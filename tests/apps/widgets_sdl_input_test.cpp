// The window's own input path on the widget test screen: SDL mouse and finger events, queued the way the
// window system queues them, pumped by the window, turned into the input snapshot by SdlInput and routed
// by the event system's hit testing to the widgets.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/project.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/buttons/toggle_buttons.h"
#include "framework/input/input_manager.h"
#include "framework/testing/framework_host.h"
#include "tools/tools_types.h"

namespace {

using eng::Vector2;
using Kestrin::InputManager;

Kestrin::FrameworkHost::Options AsTheGameRuns() {
  Kestrin::FrameworkHost::Options o;
  o.contentRoot = std::string(GAME_SOURCE_DIR) + "/content";
  o.bootFramework = true;
  return o;
}

eng::SdlWindow* OpenOffscreenWindow(eng::Engine& engine) {
  // SDL reads the driver when the window opens; the game runs that other tests start must not inherit it.
  const char* before = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  eng::SdlWindow::Options options;
  options.offscreen = true;
  options.width = 720;
  options.height = 1280;
  // A module of the engine, as the game has it: pumped at the platform-events stage, before the snapshot.
  auto* window = &engine.AddModule<eng::SdlWindow>(options);
  if (before) {
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  return window;
}

class WidgetsSdlInputTest : public ::testing::Test {
 protected:
  WidgetsSdlInputTest() {
    Tools::RegisterToolsTypes();
    eng::Engine& engine = host.GetEngine();
    input = std::make_unique<eng::SdlInput>(*window, engine);
    const eng::ProjectSettings project = eng::LoadProject(AsTheGameRuns().contentRoot);
    eng::ApplyProject(engine, project);
    engine.Scenes().SetBuildScenes({"scenes/widgets.scene.json"});
    engine.Scenes().LoadScene(0);
    host.Step();
    ui = std::make_unique<eng::UiDriver>(host);  // for finding objects only: no scripted input is used
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  /// A screen point (pixels, bottom-left origin) as window coordinates (top-left origin).
  static int WindowX(Vector2 p) { return static_cast<int>(p.x); }
  static int WindowY(Vector2 p) { return static_cast<int>(1280 - p.y); }

  static void Mouse(Uint32 type, Vector2 p, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = WindowX(p);
      e.motion.y = WindowY(p);
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = WindowX(p);
      e.button.y = WindowY(p);
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  static void Finger(Uint32 type, SDL_FingerID id, Vector2 p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = p.x / 720.0f;
    e.tfinger.y = 1.0f - p.y / 1280.0f;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  std::string TextOf(const char* path) { return ui->Find(path)->GetComponent<eng::Text>()->GetText(); }
  Vector2 Marker() { return eng::GetRectTransform(ui->Find("Canvas/Arena/Marker"))->GetAnchoredPosition(); }

  Kestrin::FrameworkHost host{AsTheGameRuns()};
  eng::SdlWindow* window = OpenOffscreenWindow(host.GetEngine());
  std::unique_ptr<eng::SdlInput> input;
  std::unique_ptr<eng::UiDriver> ui;
};

TEST_F(WidgetsSdlInputTest, AMouseClickInTheWindowPressesTheButtonUnderIt) {
  const Vector2 button = ui->CenterOf("Canvas/ScaleButton");
  Mouse(SDL_MOUSEMOTION, button);
  Mouse(SDL_MOUSEBUTTONDOWN, button);
  host.Step();
  Mouse(SDL_MOUSEBUTTONUP, button);
  host.Step();
  EXPECT_EQ(TextOf("Canvas/PressedText"), "Pressed: ScaleButton");

  // A click that starts and ends between two frames still counts.
  const Vector2 toggle = ui->CenterOf("Canvas/Toggle");
  Mouse(SDL_MOUSEBUTTONDOWN, toggle);
  Mouse(SDL_MOUSEBUTTONUP, toggle);
  host.Step();
  EXPECT_TRUE(ui->Find("Canvas/Toggle")->GetComponent<Kestrin::UI::ColorToggleButton>()->IsOn());
  EXPECT_EQ(TextOf("Canvas/ToggleText"), "Toggle: on");
}

TEST_F(WidgetsSdlInputTest, AFingerTapPressesOnceAlthoughSdlAlsoSendsItAsAMouseClick) {
  const Vector2 toggle = ui->CenterOf("Canvas/Toggle");
  Finger(SDL_FINGERDOWN, 11, toggle);
  Mouse(SDL_MOUSEBUTTONDOWN, toggle, SDL_TOUCH_MOUSEID);
  host.Step();
  Finger(SDL_FINGERUP, 11, toggle);
  Mouse(SDL_MOUSEBUTTONUP, toggle, SDL_TOUCH_MOUSEID);
  host.Step();
  EXPECT_TRUE(ui->Find("Canvas/Toggle")->GetComponent<Kestrin::UI::ColorToggleButton>()->IsOn());
  EXPECT_EQ(TextOf("Canvas/ToggleText"), "Toggle: on");  // flipped once, not on and back off
}

TEST_F(WidgetsSdlInputTest, AFingerOnTheJoystickMovesTheMarkerAndLiftingItBringsItHome) {
  const Vector2 home = Marker();
  const Vector2 centre = ui->CenterOf("Canvas/Joystick");
  const Vector2 right{centre.x + 200, centre.y};  // twice the ring's 100 pixels
  Finger(SDL_FINGERDOWN, 3, centre);
  host.Step();
  Finger(SDL_FINGERMOTION, 3, right);
  host.Step();
  EXPECT_TRUE(InputManager::IsPointerDown());
  EXPECT_NEAR(InputManager::GetHorizontal(), 1, 1e-3f);
  EXPECT_NEAR(Marker().x, home.x + 330, 1e-2f);
  Finger(SDL_FINGERUP, 3, right);
  host.Step();
  EXPECT_FALSE(InputManager::IsPointerDown());
  EXPECT_NEAR(Marker().x, home.x, 1e-2f);

  // The mouse steers the same way.
  Mouse(SDL_MOUSEBUTTONDOWN, centre);
  host.Step();
  Mouse(SDL_MOUSEMOTION, {centre.x, centre.y + 50});
  host.Step();
  EXPECT_NEAR(InputManager::GetVertical(), 0.5f, 1e-2f);
  Mouse(SDL_MOUSEBUTTONUP, {centre.x, centre.y + 50});
  host.Step();
  EXPECT_EQ(InputManager::GetVertical(), 0);
}

TEST_F(WidgetsSdlInputTest, AQuickFlickOnTheJoystickMovesTheMarkerInTheFrameItArrives) {
  // Down and away before the next frame, as a real window delivers a fast flick.
  const Vector2 home = Marker();
  const Vector2 centre = ui->CenterOf("Canvas/Joystick");
  const Vector2 right{centre.x + 200, centre.y};
  Finger(SDL_FINGERDOWN, 5, centre);
  Finger(SDL_FINGERMOTION, 5, right);
  host.Step();
  EXPECT_NEAR(InputManager::GetHorizontal(), 1, 1e-3f);
  EXPECT_NEAR(Marker().x, home.x + 330, 1e-2f);
  Finger(SDL_FINGERUP, 5, right);
  host.Step();
  EXPECT_NEAR(Marker().x, home.x, 1e-2f);

  Mouse(SDL_MOUSEMOTION, centre);
  Mouse(SDL_MOUSEBUTTONDOWN, centre);
  Mouse(SDL_MOUSEMOTION, {centre.x, centre.y + 50});
  host.Step();
  EXPECT_NEAR(InputManager::GetVertical(), 0.5f, 1e-2f);
  Mouse(SDL_MOUSEBUTTONUP, {centre.x, centre.y + 50});
  host.Step();
  EXPECT_EQ(InputManager::GetVertical(), 0);
}

}  // namespace
