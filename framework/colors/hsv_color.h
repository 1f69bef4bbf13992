#pragma once
// A colour held as hue, saturation and brightness, for nudging one of them at a time (a fuel gauge that
// goes from green to red, a tile a little paler than its neighbour).
#include "engine/math/color.h"

namespace Kestrin::Utils {

/// Hue, saturation and brightness, each nominally 0..1; alpha is not kept. Every setter, increase and
/// decrease returns this object so calls chain.
class HSVColor {
 public:
  /// Every component 0 (black).
  HSVColor() = default;
  /// The colour's hexcone components; its alpha is dropped.
  explicit HSVColor(eng::Color color) { SetColor(color); }

  /// Replaces all three components with the colour's; its alpha is dropped.
  HSVColor& SetColor(eng::Color color);
  /// The colour of the three components with alpha 1. Brightness above 1 is kept (HDR); the hue wraps.
  eng::Color ToColor() const;

  float GetHue01() const { return hue; }
  float GetSaturation01() const { return saturation; }
  float GetBrightness01() const { return brightness; }

  /// Stores the value as given, not clamped.
  HSVColor& SetHue01(float value);
  /// Stores the value as given, not clamped.
  HSVColor& SetSaturation01(float value);
  /// Stores the value as given, not clamped.
  HSVColor& SetBrightness01(float value);

  /// Adds and clamps to 0..1. The hue is clamped too, not wrapped: 0.9 increased by 0.2 is 1.
  HSVColor& IncreaseHue01(float value);
  /// Adds and clamps to 0..1.
  HSVColor& IncreaseSaturation01(float value);
  /// Adds and clamps to 0..1.
  HSVColor& IncreaseBrightness01(float value);
  /// Subtracts and clamps to 0..1; the hue is clamped, not wrapped.
  HSVColor& DecreaseHue01(float value);
  /// Subtracts and clamps to 0..1.
  HSVColor& DecreaseSaturation01(float value);
  /// Subtracts and clamps to 0..1.
  HSVColor& DecreaseBrightness01(float value);

 private:
  float hue = 0;
  float saturation = 0;
  float brightness = 0;
};

}  // namespace Kestrin::Utils
