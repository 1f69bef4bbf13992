#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/testing/approx.h"
#include "engine/testing/ui_scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/base.h"
#include "framework/input/input_manager.h"
#include "framework/joysticks/fixed_joystick.h"
#include "framework/joysticks/follow_joystick.h"
#include "framework/joysticks/smart_input.h"
#include "framework/joysticks/touchpad.h"
#include "framework/testing/framework_host.h"
#include "tests/framework/joysticks/joysticks_test_helpers.h"

namespace {

using eng::Vector2;
using eng::testing::Near;
using Kestrin::InputManager;
using Kestrin::Core::Base;
using Kestrin::UI::FixedJoystick;
using Kestrin::UI::FollowJoystick;
using Kestrin::UI::SmartInput;
using Kestrin::UI::Touchpad;
using joysticks_test::kNeutral;
using joysticks_test::kPixelsPerUnit;
using joysticks_test::Reading;
using joysticks_test::ReadShared;
using joysticks_test::WriteShared;

constexpr float kTolerance = 1e-4f;
constexpr Vector2 kScreenCentre{360, 640};
constexpr Vector2 kTouch{500, 700};

eng::PointerEventData At(Vector2 position, Vector2 delta = {}) {
  eng::PointerEventData data;
  data.position = position;
  data.delta = delta;
  data.pressPosition = kTouch;
  data.pointerId = 0;
  return data;
}

/// A screen point in the widget's own units: the widget sits at the centre of a screen-overlay canvas.
Vector2 Local(Vector2 screenPoint) {
  return {(screenPoint.x - kScreenCentre.x) / kPixelsPerUnit, (screenPoint.y - kScreenCentre.y) / kPixelsPerUnit};
}

void ExpectShared(Reading want) { joysticks_test::ExpectShared(want, kTolerance); }

constexpr Reading kJunk{true, true, 0.25f, -0.5f};

class JoysticksTest : public ::testing::Test {
 protected:
  JoysticksTest() { WriteShared(kNeutral); }

  /// A widget of type T filling a 400-unit square at the canvas centre, with a ring and a stick below it.
  template <class T>
  T* MakeWidget(bool withVisuals = true) {
    eng::GameObject* object = eng::testing::CreateRect("Widget", {.size = {400, 400}}, canvasObject->GetTransform());
    T* widget = object->AddComponent<T>();
    if constexpr (!std::is_same_v<T, Touchpad>) {
      if (withVisuals) {
        widget->joystickBase = eng::CreateUiObject("Ring", object->GetTransform())->AddComponent<Base>();
        widget->joystickStick = eng::CreateUiObject("Stick", object->GetTransform())->AddComponent<Base>();
      }
    }
    return widget;
  }

  Kestrin::FrameworkHost host;
  eng::GameObject* canvasObject = joysticks_test::MakeCanvas();
};

// ---- the shared state and its writers ----

/// Notes the order its readings are taken in.
class RecordingInput : public SmartInput {
 public:
  ENG_COMPONENT(RecordingInput)
  std::vector<std::string> reads;
  bool IsPointerDown() override { return Note("IsPointerDown", true); }
  bool IsDraging() override { return Note("IsDraging", true); }
  float GetHorizontal() override { return Note("GetHorizontal", 0.5f); }
  float GetVertical() override { return Note("GetVertical", -0.25f); }

