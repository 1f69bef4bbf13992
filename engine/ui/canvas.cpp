/*
 * Works out how many pixels a canvas unit covers, fits root overlay canvases to the screen, and
 * finds the root and draw order of nested ones. Whether a canvas is a root is not stored but found
 * by walking up the parents on each call, so enabling or disabling a canvas above takes effect at
 * the next query.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {
// The walk begins at the parent, so another canvas on the same object does not count as above.
Canvas* EnabledCanvasAbove(const Canvas& canvas) {
  const GameObject* g = canvas.GetGameObject();
  for (const GameObject* p = g ? g->ParentObject() : nullptr; p; p = p->ParentObject())
    for (Canvas* c : p->GetComponents<Canvas>())
      if (c->IsEnabled()) return c;
  return nullptr;
}
}  // namespace

float Canvas::GetScaleFactor() const {
  // UpdateScaling divides by the result, so a scale of zero or less falls back to 1.
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const float byWidth = static_cast<float>(Screen::Width()) / referenceResolution.x;
  const float byHeight = static_cast<float>(Screen::Height()) / referenceResolution.y;
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // The ends are exact ratios; a linear blend of the ratios would favour the larger one.
  if (match <= 0) return byWidth;
  if (match >= 1) return byHeight;
  // Blending the logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 at
  // match 0.5 give 1, where a linear blend would give 1.25.
  return std::exp2(std::log2(byWidth) * (1 - match) + std::log2(byHeight) * match);
}

bool Canvas::IsRootCanvas() const { return EnabledCanvasAbove(*this) == nullptr; }

Canvas* Canvas::GetRootCanvas() {
  // Each step moves strictly higher in the hierarchy, so the loop ends at the canvas with no
  // enabled one above it.
  Canvas* root = this;
  while (Canvas* above = EnabledCanvasAbove(*root)) root = above;
  return root;
}

int Canvas::GetRenderOrder() { return IsRootCanvas() || overrideSorting ? sortingOrder : GetRootCanvas()->sortingOrder; }

void Canvas::UpdateScaling() {
  if (renderMode != CanvasRenderMode::ScreenSpaceOverlay || !IsRootCanvas()) return;
  RectTransform* rect = GetRectTransform(GetGameObject());
  if (!rect) return;
  const float scale = GetScaleFactor();
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  // This runs every frame, and each rectangle setter lays out the whole UI under the canvas again: only
  // what the screen or the scale changed is set.
  if (!(rect->GetLocalRotation() == Quaternion::Identity())) rect->SetLocalRotation(Quaternion::Identity());
  if (!(rect->GetLocalScale() == Vector3{scale, scale, scale})) rect->SetLocalScale({scale, scale, scale});
  // Both anchors sit on one point, which makes the size delta below the full size rather than an
  // addition to a stretched one.
  if (!(rect->GetAnchorMin() == Vector2{0, 0})) rect->SetAnchorMin({0, 0});
  if (!(rect->GetAnchorMax() == Vector2{0, 0})) rect->SetAnchorMax({0, 0});
  if (!(rect->GetPivot() == Vector2{0.5f, 0.5f})) rect->SetPivot({0.5f, 0.5f});
  // On a 540 x 1200 screen with reference width 1080 and match 0, the scale is 0.5, the size 1080
  // x 2400 units and the centre (270, 600) pixels.
  if (const Vector2 size{width / scale, height / scale}; !(rect->GetSizeDelta() == size)) rect->SetSizeDelta(size);
  // A root canvas has no rectangle above it, so its anchored position is its local position.
  if (const Vector2 centre{width * 0.5f, height * 0.5f}; !(rect->GetAnchoredPosition() == centre))
    rect->SetAnchoredPosition(centre);
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
  std::vector<Canvas*> roots;
  Engine* engine = Engine::Current();
  if (!engine) return roots;
  for (Canvas* c : engine->FindObjectsOfType<Canvas>())
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
  // The sort must be stable: equal orders keep the sequence in which the engine listed them.
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

void Canvas::DescribeFields(Fields<Canvas>& f) {
  f("renderMode", &Canvas::renderMode)("sortingOrder", &Canvas::sortingOrder)(
      "overrideSorting", &Canvas::overrideSorting)("scaleMode", &Canvas::scaleMode)(
      "referenceResolution", &Canvas::referenceResolution)("matchWidthOrHeight", &Canvas::matchWidthOrHeight)(
      "scaleFactor", &Canvas::scaleFactor);
}

}  // namespace eng
