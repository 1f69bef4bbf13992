#pragma once
// How a tween reads, interpolates and writes its value. The manager only sees TweenValues; the typed
// implementations live here so that To() can keep the caller's getter and setter without wrapping them.
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/tween/tween_handle.h"

namespace eng {
class Random;
}

namespace eng::detail {

/// The value side of one tween.
class TweenValues {
 public:
  virtual ~TweenValues() = default;
  /// Called once, when the tween first starts: reads the current value and settles start and end.
  virtual void Start(bool relative, bool from) = 0;
  /// Writes the value at eased progress t (may leave [0, 1]). `increments` is how many times the change
  /// has been added by incremental loops.
  virtual void Apply(float t, int increments) = 0;
};

/// Interpolation rules per value type. t == 1 returns the end exactly so finished tweens land on it.
template <class T>
struct TweenTraits {
  static constexpr bool kSupported = std::is_same_v<T, float> || std::is_same_v<T, double> ||
                                     std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                                     std::is_same_v<T, Vector4> || std::is_same_v<T, Color>;
  static T Relative(const T& start, const T& offset) { return start + offset; }
  static T At(const T& start, const T& end, float t, int increments) {
    const T change = end - start;
    if (increments != 0) return start + change * (static_cast<float>(increments) + t);
    return t == 1.0f ? end : start + change * t;
  }
};

template <>
struct TweenTraits<double> {
  static constexpr bool kSupported = true;
  static double Relative(double start, double offset) { return start + offset; }
  static double At(double start, double end, float t, int increments) {
    if (increments == 0 && t == 1.0f) return end;
    return start + (end - start) * (static_cast<double>(increments) + t);
  }
};

template <>
struct TweenTraits<int> {
  static constexpr bool kSupported = true;
  static int Relative(int start, int offset) { return start + offset; }
  static int At(int start, int end, float t, int increments) {
    const double change = static_cast<double>(end) - start;
    return static_cast<int>(std::lround(start + change * (static_cast<double>(increments) + t)));
  }
};

/// Quaternions turn along the shorter arc. Relative ends rotate from the start (start * offset).
template <>
struct TweenTraits<Quaternion> {
  static constexpr bool kSupported = true;
  static Quaternion Relative(const Quaternion& start, const Quaternion& offset) { return start * offset; }
  static Quaternion At(const Quaternion& start, const Quaternion& end, float t, int increments) {
    if (increments == 0) return t == 1.0f ? end : Quaternion::SlerpUnclamped(start, end, t);
    // Each loop turns by the same step again: start of loop k is step^k * start.
    const Quaternion step = end * Quaternion::Inverse(start);
    Quaternion power = Quaternion::Identity();
    Quaternion base = step;
    for (int n = increments; n > 0; n >>= 1) {
      if (n & 1) power = power * base;
      base = base * base;
    }
    const Quaternion from = Quaternion::Normalize(power * start);
    return Quaternion::SlerpUnclamped(from, Quaternion::Normalize(step * from), t);
  }
};

template <class Getter>
using GetterValue = std::decay_t<std::invoke_result_t<Getter&>>;

template <class T, class Getter, class Setter>
class ValueTween final : public TweenValues {
 public:
  ValueTween(Getter getter, Setter setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), endArg_(end) {}

  void Start(bool relative, bool from) override {
    const T current = getter_();
    const T target = relative ? TweenTraits<T>::Relative(current, endArg_) : endArg_;
    start_ = from ? target : current;
    end_ = from ? current : target;
  }
  void Apply(float t, int increments) override { setter_(TweenTraits<T>::At(start_, end_, t, increments)); }

 private:
  Getter getter_;
  Setter setter_;
  T endArg_;
  T start_{};
  T end_{};
};

/// Turns through Euler angles (degrees) instead of along the quaternion arc, so 0 -> 360 spins a full
/// turn. With shortest each axis takes the shorter way round.
template <class Getter, class Setter>
class EulerTween final : public TweenValues {
 public:
  EulerTween(Getter getter, Setter setter, Vector3 endEuler, bool shortest)
      : getter_(std::move(getter)), setter_(std::move(setter)), endArg_(endEuler), shortest_(shortest) {}

