#pragma once
// Shared set-up for the UI tests, with the shared approximate checks.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/screen.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/testing/approx.h"
#include "engine/testing/test_host.h"
#include "engine/testing/ui_scene.h"
#include "engine/ui/rect_transform.h"

namespace ui_test {

using eng::testing::Near;

/// The rectangle spanned by world corners, as x/y bounds.
inline eng::Rect Bounds(const std::array<eng::Vector3, 4>& corners) {
  float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
  for (const auto& c : corners) {
    x0 = std::fmin(x0, c.x);
    y0 = std::fmin(y0, c.y);
    x1 = std::fmax(x1, c.x);
    y1 = std::fmax(y1, c.y);
  }
  return eng::Rect::MinMaxRect(x0, y0, x1, y1);
}

/// A fresh engine with the UI types registered and the default 720x1280 screen.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() { eng::RegisterUiTypes(); }

  /// A rect object with the given rectangle values, under `parent` when given.
  eng::RectTransform* MakeRect(const std::string& name, eng::Transform* parent, eng::Vector2 anchorMin,
                               eng::Vector2 anchorMax, eng::Vector2 pivot, eng::Vector2 anchoredPosition,
                               eng::Vector2 sizeDelta) {
    return eng::GetRectTransform(
        eng::testing::CreateRect(name, {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}, parent));
  }

  eng::TestHost host;
};

}  // namespace ui_test
