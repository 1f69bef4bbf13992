// The widget test screen as content ships it (content/scenes/widgets.scene.json), driven through the
// event system's hit testing with scripted pointers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/project.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "engine/testing/approx.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/buttons/base_button.h"
#include "framework/buttons/toggle_buttons.h"
#include "game/flow/settings/settings_toggles.h"
#include "framework/core/base.h"
#include "framework/input/input_manager.h"
#include "framework/joysticks/fixed_joystick.h"
#include "framework/testing/framework_host.h"
#include "tools/tools_types.h"

namespace {

using eng::Vector2;
using Kestrin::InputManager;

using eng::testing::Near;

// Loads the widget scene at the game's window size and plays a user on it, then reads the texts,
// colours and positions the widgets end up with. The driver's clicks and drags are checked
// straight away, while raw presses, moves and releases on its input source need a frame from the
// host before anything is checked. Looks that change over time also need the host's clock moved
// on. The same options feed the host and give the fixture its content root. The simulated SDK
// stands in for the publisher's, so the video test decides when it is ready and stocked.
Kestrin::FrameworkHost::Options AsTheGameRuns() {
  Kestrin::FrameworkHost::Options o;
  o.contentRoot = std::string(GAME_SOURCE_DIR) + "/content";
  o.bootFramework = true;  // the start-up services the game runs, the tween defaults among them
  return o;
}

class WidgetsSceneTest : public ::testing::Test {
 protected:
  WidgetsSceneTest() {
    eng::Screen::SetSize(720, 1280);  // the game's window
    eng::PublisherSdk::SetCurrent(&sdk);
    Tools::RegisterToolsTypes();
    eng::Engine& engine = host.GetEngine();
    const eng::ProjectSettings project = eng::LoadProject(AsTheGameRuns().contentRoot);
    eng::ApplyProject(engine, project);
    // Replaces the project's own build list, so index 0 now means the widget scene and not the
    // start scene.
    engine.Scenes().SetBuildScenes({"scenes/widgets.scene.json"});
    engine.Scenes().LoadScene(0);
    host.Step();  // first-frame hooks: the screen sets the switch's first look
  }

  // These checks sit here and not in the constructor because a fatal assertion cannot be used
  // there. A failure in SetUp also keeps the test body from running on a broken scene.
  void SetUp() override {
    ASSERT_EQ(host.Logs().Count(eng::LogType::Error), 0) << host.Logs().Entries().front().message;
    ASSERT_NE(host.GetEngine().FindByName("Canvas"), nullptr);
  }

  std::string TextOf(const char* path) { return ui.Find(path)->GetComponent<eng::Text>()->GetText(); }
  Vector2 Marker() { return eng::GetRectTransform(ui.Find("Canvas/Arena/Marker"))->GetAnchoredPosition(); }

  // The destructor body runs before the members are destroyed, so the global pointer lets go of
  // sdk while it still exists.
  ~WidgetsSceneTest() override { eng::PublisherSdk::SetCurrent(nullptr); }

  eng::Color ColorOf(const char* path) { return ui.Find(path)->GetComponent<eng::Image>()->color; }

