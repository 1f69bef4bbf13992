// The joysticks driven the way a player drives them: scripted mouse and fingers through the event
// system's hit testing, read back from InputManager's shared state as the player's controller reads it.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/base.h"
#include "framework/input/input_manager.h"
#include "framework/joysticks/fixed_joystick.h"
#include "framework/joysticks/follow_joystick.h"
#include "framework/testing/framework_host.h"
#include "tests/framework/joysticks/joysticks_test_helpers.h"

namespace {

using eng::Vector2;
using Kestrin::InputManager;
using Kestrin::UI::FixedJoystick;
using Kestrin::UI::FollowJoystick;
using joysticks_test::kNeutral;
using joysticks_test::kPixelsPerUnit;
using joysticks_test::Reading;

// The ring's radius on screen, whichever units the widget counts it in.
constexpr float kRadiusPixels = 100;
constexpr Vector2 kCentre{360, 640};
// The widget is 400 pixels square around the screen's centre; this is well outside it.
constexpr Vector2 kOutside{40, 60};

void ExpectShared(Reading want) { joysticks_test::ExpectShared(want, 1e-3f); }

/// A mouse or one finger, pressed, moved and lifted a frame at a time.
struct Pointer {
  eng::ScriptedInput& input;
  bool touch;
  int finger = 2;
  void Down(Vector2 p) { touch ? input.TouchDown(finger, p) : input.PressMouse(p); }
  void Move(Vector2 p) { touch ? input.TouchMove(finger, p) : input.MoveMouse(p); }
  void Up(Vector2 p) { touch ? input.TouchUp(finger, p) : input.ReleaseMouse(p); }
};

template <class T>
class JoystickHitTest : public ::testing::Test {
 protected:
  JoystickHitTest() {
    eng::GameObject* canvasObject = joysticks_test::MakeCanvas();
    eng::CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();

    eng::GameObject* object = eng::CreateUiObject("Joystick", canvasObject->GetTransform());
    object->SetActive(false);  // fields first, then the creation hook
    eng::GetRectTransform(object)->SetSizeDelta({200, 200});
    object->AddComponent<eng::Image>()->raycastTarget = true;  // the hit area
    widget = object->AddComponent<T>();
    if constexpr (std::is_same_v<T, FixedJoystick>) {
      widget->maxValueInRect = kRadiusPixels / kPixelsPerUnit;
    } else {
      widget->maxValueInPixels = kRadiusPixels;
    }
    widget->showVisualWhenTouch = true;
    widget->joystickBase = Visual("Ring", object);
    widget->joystickStick = Visual("Stick", object);
    object->SetActive(true);
    joysticks_test::WriteShared(kNeutral);
  }

  static Kestrin::Core::Base* Visual(const char* name, eng::GameObject* parent) {
    eng::GameObject* g = eng::CreateUiObject(name, parent->GetTransform());
    g->AddComponent<eng::Image>()->raycastTarget = false;
    return g->AddComponent<Kestrin::Core::Base>();
  }

  bool VisualsShown() const {
    return widget->joystickBase->GetGameObject()->IsActiveInHierarchy() &&
           widget->joystickStick->GetGameObject()->IsActiveInHierarchy();
  }

  Kestrin::FrameworkHost host;
  T* widget = nullptr;
};

using JoystickTypes = ::testing::Types<FixedJoystick, FollowJoystick>;
TYPED_TEST_SUITE(JoystickHitTest, JoystickTypes);

TYPED_TEST(JoystickHitTest, ADragWritesTheSharedStateAndTheReleaseResetsIt) {
  struct Case {
    const char* what;
    bool touch;
    Vector2 to;
    Reading held;
  };
  const float d = 0.70710678f;
  const Case cases[] = {
      {"mouse, twice the radius to the right", false, {kCentre.x + 2 * kRadiusPixels, kCentre.y}, {true, true, 1, 0}},
      {"finger, twice the radius to the right", true, {kCentre.x + 2 * kRadiusPixels, kCentre.y}, {true, true, 1, 0}},
      {"finger, half the radius down", true, {kCentre.x, kCentre.y - kRadiusPixels / 2}, {true, true, 0, -0.5f}},
      {"mouse, far out on the diagonal", false, {kCentre.x - 150, kCentre.y + 150}, {true, true, -d, d}},
  };
  eng::UiDriver ui(this->host);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pointer pointer{ui.Source(), c.touch};
    pointer.Down(kCentre);
    this->host.Step();
    ExpectShared({true, false, 0, 0});
    EXPECT_TRUE(this->VisualsShown());

    pointer.Move(c.to);
    this->host.Step();
    ExpectShared(c.held);

    this->host.Step();  // the finger rests: still steering, but no drag this frame
    ExpectShared({true, false, c.held.horizontal, c.held.vertical});

    pointer.Up(c.to);
    this->host.Step();
    ExpectShared(kNeutral);
    EXPECT_FALSE(this->VisualsShown());
  }
}

TYPED_TEST(JoystickHitTest, AFlickThatLandsAndMovesWithinOneFrameDeflectsTheStick) {
  // The press goes down on the joystick and the finger is already away when the frame begins: the stick
  // must appear where it went down and be deflected towards where it is, in that same frame.
  const Vector2 right{kCentre.x + 2 * kRadiusPixels, kCentre.y};
  eng::UiDriver ui(this->host);
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "finger" : "mouse");
    Pointer pointer{ui.Source(), touch};
    pointer.Down(kCentre);
    pointer.Move(right);
    this->host.Step();
    ExpectShared({true, true, 1, 0});
    EXPECT_TRUE(this->VisualsShown());
    pointer.Up(right);
    this->host.Step();
    ExpectShared(kNeutral);
  }
}

TYPED_TEST(JoystickHitTest, APressOutsideTheWidgetNeverReachesItEvenWhenItSlidesIn) {
  eng::UiDriver ui(this->host);
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "finger" : "mouse");
    Pointer pointer{ui.Source(), touch};
    pointer.Down(kOutside);
    this->host.Step();
    ExpectShared(kNeutral);
    pointer.Move(kCentre);
    this->host.Step();
    pointer.Move({kCentre.x + 2 * kRadiusPixels, kCentre.y});
    this->host.Step();
    ExpectShared(kNeutral);
    EXPECT_FALSE(this->widget->IsPointerDown());
    EXPECT_FALSE(this->VisualsShown());
    pointer.Up(kCentre);
    this->host.Step();
    ExpectShared(kNeutral);
  }
}

TYPED_TEST(JoystickHitTest, AnotherFingerElsewhereLeavesTheSteeringFingerAlone) {
  eng::UiDriver ui(this->host);
  auto& input = ui.Source();
  const Vector2 right{kCentre.x + 2 * kRadiusPixels, kCentre.y};
  input.TouchDown(1, kCentre);
  this->host.Step();
  input.TouchMove(1, right);
  input.TouchDown(2, kOutside);
  this->host.Step();
  input.TouchMove(2, {kOutside.x + 300, kOutside.y});
  this->host.Step();
  input.TouchUp(2, {kOutside.x + 300, kOutside.y});
  this->host.Step();
  ExpectShared({true, false, 1, 0});
  input.TouchUp(1, right);
  this->host.Step();
  ExpectShared(kNeutral);
}

}  // namespace
