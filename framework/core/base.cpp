/*
 * Implements the part of the component base that acts directly on the owning object: its
 * colliders, active state, materials, rigid body and place in the hierarchy, plus the test for a
 * pointer over the UI. Components are looked up on each call instead of being cached, so one added
 * or removed at run time is noticed. Helpers that cannot work without their component throw before
 * they change anything.
 */
#include "framework/core/base.h"

#include "engine/core/property_id.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "framework/core/base_lookups.h"

namespace Kestrin::Core {

using namespace base_detail;

// These ids are filled during static initialisation, so a static initialiser in another source
// file cannot count on them being set yet.
const int Base::KestrinMainColorPropertyID = eng::PropertyToID("_Color");
const int Base::KestrinSkinColorPropertyID = eng::PropertyToID("_SkinColor");
const int Base::KestrinShadowColorPropertyID = eng::PropertyToID("_ShadowColor");
const int Base::KestrinMainTexturePropertyID = eng::PropertyToID("_MainTex");
const int Base::KestrinOverrideColorLerpPropertyID = eng::PropertyToID("_OverrideColorLerp");
const int Base::KestrinOverrideColorPropertyID = eng::PropertyToID("_OverrideColor");
const int Base::KestrinOverrideMainTexturePropertyID = eng::PropertyToID("_OverrideMainTex");
const int Base::KestrinOverrideMainColorsLerpPropertyID = eng::PropertyToID("_OverrideMainColorsLerp");
const int Base::KestrinSpecularColorPropertyID = eng::PropertyToID("_SpecularColor");
const int Base::KestrinRimColorPropertyID = eng::PropertyToID("_RimColor");

// ---- the transform every placement helper acts on ----

eng::Transform& Base::Tr() const {
  eng::Transform* t = GetTransform();
  if (!t) throw NullReferenceException();
  return *t;
}

// ---- colliders and activation ----

eng::Collider* Base::GetCollider() { return GetComponent<eng::Collider>(); }
eng::BoxCollider* Base::GetBoxCollider() { return GetComponent<eng::BoxCollider>(); }
eng::SphereCollider* Base::GetSphereCollider() { return GetComponent<eng::SphereCollider>(); }
eng::CapsuleCollider* Base::GetCapsuleCollider() { return GetComponent<eng::CapsuleCollider>(); }
void Base::SetColliderTrigger(bool isTrigger) {
  // Goes through the virtual getter, so a class that overrides GetCollider also redirects this
  // setter.
  eng::Collider* c = GetCollider();
  if (!c) throw NullReferenceException();
  c->SetTrigger(isTrigger);
}

void Base::Activate() {
  // Without an object this quietly does nothing, unlike the component setters, which throw.
  if (auto* g = GetGameObject()) g->SetActive(true);
}
void Base::Deactivate() {
  if (auto* g = GetGameObject()) g->SetActive(false);
}

// ---- materials ----

void Base::SetMaterial(eng::Material* material) { RendererOrNotImplemented(*this).SetMaterial(material); }
void Base::SetSharedMaterial(eng::Material* material) {
  RendererOrNotImplemented(*this).SetSharedMaterial(material);
}
void Base::SetMaterialFloat(float value, int propertyId) {
  // The renderer is resolved first, so a missing one raises before an own material is asked for.
  OwnMaterial(RendererOrNotImplemented(*this)).SetFloat(propertyId, value);
}

// ---- rigid body ----

eng::Rigidbody* Base::GetRigidbody() { return GetComponent<eng::Rigidbody>(); }
void Base::SetRigidbodyKinematic(bool isKinematic) {
  eng::Rigidbody* rb = GetRigidbody();
  if (!rb) throw NullReferenceException();
  rb->SetKinematic(isKinematic);
}
void Base::SetRigidbodyCollisionDetection(eng::CollisionDetectionMode mode) {
  eng::Rigidbody* rb = GetRigidbody();
  if (!rb) throw NullReferenceException();
  rb->SetCollisionDetectionMode(mode);
}

// ---- hierarchy ----

void Base::SetParent(eng::Transform* parent) { Tr().SetParent(parent, true); }
void Base::Unparent() { Tr().SetParent(nullptr, true); }
void Base::SetSiblingIndex(int index) { Tr().SetSiblingIndex(index); }

// ---- pointer over the UI ----

std::vector<eng::UiRaycastResult> Base::GetEventSystemRaycastResults() {
  std::vector<eng::UiRaycastResult> results;
  // Without a provider the list stays empty, which makes the pointer test answer false.
  if (auto* provider = eng::UiRaycastProvider::Current()) provider->RaycastAll(eng::Input::MousePosition(), results);
  return results;
}

// Casts afresh on each call; a caller that already holds the hits can pass them to the other
// overload.
bool Base::IsPointerOverUIElement() { return IsPointerOverUIElement(GetEventSystemRaycastResults()); }

bool Base::IsPointerOverUIElement(const std::vector<eng::UiRaycastResult>& results) {
  const int ui = eng::Layers::NameToLayer("UI");
  // One hit on the layer is enough, wherever it stands in the list: a hit on another layer
  // followed by one on "UI" gives true. A hit whose reference yields no object is passed over.
  for (const auto& r : results)
    if (auto* g = r.gameObject.Get(); g && g->GetLayer() == ui) return true;
  return false;
}

}  // namespace Kestrin::Core
