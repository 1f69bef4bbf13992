#include "framework/core/base.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/property_id.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/custom_fade_all.h"

namespace Kestrin::Core {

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

namespace {
eng::TweenManager& Tweens() { return eng::Engine::Current()->Tweens(); }
bool IdMatches(const eng::Sequence& s, std::string_view id) {
  return !s.Id().empty() && s.Id() == id;
}

eng::Color WithAlpha(eng::Color c, float a) {
  c.a = a;
  return c;
}
eng::Color WithRGB(eng::Color rgb, float a) { return WithAlpha(rgb, a); }
}  // namespace

// ---- lookups: each raises before anything is touched, so a failing helper changes nothing ----

eng::Transform& Base::Tr() const {
  eng::Transform* t = GetTransform();
  if (!t) throw NullReferenceException();
  return *t;
}

namespace {
eng::RectTransform* RectOf(const Base& b) { return eng::GetRectTransform(b.GetGameObject()); }
eng::RectTransform& RectOrBadCast(const Base& b) {
  if (auto* r = RectOf(b)) return *r;
  throw InvalidCastException();
}
eng::RectTransform& RectOrNull(const Base& b) {
  if (auto* r = RectOf(b)) return *r;
  throw NullReferenceException();
}
eng::Graphic* GraphicOf(const Base& b) { return b.GetComponent<eng::Graphic>(); }
eng::Renderer* RendererOf(const Base& b) { return b.GetComponent<eng::Renderer>(); }
eng::Renderer& RendererOrNotImplemented(const Base& b) {
  if (auto* r = RendererOf(b)) return *r;
  throw NotImplementedException();
}
eng::Renderer& RendererOrNull(const Base& b) {
  if (auto* r = RendererOf(b)) return *r;
  throw NullReferenceException();
}
// The engine copies the shared material here on first use; a renderer with nothing to copy has none.
eng::Material& OwnMaterial(eng::Renderer& r) {
  if (auto* m = r.GetMaterial()) return *m;
  throw NullReferenceException();
}
eng::Material& SharedMaterial(const eng::Renderer& r) {
  if (auto* m = r.GetSharedMaterial()) return *m;
  throw NullReferenceException();
}
eng::Image& ImageOf(const Base& b) {
  if (auto* i = b.GetComponent<eng::Image>()) return *i;
  throw NotImplementedException();
}
float TargetAlpha(const eng::Graphic& g, float value) {
  if (auto* marker = g.GetComponent<CustomFadeAll>()) return marker->CustomFade();
  return value;
}
}  // namespace

// ---- colliders and activation ----

eng::Collider* Base::GetCollider() { return GetComponent<eng::Collider>(); }
eng::BoxCollider* Base::GetBoxCollider() { return GetComponent<eng::BoxCollider>(); }
eng::SphereCollider* Base::GetSphereCollider() { return GetComponent<eng::SphereCollider>(); }
eng::CapsuleCollider* Base::GetCapsuleCollider() { return GetComponent<eng::CapsuleCollider>(); }
void Base::SetColliderTrigger(bool isTrigger) {
  eng::Collider* c = GetCollider();
  if (!c) throw NullReferenceException();
  c->SetTrigger(isTrigger);
}

void Base::Activate() {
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
  OwnMaterial(RendererOrNotImplemented(*this)).SetFloat(propertyId, value);
}

// ---- rect ----

eng::Vector2 Base::GetAnchoredPosition() { return RectOrBadCast(*this).GetAnchoredPosition(); }
float Base::GetAnchoredPositionX() { return RectOrBadCast(*this).GetAnchoredPosition().x; }
float Base::GetAnchoredPositionY() { return RectOrBadCast(*this).GetAnchoredPosition().y; }
void Base::SetAnchoredPosition(eng::Vector2 position) { RectOrBadCast(*this).SetAnchoredPosition(position); }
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
eng::Vector2 Base::GetRectSize() { return RectOrNull(*this).GetSizeDelta(); }
void Base::SetRectSize(eng::Vector2 size) { RectOrBadCast(*this).SetSizeDelta(size); }
float Base::GetRectHeight() { return RectOrNull(*this).GetSizeDelta().y; }
void Base::SetRectHeight(float height) {
  auto& r = RectOrBadCast(*this);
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
  if (b.GetComponent<eng::Image>()) return RectOrNull(b).GetSizeDelta()[axis];
  if (auto* e = b.GetComponent<eng::ILayoutElement>())
    return axis == 0 ? e->GetPreferredWidth() : e->GetPreferredHeight();
  if (auto* r = RectOf(b)) return r->GetSizeDelta()[axis];
  throw NotImplementedException();
}
}  // namespace

