/*
 * Walks a chain of cubic Bezier segments by distance. The constructor checks the point count and
 * builds a running table of arc lengths; distance queries then fold the distance into the path's
 * length with DistanceUnder(), find segment and parameter with PlaceAt(), and evaluate the cubic
 * there. Neighbouring segments share an anchor, so segment s starts at point 3 * s. The table is
 * filled only in the constructor and has to match the points and the sample count.
 */
#include "engine/math/bezier_path.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/math/curve.h"
#include "engine/math/mathf.h"

namespace eng {
namespace {

// Five-point Gauss-Legendre on [-1, 1]: exact for the speed of a straight segment and within float noise
// for any one sample of a smooth cubic.
constexpr double kNodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                              0.9061798459386640};
constexpr double kWeights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                                0.2369268850561891};

// Integrates speed over [t0, t1]. The nodes are mapped from [-1, 1] by `mid` and `half`, and the
// weights sum to 2, so a constant speed of 3 over [0, 0.5] gives 6 * 0.25 = 1.5.
double ArcLength(const Vector3* p, double t0, double t1) {
  const double half = (t1 - t0) * 0.5, mid = (t1 + t0) * 0.5;
  double sum = 0;
  for (int i = 0; i < 5; ++i) {
    const Vector3 d = Bezier::CubicTangent(p[0], p[1], p[2], p[3], static_cast<float>(mid + half * kNodes[i]));
    sum += kWeights[i] * static_cast<double>(d.Magnitude());
  }
  return sum * half;
}

}  // namespace

BezierPath::BezierPath(std::vector<Vector3> points, int samplesPerSegment)
    : points_(std::move(points)), samplesPerSegment_(samplesPerSegment) {
  if (!points_.empty() && (points_.size() - 1) % 3 != 0)
    throw std::invalid_argument("BezierPath: " + std::to_string(points_.size()) +
                                " points; a path needs an anchor and then two controls and an anchor per segment");
  if (samplesPerSegment_ < 1) throw std::invalid_argument("BezierPath: needs at least one sample per segment");
  if (points_.empty()) return;
  lengths_.push_back(0);
  const double step = 1.0 / samplesPerSegment_;
  for (int s = 0; s < SegmentCount(); ++s) {
    const Vector3* p = &points_[static_cast<std::size_t>(s) * 3];
    for (int i = 0; i < samplesPerSegment_; ++i)
      lengths_.push_back(lengths_.back() + ArcLength(p, i * step, (i + 1) * step));
  }
}

Vector3 BezierPath::PointOnSegment(int segment, float t) const {
  if (points_.empty()) return {};
  if (SegmentCount() == 0) return points_.front();
  segment = std::clamp(segment, 0, SegmentCount() - 1);
  const Vector3* p = &points_[static_cast<std::size_t>(segment) * 3];
  return Bezier::CubicPoint(p[0], p[1], p[2], p[3], Mathf::Clamp01(t));
}

float BezierPath::DistanceUnder(float distance, EndOfPathInstruction rule) const {
  const float length = Length();
  if (length <= 0) return 0;
  // For length 10 and distance 12.5, Loop gives 2.5, Reverse 7.5 and Stop 10.
  switch (rule) {
    case EndOfPathInstruction::Loop: return Mathf::Repeat(distance, length);
    case EndOfPathInstruction::Reverse: return Mathf::PingPong(distance, length);
    case EndOfPathInstruction::Stop: break;
  }
  return Mathf::Clamp(distance, 0.0f, length);
}

// Needs at least one segment and a distance already within the path's length; the callers see to
// both.
BezierPath::Place BezierPath::PlaceAt(float distance) const {
  // The sample interval holding the distance, then Newton steps on the integrated length inside it: a
  // parameter taken in proportion to the interval's length is off where the speed changes fast.
  const double target = distance;
  // The first and last entries are left out of the search, so `sample` is always a valid interval:
  // a target equal to the full length falls in the last one instead of past the end.
  const auto above = std::upper_bound(lengths_.begin() + 1, lengths_.end() - 1, target);
  const std::size_t sample = static_cast<std::size_t>(above - lengths_.begin()) - 1;
  const std::size_t perSegment = static_cast<std::size_t>(samplesPerSegment_);
  // With 32 samples per segment, sample 40 is segment 1 with t0 = 8 / 32 = 0.25 and t1 = 0.28125.
  const int segment = static_cast<int>(sample / perSegment);
  const Vector3* p = &points_[static_cast<std::size_t>(segment) * 3];
  const double t0 = static_cast<double>(sample % perSegment) / static_cast<double>(perSegment);
  const double t1 = t0 + 1.0 / static_cast<double>(perSegment);
  const double start = lengths_[sample], span = lengths_[sample + 1] - start;
  double t = span > 0 ? t0 + std::clamp((target - start) / span, 0.0, 1.0) * (t1 - t0) : t0;
  for (int i = 0; i < 3 && span > 0; ++i) {
    const double speed = Bezier::CubicTangent(p[0], p[1], p[2], p[3], static_cast<float>(t)).Magnitude();
    if (speed <= 0) break;
    // Speed is the derivative of arc length, so the length error divided by speed is the Newton
    // correction. The clamp keeps a step from leaving the interval.
    t = std::clamp(t - (start + ArcLength(p, t0, t) - target) / speed, t0, t1);
  }
  return {segment, static_cast<float>(t)};
}

Vector3 BezierPath::PointAtDistance(float distance, EndOfPathInstruction rule) const {
  if (SegmentCount() == 0) return PointOnSegment(0, 0);
  const Place place = PlaceAt(DistanceUnder(distance, rule));
  return PointOnSegment(place.segment, place.t);
}

Vector3 BezierPath::TangentAtDistance(float distance, EndOfPathInstruction rule) const {
  if (Length() <= 0) return {};
  const Place place = PlaceAt(DistanceUnder(distance, rule));
  const Vector3* p = &points_[static_cast<std::size_t>(place.segment) * 3];
  const Vector3 d = Bezier::CubicTangent(p[0], p[1], p[2], p[3], place.t);
  if (d.SqrMagnitude() > 1e-12f) return d.Normalized();
  // The curve halts here (a control on its anchor): the chord over a short step shows where it goes.
  constexpr float kStep = 1e-3f;
  // Cut off at the segment's ends, so at t = 0 the chord runs from 0 to 0.001.
  const float t0 = std::max(place.t - kStep, 0.0f), t1 = std::min(place.t + kStep, 1.0f);
  return (PointOnSegment(place.segment, t1) - PointOnSegment(place.segment, t0)).Normalized();
}

}  // namespace eng
