/*
 * Walks a waypoint path at constant speed, and generates and plays back the random offsets of a
 * shake. Build samples the curve once into three parallel arrays. At then searches the arc lengths
 * for the two samples around a distance and evaluates the curve between them, so new points need a
 * new Build. Shake keys are likewise made up front, so playing them back draws no random numbers.
 */
#include "engine/tween/tween_values.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/math/curve.h"
#include "engine/math/mathf.h"

namespace eng::detail {

void PathShape::Build(std::vector<Vector3> points, PathType type, int resolution) {
  points_ = std::move(points);
  type_ = type;
  sampleSegment_.clear();
  sampleU_.clear();
  sampleLength_.clear();
  total_ = 0;
  const int segments = static_cast<int>(points_.size()) - 1;
  // With fewer than two points the tables stay empty, and At answers with the single point, or
  // zero without any.
  if (segments < 1) return;
  // Straight segments are exact with one sample each.
  const int perSegment = type_ == PathType::Linear ? 1 : std::max(1, resolution);
  Vector3 previous = points_.front();
  for (int s = 0; s < segments; ++s) {
    for (int j = 0; j < perSegment; ++j) {
      const float u = static_cast<float>(j) / static_cast<float>(perSegment);
      const Vector3 p = SegmentPoint(s, u);
      total_ += Vector3::Distance(previous, p);
      previous = p;
      sampleSegment_.push_back(s);
      sampleU_.push_back(u);
      sampleLength_.push_back(total_);
    }
  }
  // The loop stops short of u = 1 on the last segment, so the end point is added here. Two linear
  // points 10 apart give the lengths 0 and 10.
  total_ += Vector3::Distance(previous, points_.back());
  sampleSegment_.push_back(segments - 1);
  sampleU_.push_back(1.0f);
  sampleLength_.push_back(total_);
}

Vector3 PathShape::SegmentPoint(int segment, float u) const {
  const int last = static_cast<int>(points_.size()) - 1;
  const Vector3& p1 = points_[static_cast<std::size_t>(segment)];
  const Vector3& p2 = points_[static_cast<std::size_t>(segment + 1)];
  // Returning the waypoints themselves keeps the joints exact, free of rounding in the curve
  // formula.
  if (u <= 0.0f) return p1;
  if (u >= 1.0f) return p2;
  if (type_ == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, u);
  // End segments repeat their end point as the outer control point.
  const Vector3& p0 = points_[static_cast<std::size_t>(std::max(segment - 1, 0))];
  const Vector3& p3 = points_[static_cast<std::size_t>(std::min(segment + 2, last))];
  return Bezier::CatmullRom(p0, p1, p2, p3, u);
}

Vector3 PathShape::At(float t) const {
  if (points_.empty()) return {};
  if (sampleLength_.empty() || t <= 0.0f) return points_.front();
  if (t >= 1.0f || total_ <= 0.0) return points_.back();
  const double target = total_ * static_cast<double>(t);
  // Finds the first sample at or beyond the target distance. Linear points at x = 0, 10 and 30
  // have lengths 0, 10, 30; t = 0.5 targets 15, so hi = 2, lo = 1, f = 0.25, and the result is x =
  // 15.
  const auto it = std::lower_bound(sampleLength_.begin(), sampleLength_.end(), target);
  const std::size_t hi = std::min(static_cast<std::size_t>(it - sampleLength_.begin()), sampleLength_.size() - 1);
  if (hi == 0) return points_.front();
  const std::size_t lo = hi - 1;
  const double span = sampleLength_[hi] - sampleLength_[lo];
  const float f = span > 0.0 ? static_cast<float>((target - sampleLength_[lo]) / span) : 0.0f;
  const int segment = sampleSegment_[lo];
  // The sample after the last one of a segment starts the next segment: it is u = 1 of this one.
  const float uHi = sampleSegment_[hi] == segment ? sampleU_[hi] : 1.0f;
  return SegmentPoint(segment, sampleU_[lo] + (uHi - sampleU_[lo]) * f);
}

Vector3 ShakeKeys::At(float t) const {
  if (offsets.empty() || t <= 0.0f) return {};
  if (t >= 1.0f) return offsets.back();
  const float n = static_cast<float>(offsets.size());
  // Key i is reached at t = (i + 1) / n, and the first span starts from zero. With 4 keys, t =
  // 0.375 gives f = 1.5: halfway from offsets[0] to offsets[1].
  const float f = t * n;
  const int i = std::min(static_cast<int>(f), static_cast<int>(offsets.size()) - 1);
  const Vector3 from = i == 0 ? Vector3{} : offsets[static_cast<std::size_t>(i - 1)];
  return Vector3::LerpUnclamped(from, offsets[static_cast<std::size_t>(i)], f - static_cast<float>(i));
}

namespace {

Vector3 RandomDirection(Random& rng) {
  // A uniform height plus a uniform angle spreads directions evenly over the sphere; picking two
  // uniform angles would crowd the poles.
  const float z = rng.Range(-1.0f, 1.0f);
  const float phi = rng.Range(0.0f, 2.0f * Mathf::PI);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

ShakeKeys MakeShakeKeys(Random& rng, float duration, Vector3 strength, int vibrato, float randomness,
                        bool snapping, bool fadeOut) {
  ShakeKeys keys;
  // vibrato counts keys per second: 10 over 0.5 seconds makes 5. The minimum of 2 leaves one
  // random key before the closing zero and keeps the fade's divisor above zero.
  const int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
  randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
  keys.offsets.reserve(static_cast<std::size_t>(count));
  Vector3 dir = RandomDirection(rng);
  for (int i = 0; i < count - 1; ++i) {
    if (i > 0) {
      // Swing back roughly the opposite way, turned by up to `randomness` degrees.
      const float angle = rng.Range(-randomness, randomness);
      dir = Quaternion::AngleAxis(angle, RandomDirection(rng)) * (-dir);
    }
    const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
    Vector3 offset = Vector3::Scale(dir, strength) * fade;
    // Rounding follows the fade, so a faded offset below half a unit snaps to zero.
    if (snapping) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
    keys.offsets.push_back(offset);
  }
  keys.offsets.push_back({});
  return keys;
}

}  // namespace eng::detail
