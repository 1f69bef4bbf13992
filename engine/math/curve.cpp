/*
 * Evaluates keyed curves, colour ramps and cubic splines. Curves and gradients sort their keys by
 * time whenever a whole set is stored, and AddKey and RemoveKey preserve that order, because the
 * binary searches behind Evaluate and AddKey depend on it. Evaluate finds the two keys around t
 * and blends them, or holds an end key outside the range. Curves merge keys with equal times,
 * while gradients keep them. The spline functions hold no state and work directly from four
 * points.
 */
#include "engine/math/curve.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The sort must be stable, since "last given" is read from the order within a run: (1, 5), (0, 2),
// (1, 7) becomes (0, 2), (1, 7).
void SortUniqueByTime(std::vector<Keyframe>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  // Keep the last of each run of equal times: it was given last.
  std::vector<Keyframe> unique;
  unique.reserve(keys.size());
  for (const Keyframe& k : keys) {
    if (!unique.empty() && unique.back().time == k.time) {
      unique.back() = k;
    } else {
      unique.push_back(k);
    }
  }
  keys = std::move(unique);
}

// Keys with equal times all stay, in the order given, so two of them form a hard step in a
// gradient.
template <typename Key>
void SortByTime(std::vector<Key>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Index of the first key strictly after t, for keys sorted by time.
template <typename Key>
std::size_t UpperIndex(const std::vector<Key>& keys, float t) {
  // A key exactly at t counts as passed: for times 0, 1, 2, t = 1 gives 2, t = -1 gives 0 and t =
  // 2 gives 3, the size.
  const auto it =
      std::upper_bound(keys.begin(), keys.end(), t, [](float value, const Key& k) { return value < k.time; });
  return static_cast<std::size_t>(it - keys.begin());
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { SortUniqueByTime(keys_); }

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { SortUniqueByTime(keys_); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero; the constructor then merges the two keys and the curve is v1
  // everywhere.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  // Zero tangents leave only the value weights: from 0 to 10 over [0, 1], t = 0.25 gives 1.5625.
  return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve{{t0, value, 0, 0}, {t1, value, 0, 0}};
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (!(t > keys_.front().time)) return keys_.front().value;  // NaN lands here too
  if (t >= keys_.back().time) return keys_.back().value;
  // The returns above leave t strictly between the first and last times, so hi is in [1, size - 1]
  // and both lookups are in range.
  const std::size_t hi = UpperIndex(keys_, t);
  const Keyframe& k0 = keys_[hi - 1];
  const Keyframe& k1 = keys_[hi];
  const float m0 = k0.outTangent;
  const float m1 = k1.inTangent;
  // Must precede the polynomial, where an infinite tangent would give an infinity or NaN.
  if (std::isinf(m0) || std::isinf(m1)) return k0.value;
  const float dt = k1.time - k0.time;
  const float s = (t - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are per unit time but s runs from 0 to 1, hence the factor dt. Keys (0, 0) and (2, 6)
  // with slopes of 3 give 0.75 + 3 - 0.75 = 3 at t = 1.
  return h00 * k0.value + h10 * dt * m0 + h01 * k1.value + h11 * dt * m1;
}

int AnimationCurve::AddKey(Keyframe key) {
  const auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                   [](const Keyframe& k, float value) { return k.time < value; });
  // Taken before the insertion, which may invalidate the iterator.
  const auto index = it - keys_.begin();
  if (it != keys_.end() && it->time == key.time) {
    *it = key;
  } else {
    keys_.insert(it, key);
  }
  return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) return;
  keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  keys_ = std::move(keys);
  SortUniqueByTime(keys_);
}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  SortByTime(colorKeys_);
  SortByTime(alphaKeys_);
}

Color Gradient::Evaluate(float t) const {
  Color out = Color::White();
  if (!colorKeys_.empty()) {
    // A NaN t compares false with each key, so hi is the size and the last colour is used.
    const std::size_t hi = UpperIndex(colorKeys_, t);
    Color c;
    if (hi == 0) {
      c = colorKeys_.front().color;
    } else if (hi == colorKeys_.size()) {
      c = colorKeys_.back().color;
    } else {
      const GradientColorKey& k0 = colorKeys_[hi - 1];
      const GradientColorKey& k1 = colorKeys_[hi];
      // Here k0.time <= t < k1.time, so the divisor is positive even when other keys share a time.
      c = Color::Lerp(k0.color, k1.color, (t - k0.time) / (k1.time - k0.time));
    }
    out.r = c.r;
    out.g = c.g;
    out.b = c.b;
  }
  if (!alphaKeys_.empty()) {
    // Searched separately because alpha keys have their own times and count.
    const std::size_t hi = UpperIndex(alphaKeys_, t);
    if (hi == 0) {
      out.a = alphaKeys_.front().alpha;
    } else if (hi == alphaKeys_.size()) {
      out.a = alphaKeys_.back().alpha;
    } else {
      const GradientAlphaKey& k0 = alphaKeys_[hi - 1];
      const GradientAlphaKey& k1 = alphaKeys_[hi];
      out.a = Mathf::Lerp(k0.alpha, k1.alpha, (t - k0.time) / (k1.time - k0.time));
    }
  }
  return out;
}

Vector3 Bezier::CubicPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  const float u = 1.0f - t;
  return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

Vector3 Bezier::CubicTangent(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  const float u = 1.0f - t;
  // At t = 0 this is 3 * (p1 - p0), so it vanishes there if p1 equals p0.
  return (p1 - p0) * (3.0f * u * u) + (p2 - p1) * (6.0f * u * t) + (p3 - p2) * (3.0f * t * t);
}

Vector3 Bezier::CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  // The final half cancels the doubled coefficients: at t = 1 the sum is 2 * p2. The slope is (p2
  // - p0) / 2 at p1 and (p3 - p1) / 2 at p2.
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (-p0 + p1 * 3.0f - p2 * 3.0f + p3) * t3) *
         0.5f;
}

}  // namespace eng
