/*
 * Works out how much of the incoming camera shows at a given moment of a blend. Weight answers 1
 * for cuts and finished blends, and otherwise passes the elapsed fraction to CameraBlendCurve for
 * shaping. Reading and writing a style as JSON share one name table, so both directions agree.
 */
#include "engine/camera_rig/camera_blend.h"

#include "engine/assets/named_enum.h"
#include "engine/math/mathf.h"

namespace eng {

namespace {
// A new style needs a row here, with the count raised, and a case in CameraBlendCurve, where a
// style without one comes out linear.
constexpr detail::EnumNames<CameraBlendStyle, 7> kStyleNames{{{CameraBlendStyle::Cut, "cut"},
                                                              {CameraBlendStyle::EaseInOut, "easeInOut"},
                                                              {CameraBlendStyle::EaseIn, "easeIn"},
                                                              {CameraBlendStyle::EaseOut, "easeOut"},
                                                              {CameraBlendStyle::HardIn, "hardIn"},
                                                              {CameraBlendStyle::HardOut, "hardOut"},
                                                              {CameraBlendStyle::Linear, "linear"}}};
}  // namespace

namespace detail {
template <>
void ReadValue<CameraBlendStyle>(const Json& j, CameraBlendStyle& v, ReadContext& ctx) {
  ReadEnumName(j, v, ctx, kStyleNames);
}
template <>
Json WriteValue<CameraBlendStyle>(const CameraBlendStyle& v, const WriteContext&) {
  return WriteEnumName(v, kStyleNames);
}
}  // namespace detail

float CameraBlendCurve(CameraBlendStyle style, float t) {
  t = Mathf::Clamp01(t);
  // Cubics through (0, 0) and (1, 1), told apart by their slopes at the two ends: an eased end has slope 0,
  // a plain one 1 and a hard one 2.
  switch (style) {
    case CameraBlendStyle::Cut: return 1;
    // At t = 0.25 this gives 0.0625 * 2.5 = 0.156, against 0.109 for EaseIn and 0.0625 for HardIn.
    case CameraBlendStyle::EaseInOut: return t * t * (3 - 2 * t);
    case CameraBlendStyle::EaseIn: return t * t * (2 - t);
    case CameraBlendStyle::EaseOut: return t * (1 + t - t * t);
    case CameraBlendStyle::HardIn: return t * t;
    case CameraBlendStyle::HardOut: return t * (2 - t);
    case CameraBlendStyle::Linear: return t;
  }
  return t;
}

float CameraBlendDefinition::Weight(float elapsed) const {
  // IsCut also catches a time that is zero, negative or NaN, so the division below has a positive
  // divisor. With time 2 and elapsed 0.5 the curve gets 0.25.
  if (IsCut() || elapsed >= time) return 1;
  return CameraBlendCurve(style, elapsed / time);
}

void CameraBlendDefinition::DescribeFields(Fields<CameraBlendDefinition>& f) {
  f("style", &CameraBlendDefinition::style)("time", &CameraBlendDefinition::time).Range(0, 1e6);
}

}  // namespace eng
