#pragma once
// What the joystick tests share: a 720 x 1280 screen with a screen-overlay canvas at two pixels per unit,
// and InputManager's shared state read and written as the player's controller sees it.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/ui_scene.h"
#include "framework/input/input_manager.h"

namespace joysticks_test {

// Two pixels per canvas unit, so a mix-up of pixels and local units shows in every reading.
constexpr float kPixelsPerUnit = 2;

/// The canvas the widgets sit on, made after the screen size it scales from.
inline eng::GameObject* MakeCanvas() {
  eng::testing::UiScene ui(720, 1280);
  return ui.ConstantPixelSize(kPixelsPerUnit).CanvasObject();
}

struct Reading {
  bool pointerDown;
  bool draging;
  float horizontal;
  float vertical;
};

constexpr Reading kNeutral{false, false, 0, 0};

inline Reading ReadShared() {
  return {Kestrin::InputManager::IsPointerDown(), Kestrin::InputManager::IsDraging(),
          Kestrin::InputManager::GetHorizontal(), Kestrin::InputManager::GetVertical()};
}

inline void WriteShared(Reading r) {
  Kestrin::InputManager::SetIsPointerDown(r.pointerDown);
  Kestrin::InputManager::SetIsDraging(r.draging);
  Kestrin::InputManager::SetHorizontal(r.horizontal);
  Kestrin::InputManager::SetVertical(r.vertical);
}

/// The shared state equals `want`, the axes within `tolerance`.
inline void ExpectShared(Reading want, float tolerance) {
  const Reading got = ReadShared();
  EXPECT_EQ(got.pointerDown, want.pointerDown);
  EXPECT_EQ(got.draging, want.draging);
  EXPECT_NEAR(got.horizontal, want.horizontal, tolerance);
  EXPECT_NEAR(got.vertical, want.vertical, tolerance);
}

}  // namespace joysticks_test