float Base::GetPreferredWidth() { return PreferredSize(*this, 0); }
float Base::GetPreferredHeight() { return PreferredSize(*this, 1); }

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
eng::Vector3 Base::GetScale() { return Tr().GetLocalScale(); }
float Base::GetScaleX() { return GetScale().x; }
float Base::GetScaleY() { return GetScale().y; }
float Base::GetScaleZ() { return GetScale().z; }

// ---- transform setters ----

namespace {
eng::Vector3 With(eng::Vector3 v, int axis, float value) {
  v[axis] = value;
  return v;
}
}  // namespace

void Base::SetPosition(eng::Vector3 position) { Tr().SetPosition(position); }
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
void Base::SetRotationX(float x) { Tr().SetEulerAngles(With(Tr().GetEulerAngles(), 0, x)); }
void Base::SetRotationY(float y) { Tr().SetEulerAngles(With(Tr().GetEulerAngles(), 1, y)); }
void Base::SetRotationZ(float z) { Tr().SetEulerAngles(With(Tr().GetEulerAngles(), 2, z)); }
void Base::SetLocalRotationX(float x) { Tr().SetLocalEulerAngles(With(Tr().GetLocalEulerAngles(), 0, x)); }
void Base::SetLocalRotationY(float y) { Tr().SetLocalEulerAngles(With(Tr().GetLocalEulerAngles(), 1, y)); }
void Base::SetLocalRotationZ(float z) { Tr().SetLocalEulerAngles(With(Tr().GetLocalEulerAngles(), 2, z)); }
void Base::SetScale(eng::Vector3 scale) { Tr().SetLocalScale(scale); }
void Base::SetScale(float factor) { Tr().SetLocalScale({factor, factor, factor}); }
void Base::SetScale(float x, float y, float z) { Tr().SetLocalScale({x, y, z}); }
void Base::SetScaleX(float x) { Tr().SetLocalScale(With(Tr().GetLocalScale(), 0, x)); }
void Base::SetScaleY(float y) { Tr().SetLocalScale(With(Tr().GetLocalScale(), 1, y)); }
void Base::SetScaleZ(float z) { Tr().SetLocalScale(With(Tr().GetLocalScale(), 2, z)); }

void Base::OnDisabled() { KillSequences(false); }

eng::Sequence Base::Sequence(std::initializer_list<eng::Tween> tweens) {
  return Sequence(std::vector<eng::Tween>(tweens));
}

eng::Sequence Base::Sequence(const std::vector<eng::Tween>& tweens) {
  eng::Sequence s = Tweens().CreateSequence();
  // The layer is read once, here: moving the object later does not change a running sequence.
  const int ui = eng::Layers::NameToLayer("UI");
  if (ui >= 0 && GetGameObject() && GetGameObject()->GetLayer() == ui) s.SetUpdate(true);
  for (const auto& t : tweens) s.Append(t);
  s.SetTarget(this);
  s.OnKill([this, s] { Forget(s); });
  sequences.push_back(s);
  return s;
}

void Base::Forget(const eng::Sequence& s) {
  for (auto it = sequences.begin(); it != sequences.end(); ++it) {
    if (*it == s) {
      sequences.erase(it);
      return;
    }
  }
}

void Base::PauseSequence(std::string_view id) {
  for (auto s : sequences)
    if (IdMatches(s, id)) s.Pause();
}

void Base::PauseSequences() {
  for (auto s : sequences) s.Pause();
}

void Base::ResumeSequence(std::string_view id) {
  for (auto s : sequences)
    if (IdMatches(s, id)) s.Play();
}

void Base::ResumeSequences() {
  for (auto s : sequences) s.Play();
}

void Base::KillSequence(std::string_view id, bool complete) {
  for (int i = static_cast<int>(sequences.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(sequences.size())) continue;  // a kill's callbacks shortened the list
    eng::Sequence s = sequences[static_cast<std::size_t>(i)];
    if (!IdMatches(s, id)) continue;
    sequences.erase(sequences.begin() + i);
    s.Kill(complete);
  }
}

void Base::KillSequences(bool complete) {
  for (int i = static_cast<int>(sequences.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(sequences.size())) continue;
    eng::Sequence s = sequences[static_cast<std::size_t>(i)];
    s.Kill(complete);
  }
  sequences.clear();
}

