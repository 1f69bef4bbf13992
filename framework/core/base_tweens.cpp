/*
 * Creates the tweens that animate position, rotation, scale, rect size, fill, colour, alpha and
 * material values. A maker first looks up the object it will animate, then gives the tween manager
 * a getter and a setter that capture a raw pointer to it. SetTarget must name that same object,
 * because the tween's lifetime is tied to its target and the lambdas do not check the pointer. The
 * makers hand back a bare tween that the component does not track; only FadeAll goes through
 * Sequence() and so adds to the owned list.
 */
#include "framework/core/base.h"

#include "engine/core/transform.h"
#include "framework/core/base_lookups.h"

namespace Kestrin::Core {

using namespace base_detail;

// ---- tween makers: each tween targets what it animates, so it dies with it ----

eng::Tween Base::MovePath(std::vector<eng::Vector3> points, float duration) {
  // The lambdas hold the transform rather than this component, so the captured pointer and the
  // tween's target are the same object.
  eng::Transform* t = &Tr();
  return Tweens()
      .ToPath([t] { return t->GetPosition(); }, [t](eng::Vector3 v) { t->SetPosition(v); }, std::move(points),
              duration, eng::PathType::CatmullRom, 10)
      .SetTarget(t);
}

namespace {
// Drives one axis only. The setter reads the position again on each step and replaces that axis,
// so MoveX and MoveY can run together without undoing each other. At (0, 5, 0), an x tween that
// has reached 3 writes (3, 5, 0).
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
            // Read again on each step, so a change made to the other axis during the tween is
            // kept.
            eng::Vector2 p = r->GetAnchoredPosition();
            p[axis] = v;
            r->SetAnchoredPosition(p);
          },
          end, duration)
      .SetTarget(r);
}
// The end is given as three angles while the getter and setter exchange quaternions. Each step
// writes the whole rotation, so two of these running on one transform overwrite each other, unlike
// the single-axis moves.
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
// Touches alpha alone, so red, green or blue changed during the fade is kept.
eng::Tween GraphicAlpha(eng::Graphic* g, float end, float duration) {
  return Tweens().To([g] { return g->color.a; }, [g](float v) { g->color.a = v; }, end, duration).SetTarget(g);
}
// The own material belongs to the renderer, so the renderer is the target and the copy is fetched on each
// step: a material swapped in meanwhile is the one that gets animated, and none at all is skipped.
eng::Tween OwnMaterialAlpha(eng::Renderer* r, float end, float duration, int id) {
  // Called for its check: a renderer without a material raises here, at the call, instead of
  // yielding a tween whose steps do nothing.
  OwnMaterial(*r);
  return Tweens()
      .To([r, id] { return r->GetMaterial() ? r->GetMaterial()->GetColor(id).a : 0.0f; },
          [r, id](float v) {
            if (eng::Material* m = r->GetMaterial()) m->SetColor(id, WithAlpha(m->GetColor(id), v));
          },
          end, duration)
      .SetTarget(r);
}
// Writes both axes on each step, so a caller that wants to change one must pass the current value
// of the other.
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
// Without a RectTransform the anchored moves raise InvalidCastException, while the rect size
// tweens further down raise NullReferenceException.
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
  // The y and z angles are read once, when the tween is made, and become part of the end value.
  // With angles (10, 20, 30), RotateX(90) heads for (90, 20, 30), and a y changed by other code
  // meanwhile is overwritten.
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
  // The kept angles come from the local getters because the end is applied to the local rotation;
  // world angles would be wrong under a rotated parent.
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
// The explicit Vector3 selects the overload above: 2 becomes (2, 2, 2).
eng::Tween Base::Scale(float endValue, float duration) { return Scale(eng::Vector3{endValue, endValue, endValue}, duration); }
eng::Tween Base::ScaleX(float endValue, float duration) { return ScaleAxis(&Tr(), 0, endValue, duration); }
eng::Tween Base::ScaleY(float endValue, float duration) { return ScaleAxis(&Tr(), 1, endValue, duration); }
eng::Tween Base::ScaleZ(float endValue, float duration) { return ScaleAxis(&Tr(), 2, endValue, duration); }

