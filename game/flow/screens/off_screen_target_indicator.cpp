/*
 * Places, turns and clamps an arrow towards a target each frame. The first tick resolves the
 * arrow's rect and the clamping rectangle. After that the target's pivot is mapped through the
 * camera to the canvas, the arrow is turned by its offset from the centre, and the line from the
 * centre is cut at the rectangle. The steps pass their result on through the arrow's own anchored
 * position, so their order is fixed.
 */
#include "game/flow/screens/off_screen_target_indicator.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/canvas_manager.h"
#include "framework/utils/math_2d.h"
#include "game/racers/character.h"

namespace Zarvik::Game {

void OffScreenTargetIndicator::DescribeFields(eng::Fields<OffScreenTargetIndicator>& f) {
  f("indicator", &OffScreenTargetIndicator::indicator)("topScreenOffset", &OffScreenTargetIndicator::topScreenOffset)(
      "bottomScreenOffset", &OffScreenTargetIndicator::bottomScreenOffset)(
      "leftRightScreenOffset", &OffScreenTargetIndicator::leftRightScreenOffset)("target", &OffScreenTargetIndicator::target);
}

void OffScreenTargetIndicator::SetTarget(Character* bot) { target = bot; }

eng::Camera* OffScreenTargetIndicator::MainCamera() {
  // Looked up again only when the cached reference is empty, which spares a search on each frame.
  if (!cachedMainCamera) cachedMainCamera = eng::Camera::Main();
  return cachedMainCamera.Get();
}

eng::RectTransform* OffScreenTargetIndicator::CanvasRect() {
  if (!cachedCanvasRectTransform) {
    auto* canvas = GetComponentInParent<eng::Canvas>(true);
    cachedCanvasRectTransform = canvas ? eng::GetRectTransform(canvas->GetGameObject()) : nullptr;
  }
  return cachedCanvasRectTransform.Get();
}

std::vector<eng::Vector2> OffScreenTargetIndicator::CalculateBounds() {
  eng::RectTransform* canvas = CanvasRect();
  const eng::Vector2 size = canvas ? canvas->GetSizeDelta() : eng::Vector2{0, 0};
  const float w = size.x / 2, h = size.y / 2;
  // Corners are measured from the canvas centre. A 1000 x 2000 canvas with offsets of 200 at the
  // top, 100 at the bottom and 50 at the sides gives x from -450 to 450 and y from -900 to 800.
  return {{leftRightScreenOffset - w, h - topScreenOffset},
          {w - leftRightScreenOffset, h - topScreenOffset},
          {w - leftRightScreenOffset, bottomScreenOffset - h},
          {leftRightScreenOffset - w, bottomScreenOffset - h}};
}

eng::Vector3 OffScreenTargetIndicator::GetRectWorldSpacePositionFromWorldSpacePoint(eng::Vector3 point) {
  eng::Camera* camera = MainCamera();
  eng::RectTransform* canvas = CanvasRect();
  if (!camera || !canvas) return {0, 0, 0};
  const eng::Vector3 v =
      camera->WorldToViewportPoint(Kestrin::UI::CanvasManager::FixWorldSpacePositionOnCameraPlane(point, *camera));
  const eng::Vector2 size = canvas->GetSizeDelta();
  const eng::Vector3 scale = canvas->GetLocalScale();
  // Viewport coordinates run from 0 to 1 inside the view and go beyond it outside. With a size of
  // 1000 x 2000 and a scale of 0.5, (0.5, 1.2) becomes (250, 1200), above the canvas top at 1000.
  return {v.x * size.x * scale.x, v.y * size.y * scale.y, 0};
}

void OffScreenTargetIndicator::FirstFrame() {
  firstFrameDone = true;
  // If the indicator is unset or is not a UI rect this stays null, and Tick then returns early on
  // every frame.
  indicatorRectTransform = indicator ? dynamic_cast<eng::RectTransform*>(indicator.Get()) : nullptr;
  bounds = CalculateBounds();
}

void OffScreenTargetIndicator::OnFrame() { Tick(); }

void OffScreenTargetIndicator::Tick() {
  if (!firstFrameDone) FirstFrame();
  if (!indicatorRectTransform) return;
  eng::GameObject* arrow = indicatorRectTransform->GetGameObject();
  if (!target || target->IsFallOut()) {
    arrow->SetActive(false);
    return;
  }
  // Switched on for now; ClampPositionAndTryHide has the last word on whether the arrow stays
  // visible.
  arrow->SetActive(true);
  CalculatePosition();
  CalculateRotation();
  ClampPositionAndTryHide();
}

void OffScreenTargetIndicator::CalculatePosition() {
  eng::Transform* pivot = target->GetPivotForTrackingIndicator();
  if (!pivot) return;
  indicatorRectTransform->SetPosition(GetRectWorldSpacePositionFromWorldSpacePoint(pivot->GetPosition()));
}

void OffScreenTargetIndicator::CalculateRotation() {
  const eng::Vector2 p = indicatorRectTransform->GetAnchoredPosition();
  // x first on purpose: 0 is straight up and the angle grows clockwise.
  const float angle = std::atan2(p.x, p.y);
  // The sign flips because a positive z rotation turns anticlockwise. A target straight to the
  // right, p = (100, 0), gives 90 degrees and so a z of -90.
  indicatorRectTransform->SetLocalRotation(eng::Quaternion::Euler({0, 0, -angle * 57.29578f}));
}

void OffScreenTargetIndicator::ClampPositionAndTryHide() {
  const eng::Vector2 p = indicatorRectTransform->GetAnchoredPosition();
  bool hit = false;
  eng::Vector2 crossing{0, 0};
  // Tests each side against the line from the centre to p, wrapping from the last corner to the
  // first, and stops at the first crossing. With a right side at x = 450, p = (900, 0) is pulled
  // back to (450, 0). No crossing means p lies inside, so the arrow is hidden.
  for (std::size_t k = 0; k < bounds.size() && !hit; ++k)
    hit = Kestrin::Utils::Math2D::LineSegmentsIntersection(bounds[k], bounds[(k + 1) % bounds.size()], {0, 0}, p, crossing);
  if (hit) indicatorRectTransform->SetAnchoredPosition(crossing);
  indicatorRectTransform->GetGameObject()->SetActive(hit);
}

}  // namespace Zarvik::Game
