#pragma once
// A vertical scroll view: a content rectangle moved up and down behind a viewport by dragging, gliding on
// after release and slowing down, and held inside its range (no overshoot). Drags arrive through the event
// system, so the view's object (or a child) needs a raycast-target graphic, usually the viewport's image.
#include <cstdint>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_notice.h"

namespace eng {

template <class T>
class Fields;

class ScrollView : public Component,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  ENG_COMPONENT(ScrollView)

  /// What moves. Its size is read from its rectangle each frame, so resizing it (a longer list) is enough.
  Ref<RectTransform> content;
  /// The window the content shows through; unset means this object's own rectangle.
  Ref<RectTransform> viewport;
  /// Whether the content glides on after a drag is let go.
  bool inertia = true;
  /// The share of the glide speed left after one second (0 stops at once, 1 never slows down).
  float decelerationRate = 0.135f;

  /// Where the view is: 1 shows the content's top, 0 its bottom, in proportion between. A content no
  /// taller than the viewport has nowhere to go: it is held with its top at the viewport's top and the
  /// position reads 0.
  float GetNormalizedPosition() const;
  /// Moves the content there at once (clamped to 0..1); a glide in progress goes on from there.
  void SetNormalizedPosition(float position);

  /// The glide speed in viewport units per second, positive moving the content up; during a drag, the
  /// drag's smoothed speed, which the glide starts from.
  float GetVelocity() const { return velocity_; }
  /// Ends the glide (and a drag's speed so far); the content stays where it is.
  void StopMovement() { velocity_ = 0; }
  bool IsDragging() const { return dragging_; }

  /// Raised at the late step of a frame in which the content moved against the viewport, or either
  /// changed size, with the normalised position; at most once a frame, so a drag and a glide read alike.
  UiNotice<float> onValueChanged;

  void OnPointerDown(const PointerEventData& data) override;
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

  static void DescribeFields(Fields<ScrollView>& f);

 protected:
  void OnDisabled() override;
  void OnLateFrame() override;

 private:
  /// The viewport and the content's bounds, in the viewport's own space.
  struct Frame {
    Rect view;
    Rect content;
    bool operator==(const Frame&) const = default;
  };
  RectTransform* View() const;
  bool Measure(Frame& frame) const;
  /// Where the content's bottom edge may be: [low, high], a single point when it fits.
  static void Range(const Frame& frame, float& low, float& high);
  /// Moves the content so its bottom edge lands at `bottom` (viewport space), clamped; returns where it
  /// landed.
  float MoveContentTo(const Frame& frame, float bottom);
  /// Notes the frame the next change is measured against, unless one is noted already.
  void RememberFrame();
  bool PointerInView(const PointerEventData& data, float& y) const;

  float velocity_ = 0;
  bool dragging_ = false;
  int dragPointer_ = 0;
  float dragStartPointer_ = 0;
  float dragStartContent_ = 0;
  /// The content's bottom edge at the last late step, for the drag's speed.
  float previousBottom_ = 0;
  bool hasPreviousBottom_ = false;
  Frame notified_{};
  bool hasNotified_ = false;
};

}  // namespace eng