bool Base::ContainsSequence(std::string_view id) const {
  for (const auto& s : sequences)
    if (IdMatches(s, id)) return true;
  return false;
}

bool Base::IsAnySequenceRunning() const { return !sequences.empty(); }

eng::Tween Base::Delay(float delay) {
  eng::Sequence s = Tweens().CreateSequence();
  s.AppendInterval(delay);
  return s;
}

eng::Tween Base::OnFinish(std::function<void()> callback) {
  eng::Sequence s = Tweens().CreateSequence();
  s.AppendCallback(std::move(callback));
  return s;
}

eng::Sequence Base::DelaySequence(float delay, std::function<void()> onFinish) {
  return Sequence({Delay(delay), OnFinish([onFinish = std::move(onFinish)] {
                     if (onFinish) onFinish();
                   })});
}

// ---- tween makers: each tween targets what it animates, so it dies with it ----

eng::Tween Base::MovePath(std::vector<eng::Vector3> points, float duration) {
  eng::Transform* t = &Tr();
  return Tweens()
      .ToPath([t] { return t->GetPosition(); }, [t](eng::Vector3 v) { t->SetPosition(v); }, std::move(points),
              duration, eng::PathType::CatmullRom, 10)
      .SetTarget(t);
}

namespace {
eng::Tween MoveWorld(eng::Transform* t, int axis, float end, float duration) {
  return Tweens()
      .To([t, axis] { return t->GetPosition()[axis]; },
          [t, axis](float v) { t->SetPosition(With(t->GetPosition(), axis, v)); }, end, duration)
      .SetTarget(t);
}
eng::Tween MoveLocalAxis(eng::Transform* t, int axis, float end, float duration) {
  return Tweens()
      .To([t, axis] { return t->GetLocalPosition()[axis]; },
          [t, axis](float v) { t->SetLocalPosition(With(t->GetLocalPosition(), axis, v)); }, end, duration)
      .SetTarget(t);
}
eng::Tween MoveAnchoredAxis(eng::RectTransform* r, int axis, float end, float duration) {
  return Tweens()
      .To([r, axis] { return r->GetAnchoredPosition()[axis]; },
          [r, axis](float v) {
            eng::Vector2 p = r->GetAnchoredPosition();
            p[axis] = v;
            r->SetAnchoredPosition(p);
          },
          end, duration)
      .SetTarget(r);
}
eng::Tween RotateWorldEuler(eng::Transform* t, eng::Vector3 end, float duration) {
  return Tweens()
      .ToEuler([t] { return t->GetRotation(); }, [t](eng::Quaternion q) { t->SetRotation(q); }, end, duration, true)
      .SetTarget(t);
}
eng::Tween RotateLocalEuler(eng::Transform* t, eng::Vector3 end, float duration) {
  return Tweens()
      .ToEuler([t] { return t->GetLocalRotation(); }, [t](eng::Quaternion q) { t->SetLocalRotation(q); }, end,
               duration, true)
      .SetTarget(t);
}
eng::Tween ScaleAxis(eng::Transform* t, int axis, float end, float duration) {
  return Tweens()
      .To([t, axis] { return t->GetLocalScale()[axis]; },
          [t, axis](float v) { t->SetLocalScale(With(t->GetLocalScale(), axis, v)); }, end, duration)
      .SetTarget(t);
}
eng::Tween GraphicAlpha(eng::Graphic* g, float end, float duration) {
  return Tweens().To([g] { return g->color.a; }, [g](float v) { g->color.a = v; }, end, duration).SetTarget(g);
}
// The own material belongs to the renderer, so the renderer is the target and the copy is fetched on each
// step: a material swapped in meanwhile is the one that gets animated, and none at all is skipped.
eng::Tween OwnMaterialAlpha(eng::Renderer* r, float end, float duration, int id) {
  OwnMaterial(*r);
  return Tweens()
      .To([r, id] { return r->GetMaterial() ? r->GetMaterial()->GetColor(id).a : 0.0f; },
          [r, id](float v) {
            if (eng::Material* m = r->GetMaterial()) m->SetColor(id, WithAlpha(m->GetColor(id), v));
          },
          end, duration)
      .SetTarget(r);
}
eng::Tween SizeDeltaTo(eng::RectTransform* r, eng::Vector2 end, float duration) {
  return Tweens()
      .To([r] { return r->GetSizeDelta(); }, [r](eng::Vector2 v) { r->SetSizeDelta(v); }, end, duration)
      .SetTarget(r);
}
}  // namespace

