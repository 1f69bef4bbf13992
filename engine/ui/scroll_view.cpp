#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace eng {

void ScrollView::DescribeFields(Fields<ScrollView>& f) {
  f("content", &ScrollView::content)("viewport", &ScrollView::viewport)("inertia", &ScrollView::inertia)(
      "decelerationRate", &ScrollView::decelerationRate);
}

RectTransform* ScrollView::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetRectTransform(GetGameObject());
}

bool ScrollView::Measure(Frame& frame) const {
  const RectTransform* view = View();
  const RectTransform* moved = content.Get();
  if (!view || !moved) return false;
  frame.view = view->GetRect();
  // Through world space, so the content may sit anywhere below the viewport.
  const auto corners = moved->GetWorldCorners();
  Vector3 low = view->InverseTransformPoint(corners[0]), high = low;
  for (const Vector3& c : corners) {
    const Vector3 p = view->InverseTransformPoint(c);
    low = {std::min(low.x, p.x), std::min(low.y, p.y), 0};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), 0};
  }
  frame.content = Rect::MinMaxRect(low.x, low.y, high.x, high.y);
  return true;
}

void ScrollView::Range(const Frame& frame, float& low, float& high) {
  // The bottom edge runs from where the content's top meets the viewport's top (the view at 1) up to the
  // viewport's bottom (at 0); a content that fits has only the first.
  const float hidden = frame.content.height - frame.view.height;
  low = frame.view.yMin() - hidden;
  high = std::max(frame.view.yMin(), low);
}

float ScrollView::GetNormalizedPosition() const {
  Frame frame;
  if (!Measure(frame)) return 0;
  const float hidden = frame.content.height - frame.view.height;
  if (hidden <= 0) return 0;
  return (frame.view.yMin() - frame.content.yMin()) / hidden;
}

void ScrollView::SetNormalizedPosition(float position) {
  Frame frame;
  if (!Measure(frame)) return;
  RememberFrame();
  const float hidden = std::max(frame.content.height - frame.view.height, 0.0f);
  MoveContentTo(frame, frame.view.yMin() - std::clamp(position, 0.0f, 1.0f) * hidden);
}

float ScrollView::MoveContentTo(const Frame& frame, float bottom) {
  float low = 0, high = 0;
  Range(frame, low, high);
  bottom = std::clamp(bottom, low, high);
  const float shift = bottom - frame.content.yMin();
  RectTransform* moved = content.Get();
  if (shift == 0 || !moved) return bottom;
  // The shift is in viewport units; the anchored position is in the units of the content's parent.
  const RectTransform* view = View();
  const Vector3 from = view->TransformPoint({0, 0, 0});
  const Vector3 to = view->TransformPoint({0, shift, 0});
  Vector3 step = to - from;
  if (const Transform* parent = moved->GetParent())
    step = parent->InverseTransformPoint(to) - parent->InverseTransformPoint(from);
  moved->SetAnchoredPosition(moved->GetAnchoredPosition() + Vector2{step.x, step.y});
  return bottom;
}

void ScrollView::RememberFrame() {
  if (hasNotified_) return;
  hasNotified_ = Measure(notified_);
}

bool ScrollView::PointerInView(const PointerEventData& data, float& y) const {
  const RectTransform* view = View();
  Vector2 local;
  // Only screen-overlay canvases take pointer input, so no camera is involved.
  if (!view || !RectTransform::ScreenPointToLocalPointInRectangle(*view, data.position, nullptr, local))
    return false;
  y = local.y;
  return true;
}

void ScrollView::OnPointerDown(const PointerEventData&) {
  // A finger on a gliding list holds it.
  if (!dragging_) velocity_ = 0;
}

void ScrollView::OnBeginDrag(const PointerEventData& data) {
  if (dragging_) return;  // a second finger does not take over
  Frame frame;
  float y = 0;
  if (!Measure(frame) || !PointerInView(data, y)) return;
  RememberFrame();
  dragging_ = true;
  dragPointer_ = data.pointerId;
  dragStartPointer_ = y;
  dragStartContent_ = frame.content.yMin();
  velocity_ = 0;
}

void ScrollView::OnDrag(const PointerEventData& data) {
  Frame frame;
  float y = 0;
  if (!dragging_ || data.pointerId != dragPointer_ || !Measure(frame) || !PointerInView(data, y)) return;
  const float pulled = y - dragStartPointer_;
  const float landed = MoveContentTo(frame, dragStartContent_ + pulled);
  // Held at an end, the drag starts over from there, so turning back moves the content at once.
  dragStartContent_ = landed - pulled;
}

void ScrollView::OnEndDrag(const PointerEventData& data) {
  if (data.pointerId == dragPointer_) dragging_ = false;
}

void ScrollView::OnDisabled() {
  dragging_ = false;
  velocity_ = 0;
  hasPreviousBottom_ = false;
}

void ScrollView::OnLateFrame() {
  Frame frame;
  if (!Measure(frame)) return;
  RememberFrame();
  // Real time: a paused game still scrolls its menus.
  const float dt = Time::unscaledDeltaTime();
  float bottom = frame.content.yMin();
  if (!dragging_ && velocity_ != 0 && dt > 0) {
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity_) < 1) velocity_ = 0;
    const float wanted = bottom + velocity_ * dt;
    bottom = MoveContentTo(frame, wanted);
    if (bottom != wanted) velocity_ = 0;  // ran into an end
  } else {
    // Keeps the content in range when it or the viewport changed size.
    bottom = MoveContentTo(frame, bottom);
  }
  if (dragging_ && inertia && dt > 0 && hasPreviousBottom_) {
    // Smoothed over a few frames, so one jerky frame before the release does not decide the glide.
    const float measured = (bottom - previousBottom_) / dt;
    velocity_ += (measured - velocity_) * std::min(dt * 10, 1.0f);
  }
  if (!inertia && !dragging_) velocity_ = 0;
  previousBottom_ = bottom;
  hasPreviousBottom_ = true;

  Frame now;
  Measure(now);
  if (now == notified_) return;
  notified_ = now;
  onValueChanged.Invoke(GetNormalizedPosition());
}

}  // namespace eng
