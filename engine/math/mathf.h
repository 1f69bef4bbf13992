#pragma once
// Scalar helpers shared by the whole engine. Angles are in degrees unless a name says otherwise.
#include <cmath>
#include <limits>

namespace eng {

struct Mathf {
  /// Pi as a float.
  static constexpr float PI = 3.14159265358979323846f;
  /// Multiply degrees by this to get radians.
  static constexpr float Deg2Rad = PI / 180.0f;
  /// Multiply radians by this to get degrees.
  static constexpr float Rad2Deg = 180.0f / PI;
  /// Tolerance of Approximately: the absolute floor and the relative factor of the comparison.
  static constexpr float Epsilon = 1e-6f;
  /// Positive infinity, e.g. for an unlimited max speed.
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  /// v limited to [a, b]; expects a <= b.
  static constexpr float Clamp(float v, float a, float b) { return v < a ? a : (v > b ? b : v); }
  /// v limited to [a, b]; expects a <= b.
  static constexpr int Clamp(int v, int a, int b) { return v < a ? a : (v > b ? b : v); }
  /// v limited to [0, 1].
  static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

  /// a at t = 0, b at t = 1; t is clamped to [0, 1].
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  /// Like Lerp but extrapolates for t outside [0, 1].
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  /// The t in [0, 1] at which Lerp(a, b, t) gives v; 0 when a == b.
  static constexpr float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
  }
  /// Steps current toward target by at most maxDelta without passing it.
  /// A negative maxDelta moves away from target.
  static constexpr float MoveTowards(float current, float target, float maxDelta) {
    const float d = target - current;
    if (Abs(d) <= maxDelta) return target;
    return current + Sign(d) * maxDelta;
  }

  /// True when a and b differ by no more than Epsilon, or Epsilon times the larger magnitude,
  /// so it stays meaningful for large values.
  static constexpr bool Approximately(float a, float b) {
    const float scale = Max(Abs(a), Abs(b));
    return Abs(a - b) <= Max(Epsilon, Epsilon * scale);
  }

  /// t wrapped into [0, length), also for negative t (Repeat(-1, 3) == 2). length must be > 0.
  static float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }
  /// Bounces t back and forth between 0 and length.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
  }
  /// Shortest signed difference from current to target in degrees, in [-180, 180].
  static float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
  }
  /// Lerp for angles in degrees, taking the short way round; t is clamped.
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  /// MoveTowards for angles in degrees, taking the short way round. Returns target once reached,
  /// so the result may differ from current by a multiple of 360.
  static float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
  }
  /// Hermite ease from `from` to `to` with zero slope at both ends; t is clamped.
  static constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
  }

  /// Critically damped spring toward target that reaches it in about smoothTime seconds and
  /// never overshoots. velocity is carried between calls by the caller; speed is capped at
  /// maxSpeed (pass Infinity for none). A deltaTime <= 0 returns current and keeps velocity.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                          float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Pade-style approximation of exp(-x); accurate enough and cheap.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float goal = target;
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((goal - current > 0.0f) == (out > goal)) {
      out = goal;
      velocity = 0.0f;
    }
    return out;
  }

  /// 1 for f >= 0 (including -0), otherwise -1.
  static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
  /// Nearest integer; exact halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
  static int RoundToInt(float f) { return static_cast<int>(Round(f)); }
  /// Nearest integral value; exact halves go to the even neighbour.
  static float Round(float f) {
    // Independent of the FPU rounding mode, which std::nearbyint would depend on.
    const double d = f;
    const double lo = std::floor(d);
    const double frac = d - lo;
    if (frac < 0.5) return static_cast<float>(lo);
    if (frac > 0.5) return static_cast<float>(lo + 1.0);
    return static_cast<float>(std::fmod(lo, 2.0) == 0.0 ? lo : lo + 1.0);
  }
  static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
  static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
  static float Floor(float f) { return std::floor(f); }
  static float Ceil(float f) { return std::ceil(f); }

  static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
  static constexpr int Abs(int v) { return v < 0 ? -v : v; }
  static constexpr float Min(float a, float b) { return a < b ? a : b; }
  static constexpr float Max(float a, float b) { return a > b ? a : b; }
  static constexpr int Min(int a, int b) { return a < b ? a : b; }
  static constexpr int Max(int a, int b) { return a > b ? a : b; }

  static float Sqrt(float f) { return std::sqrt(f); }
  /// Radians.
  static float Sin(float rad) { return std::sin(rad); }
  /// Radians.
  static float Cos(float rad) { return std::cos(rad); }
  /// Radians.
  static float Tan(float rad) { return std::tan(rad); }
  /// Angle in radians of the point (x, y), in [-PI, PI].
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  /// Radians. The argument is clamped to [-1, 1] so rounding noise never yields NaN.
  static float Acos(float f) { return std::acos(Clamp(f, -1.0f, 1.0f)); }
  /// Radians. The argument is clamped to [-1, 1] so rounding noise never yields NaN.
  static float Asin(float f) { return std::asin(Clamp(f, -1.0f, 1.0f)); }
  static float Pow(float f, float p) { return std::pow(f, p); }
  static float Exp(float f) { return std::exp(f); }
  /// Natural logarithm.
  static float Log(float f) { return std::log(f); }
};

}  // namespace eng
