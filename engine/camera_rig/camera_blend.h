#pragma once
// How the rendering camera goes from one virtual camera to the next: a style (the shape of the incoming
// camera's weight over the blend) and a time in seconds of the brain's blend clock. The cut switches at once.
//   {"style": "easeInOut", "time": 2}
// Styles are written by name: "cut", "easeInOut", "easeIn", "easeOut", "hardIn", "hardOut", "linear".
#include "engine/assets/fields.h"

namespace eng {

/// The ease-in styles start slowly and end at full speed, the ease-out ones the other way round; the hard
/// ones are steeper at the end they do not ease.
enum class CameraBlendStyle { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear };

namespace detail {
template <>
void ReadValue<CameraBlendStyle>(const Json& j, CameraBlendStyle& v, ReadContext& ctx);
template <>
Json WriteValue<CameraBlendStyle>(const CameraBlendStyle& v, const WriteContext& ctx);
}  // namespace detail

/// The style's weight at `t` (clamped to [0, 1]): 0 at 0 and 1 at 1, never falling; the cut is 1 throughout.
float CameraBlendCurve(CameraBlendStyle style, float t);

struct CameraBlendDefinition {
  CameraBlendStyle style = CameraBlendStyle::EaseInOut;
  /// Seconds; 0 (or less) is a cut whatever the style.
  float time = 2;

  /// Whether the switch happens at once.
  bool IsCut() const { return style == CameraBlendStyle::Cut || !(time > 0); }
  /// The incoming camera's weight `elapsed` seconds into the blend: 1 from `time` on, and always for a cut.
  float Weight(float elapsed) const;

  friend bool operator==(const CameraBlendDefinition&, const CameraBlendDefinition&) = default;

  static void DescribeFields(Fields<CameraBlendDefinition>& f);
};

}  // namespace eng