  Kestrin::FrameworkHost host{AsTheGameRuns()};
  // Scripted: ready and stocked only when a test says so; a shown video rewards itself after a second.
  eng::SimulatedPublisherSdk sdk{[] {
    eng::SimulatedPublisherSdk::Options o;
    o.autoGrant = true;
    o.countdownSeconds = 1;
    return o;
  }()};
  eng::UiDriver ui{host};
};

TEST_F(WidgetsSceneTest, EachButtonClickNamesTheButtonAndAClickOnNothingChangesNothing) {
  EXPECT_EQ(TextOf("Canvas/PressedText"), "Pressed: none");
  for (const char* name : {"ColorButton", "ScaleButton", "PressButton"}) {
    SCOPED_TRACE(name);
    ui.Click(std::string("Canvas/") + name);
    EXPECT_EQ(TextOf("Canvas/PressedText"), std::string("Pressed: ") + name);
  }
  // PressButton was the last real click, so its name must survive both of these.
  ui.Click("Canvas/Title");  // a text that takes no hits
  ui.Click("Canvas/Arena");  // a panel that takes none either
  EXPECT_EQ(TextOf("Canvas/PressedText"), "Pressed: PressButton");
}

TEST_F(WidgetsSceneTest, AHeldButtonShowsItsPressedLookAndLettingGoRestoresIt) {
  auto* color = ui.Find("Canvas/ColorButton")->GetComponent<Kestrin::UI::ButtonColor>();
  auto* scale = ui.Find("Canvas/ScaleButton")->GetComponent<Kestrin::UI::ButtonScale>();
  auto* press = ui.Find("Canvas/PressButton")->GetComponent<Kestrin::UI::ButtonPress>();
  // Copied before any press, because a press tints this same target and the resting colour could
  // not be read from it then.
  const eng::Color normal = color->target->GetColor();
  struct Case {
    const char* path;
    std::function<bool(bool pressed)> looks;
  };
  // Each entry tells the resting look from the held one. The third runs the other way round from
  // the scale: its target rests at the offset and goes to zero when held.
  const Case cases[] = {
      {"Canvas/ColorButton",
       [&](bool pressed) { return Near(color->target->GetColor(), pressed ? color->pressedColor : normal); }},
      {"Canvas/ScaleButton",
       [&](bool pressed) {
         return std::abs(scale->target->GetScaleX() - (pressed ? scale->scaleOnPress : 1)) < 1e-4f;
       }},
      {"Canvas/PressButton",
       [&](bool pressed) { return Near(press->target->GetAnchoredPosition(), pressed ? Vector2{} : press->offset); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(c.looks(false));
    const Vector2 at = ui.CenterOf(c.path);
    ui.Source().PressMouse(at);
    // A quarter of a second gives the change of look time to finish before it is compared; the
    // release below gets the same wait.
    host.AdvanceSeconds(0.25f);
    EXPECT_TRUE(c.looks(true));
    ui.Source().ReleaseMouse(at);
    host.AdvanceSeconds(0.25f);
    EXPECT_TRUE(c.looks(false));
  }
}

TEST_F(WidgetsSceneTest, AClickOnASwitchFlipsItItsLookAndItsReadOut) {
  auto* toggle = ui.Find("Canvas/Toggle")->GetComponent<Kestrin::UI::ColorToggleButton>();
  ASSERT_FALSE(toggle->IsOn());
  EXPECT_EQ(TextOf("Canvas/ToggleText"), "Toggle: off");
  EXPECT_TRUE(Near(toggle->kob->GetAnchoredPosition(), toggle->kobToogleOffPosition));

  ui.Click("Canvas/Toggle");
  host.AdvanceSeconds(Kestrin::UI::ColorToggleButton::AnimationTime);
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(TextOf("Canvas/ToggleText"), "Toggle: on");
  EXPECT_TRUE(Near(toggle->kob->GetAnchoredPosition(), toggle->kobToogleOnPosition));
  EXPECT_TRUE(Near(toggle->kob->GetColor(), toggle->kobToogleOnColor));
  EXPECT_TRUE(Near(toggle->holder->GetColor(), toggle->holderToogleOnColor));

  // The sound switch starts from the stored setting (never stored: on) and flips it.
  auto* sound = ui.Find("Canvas/SoundToggle")->GetComponent<Zarvik::Global::UI::SoundImageToogleButton>();
  ASSERT_NE(sound->turnOnSprite, nullptr);
  // If both sprites were the same, the sprite checks below would pass even with a switch that
  // never changed its picture.
  ASSERT_NE(sound->turnOffSprite, sound->turnOnSprite);
  EXPECT_EQ(sound->image->sprite, sound->turnOnSprite);
  EXPECT_EQ(TextOf("Canvas/SoundText"), "Sound: on");
  ui.Click("Canvas/SoundToggle");
  EXPECT_EQ(sound->image->sprite, sound->turnOffSprite);
  EXPECT_EQ(TextOf("Canvas/SoundText"), "Sound: off");
  // The fallback of -1 tells a stored 0 from a setting that was never written.
  EXPECT_EQ(host.Store().GetInt("sound", -1), 0);
  ui.Click("Canvas/SoundToggle");
  EXPECT_EQ(sound->image->sprite, sound->turnOnSprite);
  EXPECT_EQ(TextOf("Canvas/SoundText"), "Sound: on");
  EXPECT_TRUE(toggle->IsOn());  // each switch answers only its own clicks
}

TEST_F(WidgetsSceneTest, AJoystickDragMovesTheMarkerAndTheReleaseBringsItHome) {
  // The ring is 150 canvas units: 100 pixels on a 720-pixel-wide screen.
  const float radius = 100;
  // The drag is in pixels from the joystick's centre, and the last two numbers are what the input
  // must read: the drag divided by the radius, held to 1. So 200 pixels right gives 1, 50 up gives
  // 0.5 and 25 left gives -0.25.
  struct Case {
    const char* what;
    bool touch;
    Vector2 by;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {"mouse, far right", false, {2 * radius, 0}, 1, 0},
      {"finger, far right", true, {2 * radius, 0}, 1, 0},
      {"finger, half up", true, {0, radius / 2}, 0, 0.5f},
      {"mouse, a quarter left", false, {-radius / 4, 0}, -0.25f, 0},
  };
  const Vector2 home = Marker();
  const Vector2 centre = ui.CenterOf("Canvas/Joystick");
  auto& input = ui.Source();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector2 to{centre.x + c.by.x, centre.y + c.by.y};
    // Down, move and up must all use the same finger id to count as one touch. The frame after the
    // press lets the ring be checked before the drag begins.
    c.touch ? input.TouchDown(5, centre) : input.PressMouse(centre);
    host.Step();
    EXPECT_TRUE(ui.Find("Canvas/Joystick/Ring")->IsActiveInHierarchy());
    c.touch ? input.TouchMove(5, to) : input.MoveMouse(to);
    host.Step();
    EXPECT_TRUE(InputManager::IsPointerDown());
    EXPECT_NEAR(InputManager::GetHorizontal(), c.horizontal, 1e-3f);
    EXPECT_NEAR(InputManager::GetVertical(), c.vertical, 1e-3f);
    // At full deflection the marker travels 330 units sideways or 80 up or down, so the half-up
    // case lifts it by 40 and the quarter-left case moves it 82.5 to the left.
    EXPECT_TRUE(Near(Marker(), {home.x + c.horizontal * 330, home.y + c.vertical * 80}));

    c.touch ? input.TouchUp(5, to) : input.ReleaseMouse(to);
    host.Step();
    EXPECT_FALSE(InputManager::IsPointerDown());
    EXPECT_EQ(InputManager::GetHorizontal(), 0);
    EXPECT_EQ(InputManager::GetVertical(), 0);
    EXPECT_TRUE(Near(Marker(), home));
    EXPECT_FALSE(ui.Find("Canvas/Joystick/Ring")->IsActiveInHierarchy());
  }
  EXPECT_EQ(TextOf("Canvas/PressedText"), "Pressed: none");
}

TEST_F(WidgetsSceneTest, APressOutsideTheJoystickMovesNothingEvenWhenItSlidesAcross) {
  const Vector2 home = Marker();
  const Vector2 joystick = ui.CenterOf("Canvas/Joystick");
  // From the panel above it, and from a button: neither press belongs to the joystick.
  ui.Drag(ui.CenterOf("Canvas/Arena"), joystick, 4);
  ui.TouchDrag(6, ui.CenterOf("Canvas/ColorButton"), {joystick.x + 150, joystick.y}, 4);
  auto& input = ui.Source();
  // The two drags above have already ended. This press stays held while the checks run, and it
  // stops 150 pixels to the side because a joystick that had taken it would then read a sideways
  // value, which it would not at its centre.
  input.PressMouse(ui.CenterOf("Canvas/Arena"));
  host.Step();
  input.MoveMouse({joystick.x + 150, joystick.y});
  host.Step();
  EXPECT_FALSE(InputManager::IsPointerDown());
  EXPECT_EQ(InputManager::GetHorizontal(), 0);
  EXPECT_TRUE(Near(Marker(), home));
  EXPECT_FALSE(ui.Find("Canvas/Joystick/Ring")->IsActiveInHierarchy());
  input.ReleaseMouse({joystick.x + 150, joystick.y});
  host.Step();
  EXPECT_EQ(TextOf("Canvas/PressedText"), "Pressed: none");  // the button was slid off, not clicked
}

}  // namespace

namespace {

TEST_F(WidgetsSceneTest, TheVideoButtonRunsTheRewardedFlowAndItsBadgeFollowsAvailability) {
  // The screenshot test probes the same grey as 115, 115, 128 on a scale of 0 to 255 (0.45 * 255
  // is 114.75), so a new badge colour has to be changed in both places.
  const eng::Color unavailable{0.45f, 0.45f, 0.5f, 1}, available{0.3f, 0.85f, 0.35f, 1};
  EXPECT_TRUE(Near(ColorOf("Canvas/VideoButton/Badge"), unavailable));
  // A click before the SDK is ready only reports that; the empty list of placements shows that no
  // video was started.
  ui.Click("Canvas/VideoButton");
  EXPECT_EQ(TextOf("Canvas/PressedText"), "Video: not ready");
  EXPECT_TRUE(sdk.ShownPlacements().empty());

  sdk.SetReady();
  sdk.SetRewardedAvailable(true);
  host.Step(2);  // the SDK's answers arrive on the next frame
  EXPECT_TRUE(Near(ColorOf("Canvas/VideoButton/Badge"), available));
  ui.Click("Canvas/VideoButton");
  EXPECT_EQ(TextOf("Canvas/PressedText"), "Video: playing");
  ASSERT_EQ(sdk.ShownPlacements(), (std::vector<std::string>{"Store_Cash"}));
  // The video runs for one second and then grants its reward, so after one and a half it must be
  // over.
  host.AdvanceSeconds(1.5f);
  EXPECT_EQ(TextOf("Canvas/PressedText"), "Video: reward granted");
  EXPECT_FALSE(sdk.IsShowingVideo());

  sdk.SetRewardedAvailable(false);
  host.Step(2);
  EXPECT_TRUE(Near(ColorOf("Canvas/VideoButton/Badge"), unavailable));
}

}  // namespace
