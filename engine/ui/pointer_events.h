#pragma once
// What the UI event system tells the component under the pointer. A component takes a notice by also
// deriving from the matching handler interface; the event system finds handlers on the hit object and
// its parents (the nearest one wins), like a click bubbling up to its button.
#include "engine/core/game_object.h"
#include "engine/math/vector.h"

namespace eng {

struct PointerEventData {
  /// Screen position in pixels, origin bottom-left.
  Vector2 position{};
  /// Movement since the last drag notice, in pixels.
  Vector2 delta{};
  /// Where the press started.
  Vector2 pressPosition{};
  /// The finger (touch id) or -1 for the mouse's primary button.
  int pointerId = -1;
  /// The object the press went down on, and the one under the pointer now.
  Ref<GameObject> pointerPress;
  Ref<GameObject> pointerCurrentRaycast;
  bool dragging = false;
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};
/// Down and up on the same object.
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace eng
