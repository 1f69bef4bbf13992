#pragma once
// A path of cubic Bezier segments walked by distance: gems flying a curve, objects following a route. The
// arc length is tabulated once, so a query at a distance costs a binary search and one cubic.
#include <vector>

#include "engine/math/vector.h"

namespace eng {

/// What a distance beyond the path's ends means: Loop starts over from the beginning, Reverse turns
/// back at each end (ping-pong along the length), Stop holds the end reached.
enum class EndOfPathInstruction { Loop = 0, Reverse = 1, Stop = 2 };

class BezierPath {
 public:
  /// Samples per segment of the length table; each sample's length is integrated, not a chord.
  static constexpr int kDefaultSamplesPerSegment = 32;

  BezierPath() = default;
  /// `points` as path editors store them: anchor, control, control, anchor, ... (3n + 1 points for n
  /// segments); each segment runs from its anchor toward the next, pulled by the two controls between.
  /// A single point is a path of length 0; no points an empty one. Throws std::invalid_argument for any
  /// other count, or fewer than one sample per segment.
  explicit BezierPath(std::vector<Vector3> points, int samplesPerSegment = kDefaultSamplesPerSegment);

  const std::vector<Vector3>& Points() const { return points_; }
  int SegmentCount() const { return points_.size() < 4 ? 0 : static_cast<int>((points_.size() - 1) / 3); }
  /// Total arc length.
  float Length() const { return lengths_.empty() ? 0.0f : static_cast<float>(lengths_.back()); }

  /// The point of segment `segment` (clamped to the segments there are) at parameter t in [0, 1] (clamped).
  Vector3 PointOnSegment(int segment, float t) const;

  /// Where on [0, Length()] `distance` lands under `rule`; Reverse at 1.25 lengths is 0.75 lengths, on the
  /// way back. 0 for a path of length 0.
  float DistanceUnder(float distance, EndOfPathInstruction rule) const;
  /// The point `distance` along the path under `rule`. The start point for a path of length 0; the origin
  /// for an empty path.
  Vector3 PointAtDistance(float distance, EndOfPathInstruction rule) const;
  /// The unit direction of the path (toward its end) there; a follower on the way back under Reverse still
  /// gets the path's direction. Where the curve stops for an instant (a control on its anchor) the direction
  /// it moves off in. Zero for a path of length 0.
  Vector3 TangentAtDistance(float distance, EndOfPathInstruction rule) const;

 private:
  struct Place {
    int segment = 0;
    float t = 0;
  };
  Place PlaceAt(float distance) const;

  std::vector<Vector3> points_;
  int samplesPerSegment_ = kDefaultSamplesPerSegment;
  /// Arc length up to each sample, SegmentCount() * samplesPerSegment_ + 1 entries starting at 0.
  std::vector<double> lengths_;
};

}  // namespace eng
