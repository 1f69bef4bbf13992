/*
 * Exposes the object's rect and transform through getters and setters, whole or one axis at a
 * time. Component getters take their value from the matching vector getter, while component
 * setters read the current vector from the engine object, replace one axis and write the whole
 * back. Nothing is cached here, so each call works on the engine's current values. Rect calls look
 * up the RectTransform first and raise when the object has none.
 */
#include "framework/core/base.h"

#include "engine/core/transform.h"
#include "engine/ui/layout_element.h"
#include "framework/core/base_lookups.h"

namespace Kestrin::Core {

using namespace base_detail;

// ---- rect ----

eng::Vector2 Base::GetAnchoredPosition() { return RectOrBadCast(*this).GetAnchoredPosition(); }
float Base::GetAnchoredPositionX() { return RectOrBadCast(*this).GetAnchoredPosition().x; }
float Base::GetAnchoredPositionY() { return RectOrBadCast(*this).GetAnchoredPosition().y; }
void Base::SetAnchoredPosition(eng::Vector2 position) { RectOrBadCast(*this).SetAnchoredPosition(position); }
// Reads the pair, changes one axis and writes both back, so y keeps its current value: (10, 20)
// with x = 5 becomes (5, 20).
void Base::SetAnchoredPositionX(float x) {
  auto& r = RectOrBadCast(*this);
  eng::Vector2 p = r.GetAnchoredPosition();
  p.x = x;
  r.SetAnchoredPosition(p);
}
void Base::SetAnchoredPositionY(float y) {
  auto& r = RectOrBadCast(*this);
  eng::Vector2 p = r.GetAnchoredPosition();
  p.y = y;
  r.SetAnchoredPosition(p);
}
// The size getters raise NullReferenceException when there is no rect, whereas the size setters
// and the anchored position calls raise InvalidCastException. Keep the two apart if callers catch
// them by type.
eng::Vector2 Base::GetRectSize() { return RectOrNull(*this).GetSizeDelta(); }
void Base::SetRectSize(eng::Vector2 size) { RectOrBadCast(*this).SetSizeDelta(size); }
float Base::GetRectHeight() { return RectOrNull(*this).GetSizeDelta().y; }
void Base::SetRectHeight(float height) {
  auto& r = RectOrBadCast(*this);
  // The width is read just before the write, so only the height changes.
  r.SetSizeDelta({r.GetSizeDelta().x, height});
}
float Base::GetRectWidth() { return RectOrNull(*this).GetSizeDelta().x; }
void Base::SetRectWidth(float width) {
  auto& r = RectOrBadCast(*this);
  r.SetSizeDelta({width, r.GetSizeDelta().y});
}

namespace {
// An image reports its rectangle, not its picture; a layout element (such as a text) its content.
float PreferredSize(const Base& b, int axis) {
  // Tested before the layout element, so an image that also reports preferred sizes still answers
  // with its size delta. An image without a rect raises NullReferenceException.
  if (b.GetComponent<eng::Image>()) return RectOrNull(b).GetSizeDelta()[axis];
  if (auto* e = b.GetComponent<eng::ILayoutElement>())
    return axis == 0 ? e->GetPreferredWidth() : e->GetPreferredHeight();
  // Last resort for an object with neither an image nor a layout element; without a rect there is
  // no size to give and the call raises.
  if (auto* r = RectOf(b)) return r->GetSizeDelta()[axis];
  throw NotImplementedException();
}
}  // namespace

// Axis 0 is x or width and axis 1 is y or height, matching the index into the size vector.
float Base::GetPreferredWidth() { return PreferredSize(*this, 0); }
float Base::GetPreferredHeight() { return PreferredSize(*this, 1); }

// ---- transform getters; the component forms go through the virtual vector getters ----

eng::Vector3 Base::GetPosition() { return Tr().GetPosition(); }
float Base::GetPositionX() { return GetPosition().x; }
float Base::GetPositionY() { return GetPosition().y; }
float Base::GetPositionZ() { return GetPosition().z; }
eng::Vector3 Base::GetLocalPosition() { return Tr().GetLocalPosition(); }
float Base::GetLocalPositionX() { return GetLocalPosition().x; }
float Base::GetLocalPositionY() { return GetLocalPosition().y; }
float Base::GetLocalPositionZ() { return GetLocalPosition().z; }
eng::Quaternion Base::GetRotation() { return Tr().GetRotation(); }
eng::Quaternion Base::GetLocalRotation() { return Tr().GetLocalRotation(); }
eng::Vector3 Base::GetEulerRotation() { return Tr().GetEulerAngles(); }
eng::Vector3 Base::GetLocalEulerRotation() { return Tr().GetLocalEulerAngles(); }
float Base::GetRotationX() { return GetEulerRotation().x; }
float Base::GetRotationY() { return GetEulerRotation().y; }
float Base::GetRotationZ() { return GetEulerRotation().z; }
float Base::GetLocalRotationX() { return GetLocalEulerRotation().x; }
float Base::GetLocalRotationY() { return GetLocalEulerRotation().y; }
float Base::GetLocalRotationZ() { return GetLocalEulerRotation().z; }
// This is the local scale, as in the scale setters below, so scaling applied by parents is not
// included.
eng::Vector3 Base::GetScale() { return Tr().GetLocalScale(); }
float Base::GetScaleX() { return GetScale().x; }
float Base::GetScaleY() { return GetScale().y; }
float Base::GetScaleZ() { return GetScale().z; }

// ---- transform setters ----


void Base::SetPosition(eng::Vector3 position) { Tr().SetPosition(position); }
// The component setters bypass the virtual getters: an override of GetPosition changes what
// GetPositionX returns, but not the y and z preserved here. (1, 2, 3) with x = 5 becomes (5, 2,
// 3).
void Base::SetPositionX(float x) { Tr().SetPosition(With(Tr().GetPosition(), 0, x)); }
void Base::SetPositionY(float y) { Tr().SetPosition(With(Tr().GetPosition(), 1, y)); }
void Base::SetPositionZ(float z) { Tr().SetPosition(With(Tr().GetPosition(), 2, z)); }
void Base::SetLocalPosition(eng::Vector3 position) { Tr().SetLocalPosition(position); }
void Base::SetLocalPositionX(float x) { Tr().SetLocalPosition(With(Tr().GetLocalPosition(), 0, x)); }
void Base::SetLocalPositionY(float y) { Tr().SetLocalPosition(With(Tr().GetLocalPosition(), 1, y)); }
void Base::SetLocalPositionZ(float z) { Tr().SetLocalPosition(With(Tr().GetLocalPosition(), 2, z)); }
void Base::SetRotation(eng::Quaternion rotation) { Tr().SetRotation(rotation); }
void Base::SetRotation(eng::Vector3 euler) { Tr().SetEulerAngles(euler); }
void Base::SetLocalRotation(eng::Quaternion rotation) { Tr().SetLocalRotation(rotation); }
void Base::SetLocalRotation(eng::Vector3 euler) { Tr().SetLocalEulerAngles(euler); }
// Replaces one angle and writes all three back. The other two are whatever the engine reports for
// the current rotation; one rotation has several Euler forms, so they need not be the numbers set
// earlier.
void Base::SetRotationX(float x) { Tr().SetEulerAngles(With(Tr().GetEulerAngles(), 0, x)); }
void Base::SetRotationY(float y) { Tr().SetEulerAngles(With(Tr().GetEulerAngles(), 1, y)); }
void Base::SetRotationZ(float z) { Tr().SetEulerAngles(With(Tr().GetEulerAngles(), 2, z)); }
void Base::SetLocalRotationX(float x) { Tr().SetLocalEulerAngles(With(Tr().GetLocalEulerAngles(), 0, x)); }
void Base::SetLocalRotationY(float y) { Tr().SetLocalEulerAngles(With(Tr().GetLocalEulerAngles(), 1, y)); }
void Base::SetLocalRotationZ(float z) { Tr().SetLocalEulerAngles(With(Tr().GetLocalEulerAngles(), 2, z)); }
void Base::SetScale(eng::Vector3 scale) { Tr().SetLocalScale(scale); }
// Replaces the current scale rather than multiplying it: a factor of 2 gives (2, 2, 2) whatever
// was there before.
void Base::SetScale(float factor) { Tr().SetLocalScale({factor, factor, factor}); }
void Base::SetScale(float x, float y, float z) { Tr().SetLocalScale({x, y, z}); }
void Base::SetScaleX(float x) { Tr().SetLocalScale(With(Tr().GetLocalScale(), 0, x)); }
void Base::SetScaleY(float y) { Tr().SetLocalScale(With(Tr().GetLocalScale(), 1, y)); }
void Base::SetScaleZ(float z) { Tr().SetLocalScale(With(Tr().GetLocalScale(), 2, z)); }

}  // namespace Kestrin::Core