eng::Tween Base::Move(eng::Vector3 endValue, float duration) {
  eng::Transform* t = &Tr();
  return Tweens()
      .To([t] { return t->GetPosition(); }, [t](eng::Vector3 v) { t->SetPosition(v); }, endValue, duration)
      .SetTarget(t);
}
eng::Tween Base::MoveX(float endValue, float duration) { return MoveWorld(&Tr(), 0, endValue, duration); }
eng::Tween Base::MoveY(float endValue, float duration) { return MoveWorld(&Tr(), 1, endValue, duration); }
eng::Tween Base::MoveZ(float endValue, float duration) { return MoveWorld(&Tr(), 2, endValue, duration); }
eng::Tween Base::MoveLocal(eng::Vector3 endValue, float duration) {
  eng::Transform* t = &Tr();
  return Tweens()
      .To([t] { return t->GetLocalPosition(); }, [t](eng::Vector3 v) { t->SetLocalPosition(v); }, endValue,
          duration)
      .SetTarget(t);
}
eng::Tween Base::MoveLocalX(float endValue, float duration) { return MoveLocalAxis(&Tr(), 0, endValue, duration); }
eng::Tween Base::MoveLocalY(float endValue, float duration) { return MoveLocalAxis(&Tr(), 1, endValue, duration); }
eng::Tween Base::MoveLocalZ(float endValue, float duration) { return MoveLocalAxis(&Tr(), 2, endValue, duration); }
eng::Tween Base::MoveAnchored(eng::Vector2 endValue, float duration) {
  eng::RectTransform* r = &RectOrBadCast(*this);
  return Tweens()
      .To([r] { return r->GetAnchoredPosition(); }, [r](eng::Vector2 v) { r->SetAnchoredPosition(v); }, endValue,
          duration)
      .SetTarget(r);
}
eng::Tween Base::MoveAnchoredX(float endValue, float duration) {
  return MoveAnchoredAxis(&RectOrBadCast(*this), 0, endValue, duration);
}
eng::Tween Base::MoveAnchoredY(float endValue, float duration) {
  return MoveAnchoredAxis(&RectOrBadCast(*this), 1, endValue, duration);
}
eng::Tween Base::Rotate(eng::Quaternion endValue, float duration) {
  eng::Transform* t = &Tr();
  return Tweens()
      .To([t] { return t->GetRotation(); }, [t](eng::Quaternion q) { t->SetRotation(q); }, endValue, duration)
      .SetTarget(t);
}
eng::Tween Base::Rotate(eng::Vector3 endValue, float duration) { return RotateWorldEuler(&Tr(), endValue, duration); }
eng::Tween Base::RotateX(float endValue, float duration) {
  return RotateWorldEuler(&Tr(), {endValue, GetRotationY(), GetRotationZ()}, duration);
}
eng::Tween Base::RotateY(float endValue, float duration) {
  return RotateWorldEuler(&Tr(), {GetRotationX(), endValue, GetRotationZ()}, duration);
}
eng::Tween Base::RotateZ(float endValue, float duration) {
  return RotateWorldEuler(&Tr(), {GetRotationX(), GetRotationY(), endValue}, duration);
}
eng::Tween Base::RotateLocal(eng::Quaternion endValue, float duration) {
  eng::Transform* t = &Tr();
  return Tweens()
      .To([t] { return t->GetLocalRotation(); }, [t](eng::Quaternion q) { t->SetLocalRotation(q); }, endValue,
          duration)
      .SetTarget(t);
}
eng::Tween Base::RotateLocal(eng::Vector3 endValue, float duration) {
  return RotateLocalEuler(&Tr(), endValue, duration);
}
eng::Tween Base::RotateLocalX(float endValue, float duration) {
  return RotateLocalEuler(&Tr(), {endValue, GetLocalRotationY(), GetLocalRotationZ()}, duration);
}
eng::Tween Base::RotateLocalY(float endValue, float duration) {
  return RotateLocalEuler(&Tr(), {GetLocalRotationX(), endValue, GetLocalRotationZ()}, duration);
}
eng::Tween Base::RotateLocalZ(float endValue, float duration) {
  return RotateLocalEuler(&Tr(), {GetLocalRotationX(), GetLocalRotationY(), endValue}, duration);
}
eng::Tween Base::Scale(eng::Vector3 endValue, float duration) {
  eng::Transform* t = &Tr();
  return Tweens()
      .To([t] { return t->GetLocalScale(); }, [t](eng::Vector3 v) { t->SetLocalScale(v); }, endValue, duration)
      .SetTarget(t);
}
eng::Tween Base::Scale(float endValue, float duration) { return Scale(eng::Vector3{endValue, endValue, endValue}, duration); }
eng::Tween Base::ScaleX(float endValue, float duration) { return ScaleAxis(&Tr(), 0, endValue, duration); }
eng::Tween Base::ScaleY(float endValue, float duration) { return ScaleAxis(&Tr(), 1, endValue, duration); }
eng::Tween Base::ScaleZ(float endValue, float duration) { return ScaleAxis(&Tr(), 2, endValue, duration); }

