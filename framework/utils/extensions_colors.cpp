#include "framework/utils/extensions.h"

namespace {

struct Hsv {
  float h, s, v;
};
Hsv ToHsv(eng::Color c) {
  Hsv r{};
  eng::RGBToHSV(c, r.h, r.s, r.v);
  return r;
}
eng::Color FromHsv(Hsv c) { return eng::HSVToRGB(c.h, c.s, c.v, true); }

}  // namespace

// ---- HSV -----------------------------------------------------------------------------------

float Extensions::GetHue01(eng::Color c) { return ToHsv(c).h; }
float Extensions::GetSaturation1(eng::Color c) { return ToHsv(c).s; }
float Extensions::GetBrightness01(eng::Color c) { return ToHsv(c).v; }

eng::Color Extensions::UpdateHue01(eng::Color c, float hue) {
  Hsv h = ToHsv(c);
  h.h = hue;
  return FromHsv(h);
}
eng::Color Extensions::UpdateSaturation01(eng::Color c, float saturation) {
  Hsv h = ToHsv(c);
  h.s = saturation;
  return FromHsv(h);
}
eng::Color Extensions::UpdateBrightness01(eng::Color c, float brightness) {
  Hsv h = ToHsv(c);
  h.v = brightness;
  return FromHsv(h);
}
eng::Color Extensions::IncreaseHue01(eng::Color c, float value) {
  Hsv h = ToHsv(c);
  h.h = eng::Mathf::Clamp01(h.h + value);
  return FromHsv(h);
}
eng::Color Extensions::IncreaseSaturation01(eng::Color c, float value) {
  Hsv h = ToHsv(c);
  h.s = eng::Mathf::Clamp01(h.s + value);
  return FromHsv(h);
}
eng::Color Extensions::IncreaseBrightness01(eng::Color c, float value) {
  Hsv h = ToHsv(c);
  h.v = eng::Mathf::Clamp01(h.v + value);
  return FromHsv(h);
}