  void Start(bool relative, bool from) override {
    const Vector3 current = Quaternion(getter_()).EulerAngles();
    Vector3 target = relative ? current + endArg_ : endArg_;
    if (shortest_) {
      for (int i = 0; i < 3; ++i) target[i] = current[i] + Mathf::DeltaAngle(current[i], target[i]);
    }
    start_ = from ? target : current;
    end_ = from ? current : target;
  }
  void Apply(float t, int increments) override {
    setter_(Quaternion::Euler(TweenTraits<Vector3>::At(start_, end_, t, increments)));
  }

 private:
  Getter getter_;
  Setter setter_;
  Vector3 endArg_;
  bool shortest_;
  Vector3 start_;
  Vector3 end_;
};

/// Walks a polyline sampled from the waypoints at constant speed. Built once the start point is known.
class PathShape {
 public:
  /// points[0] is the start; resolution is samples per segment (at least 1; Linear needs only 1).
  void Build(std::vector<Vector3> points, PathType type, int resolution);
  /// Point at fraction t of the arc length (t outside [0, 1] holds the ends).
  Vector3 At(float t) const;
  Vector3 First() const { return points_.empty() ? Vector3{} : points_.front(); }
  Vector3 Last() const { return points_.empty() ? Vector3{} : points_.back(); }
  float Length() const { return static_cast<float>(total_); }

 private:
  Vector3 SegmentPoint(int segment, float u) const;

  std::vector<Vector3> points_;
  PathType type_ = PathType::Linear;
  // One entry per sample: which segment, where in it, and the arc length up to there.
  std::vector<int> sampleSegment_;
  std::vector<float> sampleU_;
  std::vector<double> sampleLength_;
  double total_ = 0;
};

/// Offsets of a shake: keyframes evenly spaced in time, the last one zero.
struct ShakeKeys {
  std::vector<Vector3> offsets;
  /// Offset at progress t in [0, 1], interpolated between keyframes (starts and ends at zero).
  Vector3 At(float t) const;
};

ShakeKeys MakeShakeKeys(Random& rng, float duration, Vector3 strength, int vibrato, float randomness,
                        bool snapping, bool fadeOut);

template <class Getter, class Setter>
class PathTween final : public TweenValues {
 public:
  PathTween(Getter getter, Setter setter, std::vector<Vector3> waypoints, PathType type, int resolution)
      : getter_(std::move(getter)), setter_(std::move(setter)), waypoints_(std::move(waypoints)), type_(type),
        resolution_(resolution) {}

  void Start(bool relative, bool from) override {
    const Vector3 start = getter_();
    std::vector<Vector3> points;
    points.reserve(waypoints_.size() + 1);
    points.push_back(start);
    for (const Vector3& w : waypoints_) points.push_back(relative ? start + w : w);
    shape_.Build(std::move(points), type_, resolution_);
    reversed_ = from;
  }
  void Apply(float t, int increments) override {
    Vector3 p = shape_.At(reversed_ ? 1.0f - t : t);
    if (increments != 0) {
      const Vector3 step = reversed_ ? shape_.First() - shape_.Last() : shape_.Last() - shape_.First();
      p = p + step * static_cast<float>(increments);
    }
    setter_(p);
  }

 private:
  Getter getter_;
  Setter setter_;
  std::vector<Vector3> waypoints_;
  PathType type_;
  int resolution_;
  PathShape shape_;
  bool reversed_ = false;
};

/// Shakes around the value read at start; relative and from do not apply.
template <class Getter, class Setter>
class ShakeTween final : public TweenValues {
 public:
  ShakeTween(Getter getter, Setter setter, ShakeKeys keys)
      : getter_(std::move(getter)), setter_(std::move(setter)), keys_(std::move(keys)) {}

  void Start(bool, bool) override { origin_ = getter_(); }
  void Apply(float t, int) override {
    // The last keyframe is zero: a finished shake writes the origin itself, not origin + ~0.
    if (t >= 1.0f || t <= 0.0f) {
      setter_(origin_);
      return;
    }
    setter_(origin_ + keys_.At(t));
  }

 private:
  Getter getter_;
  Setter setter_;
  ShakeKeys keys_;
  Vector3 origin_;
};

}  // namespace eng::detail