 private:
  template <class V>
  V Note(const char* what, V value) {
    reads.emplace_back(what);
    return value;
  }
};

TEST_F(JoysticksTest, EveryFrameTheReadingsAreTakenInTheirFixedOrderAndPublished) {
  auto* input = eng::CreateGameObject("Input")->AddComponent<RecordingInput>();
  host.Step();
  EXPECT_EQ(input->reads, (std::vector<std::string>{"IsPointerDown", "IsDraging", "GetHorizontal", "GetVertical"}));
  ExpectShared({true, true, 0.5f, -0.25f});
  host.Step(2);
  EXPECT_EQ(input->reads.size(), 12u);
}

template <class T>
void DragOnce(T* widget) {
  widget->OnPointerDown(At(kTouch));
  widget->OnDrag(At(kTouch + Vector2{20, 0}, {20, 0}));
}

TEST_F(JoysticksTest, TheDragFlagIsSharedForOneFrameAfterDragNotices) {
  struct Case {
    const char* name;
    SmartInput* widget;
    std::function<void()> drag;
  };
  auto* fixed = MakeWidget<FixedJoystick>();
  fixed->maxValueInRect = 50;
  auto* follow = MakeWidget<FollowJoystick>();
  follow->maxValueInPixels = 100;
  auto* pad = MakeWidget<Touchpad>();
  const std::vector<Case> cases = {
      {"fixed", fixed, [fixed] { DragOnce(fixed); }},
      {"follow", follow, [follow] { DragOnce(follow); }},
      {"touchpad", pad, [pad] { DragOnce(pad); }},
  };
  // One widget at a time, as a screen has: the others would overwrite the shared state.
  for (const auto& c : cases) c.widget->SetEnabled(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.widget->SetEnabled(true);
    c.drag();
    c.drag();  // several notices in one frame still count as one frame of drag
    host.Step();
    EXPECT_TRUE(InputManager::IsDraging());
    EXPECT_TRUE(InputManager::IsPointerDown());
    host.Step();
    EXPECT_FALSE(InputManager::IsDraging());
    EXPECT_TRUE(InputManager::IsPointerDown());
    c.widget->SetEnabled(false);
  }
}

// ---- FixedJoystick ----

struct Drag {
  const char* name;
  Vector2 offsetPixels;  // from the touch point
  float horizontal;
  float vertical;
};

TEST_F(JoysticksTest, FixedJoystickMapsADragToAxesClampedInLocalUnits) {
  // A radius of 50 units is 100 pixels on this canvas.
  const std::vector<Drag> drags = {
      {"twice the radius right", {200, 0}, 1, 0},
      {"exactly on the ring", {100, 0}, 1, 0},
      {"half the radius right", {50, 0}, 0.5f, 0},
      {"inside, down", {0, -60}, 0, -0.6f},
      {"inside, up left", {-40, 30}, -0.4f, 0.3f},
      {"diagonal beyond the ring", {300, 300}, 0.70710678f, 0.70710678f},
      {"far left and down", {-800, -600}, -0.8f, -0.6f},
      {"no movement", {0, 0}, 0, 0},
  };
  auto* stick = MakeWidget<FixedJoystick>();
  stick->maxValueInRect = 50;
  for (const auto& d : drags) {
    SCOPED_TRACE(d.name);
    stick->OnPointerDown(At(kTouch));
    stick->OnDrag(At(kTouch + d.offsetPixels, d.offsetPixels));
    EXPECT_NEAR(stick->GetHorizontal(), d.horizontal, kTolerance);
    EXPECT_NEAR(stick->GetVertical(), d.vertical, kTolerance);
    host.Step();
    ExpectShared({true, true, d.horizontal, d.vertical});
    // The ring stays at the touch point; the stick sits on the finger or on the ring towards it.
    const Vector2 ring = stick->joystickBase->GetAnchoredPosition();
    const Vector2 knob = stick->joystickStick->GetAnchoredPosition();
    EXPECT_TRUE(Near(ring, Local(kTouch), kTolerance));
    EXPECT_TRUE(Near(knob, ring + Vector2{d.horizontal, d.vertical} * 50, kTolerance));
    EXPECT_EQ(stick->StartPositionPixels(), kTouch);
    EXPECT_EQ(stick->CurrentPositionPixels(), kTouch + d.offsetPixels);
    stick->OnPointerUp(At(kTouch + d.offsetPixels));
  }
}

TEST_F(JoysticksTest, FixedJoystickWithoutGraphicsReadsZero) {
  auto* stick = MakeWidget<FixedJoystick>(false);
  stick->maxValueInRect = 50;
  DragOnce(stick);
  host.Step();
  ExpectShared({true, true, 0, 0});
}

// ---- FollowJoystick ----

TEST_F(JoysticksTest, FollowJoystickMapsADragToAxesAndPullsTheRingInPixels) {
  struct FollowDrag {
    Drag drag;
    Vector2 ringOffsetPixels;  // where the ring ends up, from the touch point
  };
  const std::vector<FollowDrag> drags = {
      {{"twice the radius right", {200, 0}, 1, 0}, {100, 0}},
      {{"exactly the radius up", {0, 100}, 0, 1}, {0, 0}},
      {{"half the radius right", {50, 0}, 0.5f, 0}, {0, 0}},
      {{"inside, down left", {-48, -36}, -0.48f, -0.36f}, {0, 0}},
      {{"diagonal far out", {300, 300}, 0.70710678f, 0.70710678f}, {229.28932f, 229.28932f}},
      // Far along one axis with a small sideways offset: the sideways reading stays small.
      {{"far right, slightly up", {1000, 30}, 0.99955f, 0.029987f}, {900.045f, 27.0013f}},
      {{"far left and down", {-800, -600}, -0.8f, -0.6f}, {-720, -540}},
  };
  auto* stick = MakeWidget<FollowJoystick>();
  stick->maxValueInPixels = 100;
  for (const auto& [d, ringOffset] : drags) {
    SCOPED_TRACE(d.name);
    stick->OnPointerDown(At(kTouch));
    stick->OnDrag(At(kTouch + d.offsetPixels, d.offsetPixels));
    host.Step();
    ExpectShared({true, true, d.horizontal, d.vertical});
    const Vector2 start = stick->StartPositionPixels();
    EXPECT_TRUE(Near(start, kTouch + ringOffset, 1e-2f));
    // The graphics sit at the mapped pixel points, the canvas scale taken out.
    const Vector2 ring = stick->joystickBase->GetAnchoredPosition();
    const Vector2 knob = stick->joystickStick->GetAnchoredPosition();
    EXPECT_TRUE(Near(ring, Local(start), 1e-2f));
    EXPECT_TRUE(Near(knob, Local(kTouch + d.offsetPixels), 1e-2f));
    stick->OnPointerUp(At(kTouch + d.offsetPixels));
  }
}

TEST_F(JoysticksTest, FollowJoystickRingStaysWhereItWasPulledTo) {
  auto* stick = MakeWidget<FollowJoystick>();
  stick->maxValueInPixels = 100;
  stick->OnPointerDown(At(kTouch));
  stick->OnDrag(At(kTouch + Vector2{200, 0}));
  // Back to where the touch began: one radius left of the pulled ring, which does not move back.
  stick->OnDrag(At(kTouch));
  host.Step();
  ExpectShared({true, true, -1, 0});
  EXPECT_EQ(stick->StartPositionPixels(), (kTouch + Vector2{100, 0}));
}

TEST_F(JoysticksTest, FollowJoystickClampsEachAxisOnItsOwn) {
  auto* stick = MakeWidget<FollowJoystick>();
  stick->maxValueInPixels = 100;
  stick->OnPointerDown(At(kTouch));
  stick->OnDrag(At(kTouch + Vector2{80, 60}));
  EXPECT_NEAR(stick->GetHorizontal(), 0.8f, kTolerance);
  EXPECT_NEAR(stick->GetVertical(), 0.6f, kTolerance);
  // A radius shrunk after the drag leaves the finger outside the ring until the next drag: each axis
  // reaches 1 by itself instead of the pair being cut back to length 1.
  stick->maxValueInPixels = 50;
  EXPECT_FLOAT_EQ(stick->GetHorizontal(), 1);
  EXPECT_FLOAT_EQ(stick->GetVertical(), 1);
  stick->OnDrag(At(kTouch + Vector2{-160, -120}));
  EXPECT_NEAR(stick->GetHorizontal(), -0.8f, kTolerance);
  EXPECT_NEAR(stick->GetVertical(), -0.6f, kTolerance);
}

TEST_F(JoysticksTest, FollowJoystickWithoutGraphicsStillReadsItsAxes) {
  auto* stick = MakeWidget<FollowJoystick>(false);
  stick->maxValueInPixels = 100;
  DragOnce(stick);
  host.Step();
  ExpectShared({true, true, 0.2f, 0});
}

// ---- both joysticks: release and visuals ----

template <class T>
void SetRadius(T* stick, float radius) {
  if constexpr (std::is_same_v<T, FixedJoystick>) stick->maxValueInRect = radius;
  else stick->maxValueInPixels = radius;
}

template <class T>
class JoystickReleaseTest : public JoysticksTest {};
using JoystickTypes = ::testing::Types<FixedJoystick, FollowJoystick>;
TYPED_TEST_SUITE(JoystickReleaseTest, JoystickTypes);

TYPED_TEST(JoystickReleaseTest, ReleaseCentresTheStickAndZeroesTheAxesNextFrame) {
  auto* stick = this->template MakeWidget<TypeParam>();
  SetRadius(stick, 50);
  stick->OnPointerDown(At(kTouch));
  stick->OnDrag(At(kTouch + Vector2{300, -40}));
  this->host.Step();
  EXPECT_GT(InputManager::GetHorizontal(), 0.5f);
  stick->OnPointerUp(At(kTouch + Vector2{300, -40}));
  this->host.Step();
  ExpectShared(kNeutral);
  EXPECT_EQ(stick->CurrentPositionPixels(), stick->StartPositionPixels());
  EXPECT_EQ(stick->joystickStick->GetAnchoredPosition(), stick->joystickBase->GetAnchoredPosition());
  // Graphics stay shown when they are not touch-only.
  EXPECT_TRUE(stick->joystickBase->GetGameObject()->IsActiveSelf());
  EXPECT_TRUE(stick->joystickStick->GetGameObject()->IsActiveSelf());
}

TYPED_TEST(JoystickReleaseTest, TouchOnlyVisualsShowWhileAFingerIsDown) {
  auto* stick = this->template MakeWidget<TypeParam>();
  SetRadius(stick, 50);
  stick->showVisualWhenTouch = true;
  // The flag is read when the widget is enabled, as it is when a screen with it appears; the graphics
  // may well be shown in the scene data.
  stick->SetEnabled(false);
  WriteShared(kNeutral);
  stick->joystickBase->Activate();
  stick->joystickStick->Activate();
  stick->SetEnabled(true);
  auto shown = [stick] {
    const bool ring = stick->joystickBase->GetGameObject()->IsActiveSelf();
    EXPECT_EQ(stick->joystickStick->GetGameObject()->IsActiveSelf(), ring);
    return ring;
  };
  EXPECT_FALSE(shown());
  stick->OnPointerDown(At(kTouch));
  EXPECT_TRUE(shown());
  stick->OnDrag(At(kTouch + Vector2{10, 10}));
  this->host.Step();
  EXPECT_TRUE(shown());
  stick->OnPointerUp(At(kTouch + Vector2{10, 10}));
  EXPECT_FALSE(shown());
  this->host.Step();
  ExpectShared(kNeutral);
}

// ---- Touchpad ----

TEST_F(JoysticksTest, TouchpadReportsEachDeltaInOneFrameAndARepeatedOneAsZero) {
  struct Frame {
    bool notice;
    Vector2 delta;
    Vector2 reading;
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
  };
  // Sensitivities 0.5 horizontally and 2 vertically.
  const std::vector<Case> cases = {
      {"one notice, then rest", {{true, {10, 0}, {5, 0}}, {false, {}, {0, 0}}, {false, {}, {0, 0}}}},
      {"the same delta twice", {{true, {10, 0}, {5, 0}}, {true, {10, 0}, {0, 0}}, {false, {}, {0, 0}}}},
      {"changing deltas", {{true, {10, 0}, {5, 0}}, {true, {12, 0}, {6, 0}}, {true, {-4, 0}, {-2, 0}}}},
      {"the axes repeat on their own", {{true, {10, 3}, {5, 6}}, {true, {10, -1}, {0, -2}}, {true, {8, -1}, {4, 0}}}},
      {"a delta coming back after a different one", {{true, {6, 0}, {3, 0}}, {true, {2, 0}, {1, 0}},
                                                      {true, {6, 0}, {3, 0}}}},
  };
  auto* pad = MakeWidget<Touchpad>();
  pad->horizontalSensitivity = 0.5f;
  pad->verticalSensitivity = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pad->OnPointerDown(At(kTouch));
    host.Step();  // the touch alone reads zero and leaves no delta behind
    ExpectShared({true, false, 0, 0});
    int frame = 0;
    for (const auto& f : c.frames) {
      SCOPED_TRACE(++frame);
      if (f.notice) pad->OnDrag(At(kTouch, f.delta));
      host.Step();
      ExpectShared({true, f.notice, f.reading.x, f.reading.y});
    }
    pad->OnPointerUp(At(kTouch));
    host.Step();
    ExpectShared(kNeutral);
  }
}

