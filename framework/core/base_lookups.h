#pragma once
// The lookups and small value helpers that Base's source files share. Each lookup raises before anything
// is touched, so a failing helper changes nothing. Only Base's own .cpp files include this.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/base.h"
#include "framework/core/custom_fade_all.h"

namespace Kestrin::Core::base_detail {

inline eng::TweenManager& Tweens() { return eng::Engine::Current()->Tweens(); }

inline eng::Color WithAlpha(eng::Color c, float a) {
  c.a = a;
  return c;
}
inline eng::Color WithRGB(eng::Color rgb, float a) { return WithAlpha(rgb, a); }

inline eng::RectTransform* RectOf(const Base& b) { return eng::GetRectTransform(b.GetGameObject()); }
inline eng::RectTransform& RectOrBadCast(const Base& b) {
  if (auto* r = RectOf(b)) return *r;
  throw InvalidCastException();
}
inline eng::RectTransform& RectOrNull(const Base& b) {
  if (auto* r = RectOf(b)) return *r;
  throw NullReferenceException();
}
inline eng::Graphic* GraphicOf(const Base& b) { return b.GetComponent<eng::Graphic>(); }
inline eng::Renderer* RendererOf(const Base& b) { return b.GetComponent<eng::Renderer>(); }
inline eng::Renderer& RendererOrNotImplemented(const Base& b) {
  if (auto* r = RendererOf(b)) return *r;
  throw NotImplementedException();
}
inline eng::Renderer& RendererOrNull(const Base& b) {
  if (auto* r = RendererOf(b)) return *r;
  throw NullReferenceException();
}
// The engine copies the shared material here on first use; a renderer with nothing to copy has none.
inline eng::Material& OwnMaterial(eng::Renderer& r) {
  if (auto* m = r.GetMaterial()) return *m;
  throw NullReferenceException();
}
inline eng::Material& SharedMaterial(const eng::Renderer& r) {
  if (auto* m = r.GetSharedMaterial()) return *m;
  throw NullReferenceException();
}
inline eng::Image& ImageOf(const Base& b) {
  if (auto* i = b.GetComponent<eng::Image>()) return *i;
  throw NotImplementedException();
}
inline float TargetAlpha(const eng::Graphic& g, float value) {
  if (auto* marker = g.GetComponent<CustomFadeAll>()) return marker->CustomFade();
  return value;
}

inline eng::Vector3 With(eng::Vector3 v, int axis, float value) {
  v[axis] = value;
  return v;
}

}  // namespace Kestrin::Core::base_detail
