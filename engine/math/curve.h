#pragma once
// Designer-tunable curves: scalar keyframe curves, colour gradients, and spline helpers.
#include <initializer_list>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace eng {

/// One key of an AnimationCurve. Tangents are slopes (value per unit time): inTangent shapes the
/// segment arriving at this key, outTangent the segment leaving it. An infinite tangent on
/// either side of a segment makes it a step that holds the earlier key's value.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

/// Piecewise cubic Hermite curve through its keys, kept sorted by time with at most one key per
/// time. Outside the keys it holds the first or last value; an empty curve evaluates to 0.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys in any order; of keys sharing a time the last one given wins.
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// S-curve from (t0, v0) to (t1, v1), flat at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  /// value everywhere, with keys at t0 and t1.
  static AnimationCurve Constant(float t0, float t1, float value);

  float Evaluate(float t) const;

  /// Inserts in time order, replacing a key at exactly the same time. Returns its index.
  int AddKey(Keyframe key);
  /// Key with zero tangents.
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  /// Ignores an index out of range.
  void RemoveKey(int index);
  /// Replaces all keys; same rules as the constructor.
  void SetKeys(std::vector<Keyframe> keys);
  const std::vector<Keyframe>& Keys() const { return keys_; }
  int Length() const { return static_cast<int>(keys_.size()); }
  /// index must be in [0, Length()).
  const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<Keyframe> keys_;
};

/// Colour stop of a Gradient; alpha of `color` is ignored (alpha has its own keys).
struct GradientColorKey {
  Color color;
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

/// Colour ramp: rgb blends linearly between colour keys, alpha between alpha keys, each held
/// constant beyond its first and last key. Without colour keys rgb is white; without alpha keys
/// alpha is 1.
class Gradient {
 public:
  Gradient() = default;
  /// Keys in any order; they are sorted by time.
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  Color Evaluate(float t) const;
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

/// Spline evaluation for paths such as race lines. t is not clamped; outside [0, 1] the
/// polynomials extrapolate.
struct Bezier {
  /// Cubic Bezier: passes through p0 at t = 0 and p3 at t = 1, pulled toward p1 and p2.
  static Vector3 CubicPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
  /// Derivative of CubicPoint with respect to t (direction of travel, not normalised).
  static Vector3 CubicTangent(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
  /// Uniform Catmull-Rom segment between p1 (t = 0) and p2 (t = 1); p0 and p3 set the tangents,
  /// so consecutive segments of a point list join smoothly.
  static Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
};

}  // namespace eng