TEST_F(JoysticksTest, TouchpadReleaseBetweenFramesDropsTheDelta) {
  auto* pad = MakeWidget<Touchpad>();
  pad->horizontalSensitivity = 1;
  pad->verticalSensitivity = 1;
  pad->OnPointerDown(At(kTouch));
  pad->OnDrag(At(kTouch, {7, 7}));
  pad->OnPointerUp(At(kTouch));
  host.Step();
  ExpectShared({false, true, 0, 0});
}

// ---- disabling ----

TEST_F(JoysticksTest, ADisabledWidgetWritesTheNeutralStateOnceAndThenStops) {
  struct Case {
    const char* name;
    std::function<SmartInput*()> make;
    bool wholeObject;  // the widget's object is deactivated rather than the component disabled
  };
  auto follow = [this](bool touchOnly) {
    return [this, touchOnly]() -> SmartInput* {
      auto* s = MakeWidget<FollowJoystick>();
      s->maxValueInPixels = 100;
      s->showVisualWhenTouch = touchOnly;
      DragOnce(s);
      return s;
    };
  };
  auto fixed = [this](bool touchOnly) {
    return [this, touchOnly]() -> SmartInput* {
      auto* s = MakeWidget<FixedJoystick>();
      s->maxValueInRect = 50;
      s->showVisualWhenTouch = touchOnly;
      DragOnce(s);
      return s;
    };
  };
  auto pad = [this]() -> SmartInput* {
    auto* s = MakeWidget<Touchpad>();
    s->horizontalSensitivity = 1;
    s->verticalSensitivity = 1;
    DragOnce(s);
    return s;
  };
  const std::vector<Case> cases = {
      {"fixed", fixed(false), false},
      {"fixed, touch-only visuals, object hidden", fixed(true), true},
      {"follow", follow(false), false},
      {"follow, touch-only visuals, object hidden", follow(true), true},
      {"touchpad", pad, false},
      {"touchpad, object hidden", pad, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SmartInput* widget = c.make();
    // Published, but not yet read: the drag's reading is still pending when the widget goes away.
    widget->UpdateInputManagerFields();
    EXPECT_TRUE(InputManager::IsPointerDown());
    EXPECT_NE(InputManager::GetHorizontal(), 0);
    WriteShared(kJunk);
    if (c.wholeObject) widget->GetGameObject()->SetActive(false);
    else widget->SetEnabled(false);
    ExpectShared(kNeutral);
    // Whatever else writes the state afterwards keeps it: the widget gets no frames while off.
    WriteShared(kJunk);
    host.Step(3);
    ExpectShared(kJunk);
    eng::DestroyImmediate(widget->GetGameObject());
    WriteShared(kNeutral);
  }
}

}  // namespace
