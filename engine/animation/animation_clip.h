#pragma once
// Animation clips as content: keyframed local rotations (and optionally positions) of the bones of a model,
// named by their path under the animator's object, and events that call a named operation at a moment.
// Times of keys and events are normalised (0 the start, 1 the end), so a clip is retimed by its length.
//
//   {"$type": "AnimationClip", "length": 0.8, "loop": true,
//    "bones": [{"path": "Hips/Spine/ArmL",
//               "rotation": [{"time": 0, "euler": {"x": 0, "y": 0, "z": 40}}, {"time": 1, "euler": {...}}],
//               "position": [{"time": 0, "value": {"x": 0, "y": 1, "z": 0}}]}],
//    "events": [{"operation": "OnHandPush", "normalizedTime": 0.5}]}
//
// A rotation key gives either "euler" (degrees, the engine's Euler order) or "rotation" (a quaternion,
// normalised when read). Rotations are interpolated by slerp, positions linearly; before the first key a
// curve holds its first value, after the last its last value. The path "" is the animator's own object.
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/fields.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

struct RotationKey {
  /// Normalised, in [0, 1].
  float time = 0;
  /// Unit length, on the same side as the previous key's (q and -q turn alike), once read.
  Quaternion value;
  /// Radians to the next key and 1 / sin of that, worked out when the curve is read so that sampling
  /// needs no acos; a negative arc means not worked out.
  float arc = -1;
  float inverseSinArc = 0;
};

struct PositionKey {
  /// Normalised, in [0, 1].
  float time = 0;
  Vector3 value;

  static void DescribeFields(Fields<PositionKey>& f);
};

/// The curves of one bone. Keys are in strictly increasing time; at least one of the two curves has keys.
struct BoneCurve {
  /// Under the animator's object: "Hips/Spine"; "" for the object itself.
  std::string path;
  std::vector<RotationKey> rotation;
  std::vector<PositionKey> position;

  static void DescribeFields(Fields<BoneCurve>& f);
};

/// A named operation called when the clip's normalised time passes `normalizedTime` (once per loop).
struct AnimationEvent {
  /// Declared without an argument by some registered component type (DescribeOperations).
  std::string operation;
  /// In [0, 1]. A moment of 0 is also the end of the previous loop, and 1 the start of the next: either
  /// fires once per loop.
  float normalizedTime = 0;

  static void DescribeFields(Fields<AnimationEvent>& f);
};

/// The length of a clip in seconds, at least kMinimum.
struct ClipLength {
  static constexpr float kMinimum = 0.001f;
  float seconds = 1;
};

/// Slerp of unit quaternions along the shorter arc, in float: what clips and cross-fades blend with.
Quaternion SlerpUnit(Quaternion a, Quaternion b, float t);

namespace detail {
template <>
void ReadValue<RotationKey>(const Json& j, RotationKey& v, ReadContext& ctx);
template <>
Json WriteValue<RotationKey>(const RotationKey& v, const WriteContext& ctx);
template <>
void ReadValue<ClipLength>(const Json& j, ClipLength& v, ReadContext& ctx);
template <>
Json WriteValue<ClipLength>(const ClipLength& v, const WriteContext& ctx);
template <>
void ReadValue<std::vector<BoneCurve>>(const Json& j, std::vector<BoneCurve>& v, ReadContext& ctx);
template <>
void ReadValue<std::vector<AnimationEvent>>(const Json& j, std::vector<AnimationEvent>& v, ReadContext& ctx);
}  // namespace detail

class AnimationClip : public Asset {
 public:
  /// Seconds one loop takes at speed 1.
  float Length() const { return length_.seconds; }
  /// Whether the clip starts over at its end; a clip that does not holds its last pose.
  bool IsLooping() const { return loop_; }
  const std::vector<BoneCurve>& Bones() const { return bones_; }
  /// In order of their moments (events of one moment in file order).
  const std::vector<AnimationEvent>& Events() const { return events_; }

  /// The rotation of `keys` at normalised time `t` (clamped to the first and last keys); identity for none.
  static Quaternion SampleRotation(const std::vector<RotationKey>& keys, float t);
  /// The position of `keys` at normalised time `t`; zero for none.
  static Vector3 SamplePosition(const std::vector<PositionKey>& keys, float t);

  /// Content fields: "length" (seconds, default 1), "loop" (default true), "bones", "events". Every key
  /// time and event moment is in [0, 1], each bone appears once, and each event's operation is offered by
  /// a registered component type; anything else is a content error naming the field.
  static void DescribeFields(Fields<AnimationClip>& f);

 private:
  ClipLength length_;
  bool loop_ = true;
  std::vector<BoneCurve> bones_;
  std::vector<AnimationEvent> events_;
};

}  // namespace eng
