/*
 * Computes a rectangle on demand from its parent's rectangle plus the stored anchors, pivot and
 * size delta. Reads climb: GetRect asks GetAnchorBox, which asks the parent's GetRect, so no size
 * is cached here and a resized parent shows at once. Writes of anchors, pivot or size go through
 * KeepAnchoredPositions, which then rewrites the local positions of the rectangles below. Pointer
 * tests run from screen pixels through the rectangle's plane into its own space, where GetRect
 * applies.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace eng {

namespace {

RectTransform* ParentRect(const Transform& t) { return dynamic_cast<RectTransform*>(t.GetParent()); }

// Descends only through rectangle children. A rectangle under a plain transform measures against a
// point at that transform's origin, so no change up here can alter its anchor reference.
void CollectAnchored(RectTransform& rect, std::vector<std::pair<RectTransform*, Vector2>>& out) {
  out.emplace_back(&rect, rect.GetAnchoredPosition());
  for (Transform* child : rect.Children())
    if (auto* r = dynamic_cast<RectTransform*>(child)) CollectAnchored(*r, out);
}

}  // namespace

RectTransform::AnchorBox RectTransform::GetAnchorBox() const {
  // A parent without a rectangle (a canvas root's scene, a plain 3D object) counts as a point at its origin.
  const RectTransform* parent = ParentRect(*this);
  const Rect p = parent ? parent->GetRect() : Rect{};
  // A parent 200 by 100 with a centred pivot has its min at (-100, -50). Anchors (0, 0) and (1, 1)
  // then give the box (-100, -50) to (100, 50), while two equal anchors give a single point.
  return {p.min() + Vector2::Scale(p.size(), anchorMin_), p.min() + Vector2::Scale(p.size(), anchorMax_)};
}

Vector2 RectTransform::AnchorReference() const {
  const AnchorBox box = GetAnchorBox();
  // With a box from x -100 to 100 and pivot x 0.25, the reference is -100 + 200 * 0.25 = -50.
  return box.min + Vector2::Scale(box.max - box.min, pivot_);
}

template <class F>
void RectTransform::KeepAnchoredPositions(F change) {
  std::vector<std::pair<RectTransform*, Vector2>> kept;
  // The positions have to be read before the change runs, because GetAnchoredPosition measures
  // against the current anchors, pivot and parent size.
  CollectAnchored(*this, kept);
  change();
  // Pre-order: each parent is in place before its children measure against it.
  for (auto& [rect, anchored] : kept) {
    const Vector2 p = rect->AnchorReference() + anchored;
    const Vector3 local = rect->GetLocalPosition();
    // Anchors work in the parent's xy plane only, so a depth set on the rectangle survives.
    rect->SetLocalPosition({p.x, p.y, local.z});
  }
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
  KeepAnchoredPositions([&] { anchorMin_ = anchor; });
}
void RectTransform::SetAnchorMax(Vector2 anchor) {
  KeepAnchoredPositions([&] { anchorMax_ = anchor; });
}
void RectTransform::SetPivot(Vector2 pivot) {
  KeepAnchoredPositions([&] { pivot_ = pivot; });
}
void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
  KeepAnchoredPositions([&] { sizeDelta_ = sizeDelta; });
}

Vector2 RectTransform::GetAnchoredPosition() const {
  const Vector3 local = GetLocalPosition();
  return Vector2{local.x, local.y} - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  const Vector2 p = AnchorReference() + position;
  // Only this rectangle moves: the ones below are placed relative to it and move along.
  SetLocalPosition({p.x, p.y, GetLocalPosition().z});
}

Vector2 RectTransform::GetOffsetMin() const { return GetAnchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::GetOffsetMax() const {
  return GetAnchoredPosition() + Vector2::Scale(sizeDelta_, Vector2{1, 1} - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
  const Vector2 change = offset - GetOffsetMin();
  // Moving the bottom-left corner by the change shrinks the size by as much, and the pivot follows
  // by the share that lies beyond it. For size 100, pivot 0.5 and an offset going from -50 to -30,
  // the change is 20, the size 80 and the anchored position 10, so the top-right offset is still
  // 10 + 40 = 50.
  const Vector2 anchored = GetAnchoredPosition() + Vector2::Scale(change, Vector2{1, 1} - pivot_);
  SetSizeDelta(sizeDelta_ - change);
  SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
  const Vector2 change = offset - GetOffsetMax();
  // The mirror case: growing at the top-right moves the pivot by its own fraction. An offset going
  // from 50 to 70 at pivot 0.5 gives size 120 and anchored position 10, and the bottom-left stays
  // at 10 - 60 = -50.
  const Vector2 anchored = GetAnchoredPosition() + Vector2::Scale(change, pivot_);
  SetSizeDelta(sizeDelta_ + change);
  SetAnchoredPosition(anchored);
}

Rect RectTransform::GetRect() const {
  const AnchorBox box = GetAnchorBox();
  // The size delta may be negative: stretched across a 200 wide parent, a delta of -20 leaves a
  // width of 180.
  const Vector2 size = box.max - box.min + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::GetRectInParent() const {
  Rect r = GetRect();
  const Vector3 local = GetLocalPosition();
  r.x += local.x;
  r.y += local.y;
  return r;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = GetRect();
  return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
          Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> corners = GetLocalCorners();
  const Matrix4x4 m = LocalToWorldMatrix();
  for (auto& c : corners) c = m.MultiplyPoint3x4(c);
  return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const AnchorBox box = GetAnchorBox();
  Vector2 delta = sizeDelta_;
  // Takes off what the anchors already supply. A wanted width of 150 between anchors 200 apart
  // stores -50; the other axis keeps its delta.
  delta[i] = size - (box.max[i] - box.min[i]);
  SetSizeDelta(delta);
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                       const Camera* camera, Vector2& localPoint) {
  // A screen-overlay canvas puts world space on screen pixels, so without a camera the pointer is a line
  // along z through (x, y), meeting the rectangle's plane wherever that plane has been turned to. Through a
  // camera it is the camera's ray, which only looks forward.
  Vector3 origin{screenPoint.x, screenPoint.y, 0};
  Vector3 direction{0, 0, 1};
  if (camera) {
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    origin = ray.origin;
    direction = ray.direction;
  }
  const Vector3 normal = rect.GetRotation() * Vector3{0, 0, 1};
  const float facing = Vector3::Dot(direction, normal);
  // The line runs almost parallel to the plane, and dividing by so small a value would throw the
  // hit point far away or make it infinite.
  if (std::fabs(facing) < 1e-6f) return false;
  // Solves for the distance at which origin + direction * t has no component along the normal from
  // the rectangle's position. For an unrotated rectangle at z 5 and the pointer at (30, 40), t is
  // 5 and the hit is (30, 40, 5).
  const float t = Vector3::Dot(rect.GetPosition() - origin, normal) / facing;
  if (camera && t < 0) return false;
  // A rectangle scaled flat (a button mid-fold at scale 0) has no inverse; mapped through the zero matrix
  // every point would land on its pivot, inside it.
  const Matrix4x4 toLocal = rect.LocalToWorldMatrix();
  if (toLocal.Determinant() == 0) return false;
  const Vector3 local = toLocal.Inverse().MultiplyPoint3x4(origin + direction * t);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                 const Camera* camera) {
  Vector2 local;
  // The mapping must succeed first, since on failure it leaves the local point unwritten.
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.GetRect().Contains(local);
}

void RectTransform::DescribeFields(Fields<RectTransform>& f) {
  f.Inherit<Transform>()
      .Property("anchorMin", &RectTransform::GetAnchorMin, &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::GetAnchorMax, &RectTransform::SetAnchorMax)
      .Property("pivot", &RectTransform::GetPivot, &RectTransform::SetPivot)
      .Property("sizeDelta", &RectTransform::GetSizeDelta, &RectTransform::SetSizeDelta)
      .Property("anchoredPosition", &RectTransform::GetAnchoredPosition, &RectTransform::SetAnchoredPosition);
}

RectTransform* GetRectTransform(const GameObject* object) {
  return object ? dynamic_cast<RectTransform*>(object->GetTransform()) : nullptr;
}

RectTransform* MakeRectTransform(GameObject& object) {
  if (auto* rect = GetRectTransform(&object)) return rect;
  return static_cast<RectTransform*>(object.ReplaceTransform(std::make_unique<RectTransform>()));
}

GameObject* CreateUiObject(std::string name, Transform* parent) {
  GameObject* g = CreateGameObject(std::move(name));
  MakeRectTransform(*g);
  // The transform is fetched only now, because MakeRectTransform may have just replaced the one
  // the object was created with.
  if (parent) g->GetTransform()->SetParent(parent, false);
  return g;
}

}  // namespace eng
