/*
 * Turns a colour into hue, saturation and brightness, lets one of them be moved, and turns the
 * result back into a colour. The Set methods store what they get, while the Increase and Decrease
 * methods clamp, so an out-of-range value lasts until its own component is next nudged.
 */
#include "framework/colors/hsv_color.h"

#include "engine/math/mathf.h"

namespace Kestrin::Utils {

using eng::Mathf;

HSVColor& HSVColor::SetColor(eng::Color color) {
  eng::RGBToHSV(color, hue, saturation, brightness);
  return *this;
}

eng::Color HSVColor::ToColor() const { return eng::HSVToRGB(hue, saturation, brightness, true); }

HSVColor& HSVColor::SetHue01(float value) {
  hue = value;
  return *this;
}

HSVColor& HSVColor::SetSaturation01(float value) {
  saturation = value;
  return *this;
}

HSVColor& HSVColor::SetBrightness01(float value) {
  brightness = value;
  return *this;
}

// Clamping the hue (rather than wrapping it) keeps a gauge that runs past red from jumping back to it
// through the whole colour circle.
HSVColor& HSVColor::IncreaseHue01(float value) {
  hue = Mathf::Clamp01(hue + value);
  return *this;
}

HSVColor& HSVColor::IncreaseSaturation01(float value) {
  saturation = Mathf::Clamp01(saturation + value);
  return *this;
}

HSVColor& HSVColor::IncreaseBrightness01(float value) {
  // The sum is clamped, not the step: a brightness of 1.5 set earlier drops to 1 even when 0 is
  // added.
  brightness = Mathf::Clamp01(brightness + value);
  return *this;
}

HSVColor& HSVColor::DecreaseHue01(float value) {
  hue = Mathf::Clamp01(hue - value);
  return *this;
}

HSVColor& HSVColor::DecreaseSaturation01(float value) {
  saturation = Mathf::Clamp01(saturation - value);
  return *this;
}

HSVColor& HSVColor::DecreaseBrightness01(float value) {
  brightness = Mathf::Clamp01(brightness - value);
  return *this;
}

}  // namespace Kestrin::Utils
