/*
 * Reads or edits one HSV part of a colour by a round trip: RGB becomes an Hsv, a pointer to member
 * picks the part to change, and the result goes back to RGB.
 */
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
// Hsv carries no alpha, so the source colour's alpha cannot survive the trip.
eng::Color FromHsv(Hsv c) { return eng::HSVToRGB(c.h, c.s, c.v, true); }

// Stores value as given, without the clamp RaisedPart applies.
eng::Color WithPart(eng::Color c, float Hsv::*part, float value) {
  Hsv h = ToHsv(c);
  h.*part = value;
  return FromHsv(h);
}

// A negative by lowers the part: 0.2 with -0.5 gives 0, and hue 0.9 with 0.3 stops at 1, not 0.2.
eng::Color RaisedPart(eng::Color c, float Hsv::*part, float by) {
  Hsv h = ToHsv(c);
  h.*part = eng::Mathf::Clamp01(h.*part + by);
  return FromHsv(h);
}

}  // namespace

// ---- HSV -----------------------------------------------------------------------------------

float Extensions::GetHue01(eng::Color c) { return ToHsv(c).h; }
float Extensions::GetSaturation1(eng::Color c) { return ToHsv(c).s; }
float Extensions::GetBrightness01(eng::Color c) { return ToHsv(c).v; }

eng::Color Extensions::UpdateHue01(eng::Color c, float hue) { return WithPart(c, &Hsv::h, hue); }
eng::Color Extensions::UpdateSaturation01(eng::Color c, float saturation) { return WithPart(c, &Hsv::s, saturation); }
eng::Color Extensions::UpdateBrightness01(eng::Color c, float brightness) { return WithPart(c, &Hsv::v, brightness); }
eng::Color Extensions::IncreaseHue01(eng::Color c, float value) { return RaisedPart(c, &Hsv::h, value); }
eng::Color Extensions::IncreaseSaturation01(eng::Color c, float value) { return RaisedPart(c, &Hsv::s, value); }
eng::Color Extensions::IncreaseBrightness01(eng::Color c, float value) { return RaisedPart(c, &Hsv::v, value); }