eng::Tween Base::Fade(float endValue, float duration) {
  if (auto* g = GraphicOf(*this)) return GraphicAlpha(g, endValue, duration);
  if (!RendererOf(*this)) throw NotImplementedException();
  return Fade(endValue, duration, KestrinMainColorPropertyID);
}
eng::Tween Base::FadeSharedMaterial(float endValue, float duration) {
  RendererOrNotImplemented(*this);
  return FadeSharedMaterial(endValue, duration, KestrinMainColorPropertyID);
}
eng::Tween Base::Fade(float endValue, float duration, int propertyId) {
  return OwnMaterialAlpha(&RendererOrNull(*this), endValue, duration, propertyId);
}
eng::Tween Base::FadeSharedMaterial(float endValue, float duration, int propertyId) {
  eng::Material* m = &SharedMaterial(RendererOrNull(*this));
  return Tweens()
      .To([m, propertyId] { return m->GetColor(propertyId).a; },
          [m, propertyId](float v) { m->SetColor(propertyId, WithAlpha(m->GetColor(propertyId), v)); }, endValue,
          duration)
      .SetTarget(m);
}
eng::Tween Base::MaterialFloat(float endValue, float duration, int propertyId) {
  eng::Renderer* r = &RendererOrNotImplemented(*this);
  OwnMaterial(*r);
  return Tweens()
      .To([r, propertyId] { return r->GetMaterial() ? r->GetMaterial()->GetFloat(propertyId) : 0.0f; },
          [r, propertyId](float v) {
            if (eng::Material* m = r->GetMaterial()) m->SetFloat(propertyId, v);
          },
          endValue, duration)
      .SetTarget(r);
}
eng::Tween Base::Color(eng::Color endValue, float duration) {
  if (auto* g = GraphicOf(*this))
    return Tweens().To([g] { return g->color; }, [g](eng::Color c) { g->color = c; }, endValue, duration).SetTarget(g);
  if (!RendererOf(*this)) throw NotImplementedException();
  return Color(endValue, duration, KestrinMainColorPropertyID);
}
eng::Tween Base::Color(eng::Color endValue, float duration, int propertyId) {
  eng::Renderer* r = &RendererOrNull(*this);
  OwnMaterial(*r);
  return Tweens()
      .To([r, propertyId] { return r->GetMaterial() ? r->GetMaterial()->GetColor(propertyId) : eng::Color{}; },
          [r, propertyId](eng::Color c) {
            if (eng::Material* m = r->GetMaterial()) m->SetColor(propertyId, c);
          },
          endValue, duration)
      .SetTarget(r);
}
eng::Tween Base::DoRectSizeDelta(eng::Vector2 endValue, float duration) {
  return SizeDeltaTo(&RectOrNull(*this), endValue, duration);
}
eng::Tween Base::DoRectHeight(float endValue, float duration) {
  eng::RectTransform* r = &RectOrNull(*this);
  return SizeDeltaTo(r, {r->GetSizeDelta().x, endValue}, duration);
}
eng::Tween Base::DoRectWidth(float endValue, float duration) {
  eng::RectTransform* r = &RectOrNull(*this);
  return SizeDeltaTo(r, {endValue, r->GetSizeDelta().y}, duration);
}
eng::Tween Base::FillAmount(float endValue, float duration) {
  eng::Image* i = &ImageOf(*this);
  return Tweens()
      .To([i] { return i->GetFillAmount(); }, [i](float v) { i->SetFillAmount(v); }, endValue, duration)
      .SetTarget(i);
}
eng::Tween Base::ShakePosition(float duration, eng::Vector3 strength, int vibrato, float randomness, bool snapping,
                               bool fadeOut) {
  eng::Transform* t = &Tr();
  return Tweens()
      .ShakePosition([t] { return t->GetLocalPosition(); }, [t](eng::Vector3 v) { t->SetLocalPosition(v); },
                     duration, strength, vibrato, randomness, snapping, fadeOut)
      .SetTarget(t);
}
eng::Tween Base::ShakePosition(float duration, float strength, int vibrato, float randomness, bool snapping,
                               bool fadeOut) {
  return ShakePosition(duration, eng::Vector3{strength, strength, strength}, vibrato, randomness, snapping, fadeOut);
}