eng::Tween Base::Fade(float endValue, float duration) {
  // A graphic wins when the object has a renderer as well.
  if (auto* g = GraphicOf(*this)) return GraphicAlpha(g, endValue, duration);
  // Tested here because the overload with a property id raises NullReferenceException for a
  // missing renderer, while this form reports NotImplementedException.
  if (!RendererOf(*this)) throw NotImplementedException();
  return Fade(endValue, duration, KestrinMainColorPropertyID);
}
eng::Tween Base::FadeSharedMaterial(float endValue, float duration) {
  // The result is dropped; the call makes a missing renderer raise NotImplementedException before
  // the overload's own lookup can raise NullReferenceException.
  RendererOrNotImplemented(*this);
  return FadeSharedMaterial(endValue, duration, KestrinMainColorPropertyID);
}
eng::Tween Base::Fade(float endValue, float duration, int propertyId) {
  return OwnMaterialAlpha(&RendererOrNull(*this), endValue, duration, propertyId);
}
eng::Tween Base::FadeSharedMaterial(float endValue, float duration, int propertyId) {
  // The material itself is captured and made the target, so the tween stays with this one even if
  // the renderer is given another later. Other renderers that share it change with it.
  eng::Material* m = &SharedMaterial(RendererOrNull(*this));
  return Tweens()
      .To([m, propertyId] { return m->GetColor(propertyId).a; },
          [m, propertyId](float v) { m->SetColor(propertyId, WithAlpha(m->GetColor(propertyId), v)); }, endValue,
          duration)
      .SetTarget(m);
}
eng::Tween Base::MaterialFloat(float endValue, float duration, int propertyId) {
  eng::Renderer* r = &RendererOrNotImplemented(*this);
  // Raises at once when there is no material. After that the lambdas look it up on each step and
  // tolerate its absence.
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
  // Drives alpha along with the other channels, so a Fade running on the same graphic competes
  // with it.
  if (auto* g = GraphicOf(*this))
    return Tweens().To([g] { return g->color; }, [g](eng::Color c) { g->color = c; }, endValue, duration).SetTarget(g);
  if (!RendererOf(*this)) throw NotImplementedException();
  return Color(endValue, duration, KestrinMainColorPropertyID);
}
eng::Tween Base::Color(eng::Color endValue, float duration, int propertyId) {
  eng::Renderer* r = &RendererOrNull(*this);
  OwnMaterial(*r);
  // If the material disappears while the tween runs, the getter answers with a default colour and
  // the setter does nothing, so neither dereferences null.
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
  // The width is fixed when the tween is made: from (100, 50), an end of 80 gives (100, 80). A
  // width changed by other code meanwhile is overwritten on the next step.
  return SizeDeltaTo(r, {r->GetSizeDelta().x, endValue}, duration);
}
eng::Tween Base::DoRectWidth(float endValue, float duration) {
  eng::RectTransform* r = &RectOrNull(*this);
  return SizeDeltaTo(r, {endValue, r->GetSizeDelta().y}, duration);
}
eng::Tween Base::FillAmount(float endValue, float duration) {
  // Only an Image will do here; any other graphic raises NotImplementedException.
  eng::Image* i = &ImageOf(*this);
  return Tweens()
      .To([i] { return i->GetFillAmount(); }, [i](float v) { i->SetFillAmount(v); }, endValue, duration)
      .SetTarget(i);
}
eng::Tween Base::ShakePosition(float duration, eng::Vector3 strength, int vibrato, float randomness, bool snapping,
                               bool fadeOut) {
  // The shake works on the local position, so it stays relative to a parent that moves during it.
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

// Inactive graphics are skipped, unlike in SetFadeAllWithCustomFade, and a CustomFadeAll marker
// replaces endValue for its own graphic.
eng::Sequence Base::FadeAll(float endValue, float duration, eng::Ease ease, std::function<void()> onFinish) {
  // Every graphic gets a sequence of its own so the fades run side by side, all owned by this component.
  for (eng::Graphic* g : GetComponentsInChildren<eng::Graphic>(false))
    Sequence({GraphicAlpha(g, TargetAlpha(*g, endValue), duration).SetEase(ease)});
  // A separate timer as long as the fades carries the callback, so it runs even when no graphic
  // was found. The fades are not part of the returned sequence: pausing or killing it leaves them
  // running, while KillSequences reaches them all.
  return Sequence({Delay(duration), OnFinish([onFinish = std::move(onFinish)] {
                     // Calling an empty std::function throws, so this test is what makes onFinish
                     // optional.
                     if (onFinish) onFinish();
                   })});
}

}  // namespace Kestrin::Core
