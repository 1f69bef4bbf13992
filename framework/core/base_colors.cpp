/*
 * Reads and writes the colour and alpha of whatever the component draws with. Calls without a
 * property id use the Graphic when there is one and otherwise pass the main colour property to the
 * overload that takes an id. Those overloads go straight to the renderer's own material and raise
 * when the renderer or its material is absent. The calls that fade a whole group touch graphics
 * only, not materials.
 */
#include "framework/core/base.h"

#include "framework/core/base_lookups.h"

namespace Kestrin::Core {

using namespace base_detail;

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
    // The incoming alpha is dropped: a colour with alpha 1 set on a graphic at 0.3 leaves it at
    // 0.3.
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
// Inactive graphics are included, and a CustomFadeAll marker's own value wins over the argument.
void Base::SetFadeAllWithCustomFade(float value) {
  for (eng::Graphic* g : GetComponentsInChildren<eng::Graphic>(true)) g->color.a = TargetAlpha(*g, value);
}
void Base::SetFillAmount(float amount) { ImageOf(*this).SetFillAmount(amount); }
float Base::GetFillAmount() { return ImageOf(*this).GetFillAmount(); }

}  // namespace Kestrin::Core