eng::Sequence Base::FadeAll(float endValue, float duration, eng::Ease ease, std::function<void()> onFinish) {
  // Every graphic gets a sequence of its own so the fades run side by side, all owned by this component.
  for (eng::Graphic* g : GetComponentsInChildren<eng::Graphic>(false))
    Sequence({GraphicAlpha(g, TargetAlpha(*g, endValue), duration).SetEase(ease)});
  return Sequence({Delay(duration), OnFinish([onFinish = std::move(onFinish)] {
                     if (onFinish) onFinish();
                   })});
}

// ---- colour and alpha ----

float Base::GetFade() { return GetColor().a; }
float Base::GetFade(int propertyId) { return GetColor(propertyId).a; }
void Base::SetFade(float value) {
  if (auto* g = GraphicOf(*this)) {
    g->color.a = value;
    return;
  }
  SetFade(value, KestrinMainColorPropertyID);
}
void Base::SetFade(float value, int propertyId) {
  eng::Material& m = OwnMaterial(RendererOrNotImplemented(*this));
  m.SetColor(propertyId, WithAlpha(m.GetColor(propertyId), value));
}
eng::Color Base::GetColor() {
  if (auto* g = GraphicOf(*this)) return g->color;
  return GetColor(KestrinMainColorPropertyID);
}
eng::Color Base::GetColor(int propertyId) { return OwnMaterial(RendererOrNotImplemented(*this)).GetColor(propertyId); }
void Base::SetColor(eng::Color color) {
  if (auto* g = GraphicOf(*this)) {
    g->color = color;
    return;
  }
  SetColor(color, KestrinMainColorPropertyID);
}
void Base::SetColorRGB(eng::Color color) {
  if (auto* g = GraphicOf(*this)) {
    g->color = WithRGB(color, g->color.a);
    return;
  }
  SetColorRGB(color, KestrinMainColorPropertyID);
}
void Base::SetColor(eng::Color color, int propertyId) {
  OwnMaterial(RendererOrNotImplemented(*this)).SetColor(propertyId, color);
}
void Base::SetColorRGB(eng::Color color, int propertyId) {
  eng::Material& m = OwnMaterial(RendererOrNotImplemented(*this));
  m.SetColor(propertyId, WithRGB(color, m.GetColor(propertyId).a));
}
void Base::SetFadeAll(float value, bool includeInactive) {
  for (eng::Graphic* g : GetComponentsInChildren<eng::Graphic>(includeInactive)) g->color.a = value;
}
void Base::SetFadeAllWithCustomFade(float value) {
  for (eng::Graphic* g : GetComponentsInChildren<eng::Graphic>(true)) g->color.a = TargetAlpha(*g, value);
}
void Base::SetFillAmount(float amount) { ImageOf(*this).SetFillAmount(amount); }
float Base::GetFillAmount() { return ImageOf(*this).GetFillAmount(); }

eng::Routine Base::DelayRoutine(float delay, std::function<void()> action, bool timeIndependent) {
  float t = delay;
  while (t >= 0) {
    t -= timeIndependent ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime();
    co_await eng::NextFrame{};
  }
  action();
}

eng::RoutineHandle Base::DelayAction(float delay, std::function<void()> action, bool timeIndependent) {
  return StartRoutine(DelayRoutine(delay, std::move(action), timeIndependent));
}

std::vector<eng::UiRaycastResult> Base::GetEventSystemRaycastResults() {
  std::vector<eng::UiRaycastResult> results;
  if (auto* provider = eng::UiRaycastProvider::Current()) provider->RaycastAll(eng::Input::MousePosition(), results);
  return results;
}

bool Base::IsPointerOverUIElement() { return IsPointerOverUIElement(GetEventSystemRaycastResults()); }

bool Base::IsPointerOverUIElement(const std::vector<eng::UiRaycastResult>& results) {
  const int ui = eng::Layers::NameToLayer("UI");
  for (const auto& r : results)
    if (auto* g = r.gameObject.Get(); g && g->GetLayer() == ui) return true;
  return false;
}

}  // namespace Kestrin::Core
