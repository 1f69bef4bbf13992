/*
 * Reads animation clips from JSON, refusing content that sampling could not handle, and samples
 * their curves at a normalised time. Reading a bone list checks the key times first and then
 * prepares the arcs between rotation keys, so that sampling only searches for a segment and blends
 * its two ends. The samplers rely on what the readers establish: strictly increasing times, unit
 * rotations and neighbouring keys on the same side. Events are checked against the registered
 * component types and sorted by moment.
 */
#include "engine/animation/animation_clip.h"

#include "engine/assets/fields.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/animation/animation_events.h"

namespace eng {

namespace {

// The range test is negated as a whole so that NaN, which fails both comparisons, is refused too.
void CheckMoment(float t, ReadContext& ctx) {
  if (!(t >= 0.0f && t <= 1.0f))
    ctx.Fail("expected a normalised time in [0, 1], got " + DescribeJson(detail::WriteFloat(t)));
}

// Strictly increasing times in [0, 1], so sampling can search them.
template <class Key>
void CheckKeys(const std::vector<Key>& keys, std::string_view field, ReadContext& ctx) {
  auto scope = ctx.Field(field);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto index = ctx.Index(i);
    auto time = ctx.Field("time");
    CheckMoment(keys[i].time, ctx);
    // Equal times are refused as well: Segment divides by the distance between two neighbouring
    // keys, which must not be zero.
    if (i > 0 && !(keys[i].time > keys[i - 1].time))
      ctx.Fail("expected a time after the previous key's " + DescribeJson(detail::WriteFloat(keys[i - 1].time)) +
               ", got " + DescribeJson(detail::WriteFloat(keys[i].time)));
  }
}

// The segment [i - 1, i] that holds t, with t's fraction of it; i == 0 or i == size when t is outside.
template <class Key>
std::size_t Segment(const std::vector<Key>& keys, float t, float& alpha) {
  // Finds the first key later than t, so a key exactly at t starts the segment. With keys at 0,
  // 0.5 and 1, t = 0.75 gives i = 2 and alpha = 0.25 / 0.5 = 0.5, while t = 1 gives i = 3, the
  // size, and the caller takes the last value.
  const auto upper = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  const auto i = static_cast<std::size_t>(upper - keys.begin());
  alpha = 0;
  if (i == 0 || i == keys.size()) return i;
  const float t0 = keys[i - 1].time;
  const float t1 = keys[i].time;
  alpha = (t - t0) / (t1 - t0);
  return i;
}

// Below this angle (radians) between keys sin is too small to divide by; a normalised lerp is exact enough.
constexpr float kSmallArc = 1e-3f;

// Adds the scaled quaternions and brings the sum back to unit length. Callers put both on the same
// side first; opposite inputs could cancel out and leave a zero length to divide by.
Quaternion Weighted(Quaternion a, float wa, Quaternion b, float wb) {
  Quaternion q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
  const float inverseLength = 1.0f / std::sqrt(Quaternion::Dot(q, q));
  return {q.x * inverseLength, q.y * inverseLength, q.z * inverseLength, q.w * inverseLength};
}

// Puts each key on the side of its predecessor and works out the arcs between them.
void PrepareArcs(std::vector<RotationKey>& keys) {
  // Goes forward, so a key that was just negated is the base for the next pair. Writing i + 1 <
  // size keeps an empty list from wrapping below zero.
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    Quaternion& next = keys[i + 1].value;
    float d = Quaternion::Dot(keys[i].value, next);
    if (d < 0) {
      next = {-next.x, -next.y, -next.z, -next.w};
      d = -d;
    }
    // Rounding can lift the dot product of two unit quaternions slightly above 1, where acos would
    // return NaN.
    const float arc = std::acos(std::min(d, 1.0f));
    keys[i].arc = arc;
    // Zero tells SampleRotation to use the normalised lerp. The dot product is not negative here,
    // so the arc is at most a quarter turn and its sine vanishes only at the small end. Keys 90
    // degrees apart have a dot product of 0.707, an arc of 0.785 and an inverse sine of 1.414.
    keys[i].inverseSinArc = arc > kSmallArc ? 1.0f / std::sin(arc) : 0.0f;
  }
  if (!keys.empty()) keys.back().arc = 0;
}

}  // namespace

// Takes the same steps as PrepareArcs and SampleRotation, but for a pair with nothing worked out
// beforehand. Halfway between rotations 90 degrees apart, both weights are 0.383 * 1.414 = 0.541.
Quaternion SlerpUnit(Quaternion a, Quaternion b, float t) {
  float d = Quaternion::Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  const float arc = std::acos(std::min(d, 1.0f));
  if (arc <= kSmallArc) return Weighted(a, 1 - t, b, t);
  const float inverseSin = 1.0f / std::sin(arc);
  return Weighted(a, std::sin((1 - t) * arc) * inverseSin, b, std::sin(t * arc) * inverseSin);
}

namespace detail {

// Fills a local key and assigns it only after the checks. A missing time stays 0, which CheckKeys
// then refuses for any key but the first.
template <>
void ReadValue<RotationKey>(const Json& j, RotationKey& v, ReadContext& ctx) {
  if (!j.is_object()) ctx.Expected("a key with \"time\" and \"euler\" or \"rotation\"", j);
  RotationKey out;
  bool haveValue = false;
  for (const auto& [key, value] : j.items()) {
    auto scope = ctx.Field(key);
    if (key == "time") {
      out.time = ReadFloat(value, ctx);
    } else if (key == "euler" || key == "rotation") {
      if (haveValue) ctx.Fail("a key gives either \"euler\" or \"rotation\", not both");
      haveValue = true;
      if (key == "euler") {
        Vector3 degrees;
        ReadValue(value, degrees, ctx);
        out.value = Quaternion::Euler(degrees);
      } else {
        Quaternion q;
        ReadValue(value, q, ctx);
        // The limit is on the squared length, so it means a length of about 1e-6. The negated
        // comparison catches NaN and isfinite catches overflow.
        if (!(Quaternion::Dot(q, q) > 1e-12f) || !std::isfinite(Quaternion::Dot(q, q)))
          ctx.Expected("a rotation of non-zero, finite length", value);
        out.value = Quaternion::Normalize(q);
      }
    } else {
      ctx.Fail("unknown field of a rotation key (it has time, euler, rotation)");
    }
  }
  if (!haveValue) ctx.Fail("missing: a rotation key needs \"euler\" (degrees) or \"rotation\" (a quaternion)");
  v = out;
}

// Writes the quaternion form even for a key read from euler angles. The arcs are left out because
// reading works them out again.
template <>
Json WriteValue<RotationKey>(const RotationKey& v, const WriteContext& ctx) {
  Json out = Json::object();
  out["time"] = WriteFloat(v.time);
  out["rotation"] = WriteValue(v.value, ctx);
  return out;
}

template <>
void ReadValue<ClipLength>(const Json& j, ClipLength& v, ReadContext& ctx) {
  const float seconds = ReadFloat(j, ctx);
  // Also refuses NaN. The minimum keeps the animator, which divides by the length, away from zero.
  if (!(seconds >= ClipLength::kMinimum) || !std::isfinite(seconds))
    ctx.Expected("a length of at least " + DescribeJson(WriteFloat(ClipLength::kMinimum)) + " seconds", j);
  v.seconds = seconds;
}

template <>
Json WriteValue<ClipLength>(const ClipLength& v, const WriteContext&) {
  return WriteFloat(v.seconds);
}

template <>
void ReadValue<std::vector<BoneCurve>>(const Json& j, std::vector<BoneCurve>& v, ReadContext& ctx) {
  if (!j.is_array()) ctx.Expected("an array of bone curves", j);
  std::vector<BoneCurve> out(j.size());
  std::set<std::string, std::less<>> paths;
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto index = ctx.Index(i);
    FieldsOf<BoneCurve>().Read(j[i], &out[i], ctx);
    BoneCurve& curve = out[i];
    {
      // The block closes the "path" scope before the checks below, so that their errors are not
      // reported under that field.
      auto path = ctx.Field("path");
      if (!paths.insert(curve.path).second)
        ctx.Fail("the bone \"" + curve.path + "\" has curves earlier in the list; give each bone one entry");
    }
    if (curve.rotation.empty() && curve.position.empty())
      ctx.Fail("a bone curve needs keys in \"rotation\" or \"position\"");
    CheckKeys(curve.rotation, "rotation", ctx);
    CheckKeys(curve.position, "position", ctx);
    // May negate stored rotations, which leaves the turns they describe unchanged.
    PrepareArcs(curve.rotation);
  }
  v = std::move(out);
}

template <>
void ReadValue<std::vector<AnimationEvent>>(const Json& j, std::vector<AnimationEvent>& v, ReadContext& ctx) {
  if (!j.is_array()) ctx.Expected("an array of events", j);
  std::vector<AnimationEvent> out(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto index = ctx.Index(i);
    FieldsOf<AnimationEvent>().Read(j[i], &out[i], ctx);
    {
      auto operation = ctx.Field("operation");
      if (out[i].operation.empty()) ctx.Fail("expected the name of an operation, got an empty name");
      // Searches the registered types, so component types must be registered before a clip with
      // events is read.
      if (!AnimationEvents::IsOffered(out[i].operation))
        ctx.Fail("no component type offers an operation \"" + out[i].operation +
                 "\" without an argument (DescribeOperations)");
    }
    auto time = ctx.Field("normalizedTime");
    CheckMoment(out[i].normalizedTime, ctx);
  }
  // The animator walks events in time order.
  std::stable_sort(out.begin(), out.end(), [](const AnimationEvent& a, const AnimationEvent& b) {
    return a.normalizedTime < b.normalizedTime;
  });
  v = std::move(out);
}

}  // namespace detail

Quaternion AnimationClip::SampleRotation(const std::vector<RotationKey>& keys, float t) {
  if (keys.empty()) return Quaternion::Identity();
  float alpha = 0;
  const std::size_t i = Segment(keys, t, alpha);
  if (i == 0) return keys.front().value;
  if (i == keys.size()) return keys.back().value;
  const RotationKey& from = keys[i - 1];
  // Must come before the test for zero: a key that was never prepared also has inverseSinArc 0 and
  // would wrongly take the lerp.
  if (from.arc < 0) return SlerpUnit(from.value, keys[i].value, alpha);
  if (from.inverseSinArc == 0) return Weighted(from.value, 1 - alpha, keys[i].value, alpha);
  return Weighted(from.value, std::sin((1 - alpha) * from.arc) * from.inverseSinArc, keys[i].value,
                  std::sin(alpha * from.arc) * from.inverseSinArc);
}

// With y = 1 at time 0 and y = 3 at 0.5, t = 0.125 gives alpha 0.25 and y = 1.5.
Vector3 AnimationClip::SamplePosition(const std::vector<PositionKey>& keys, float t) {
  if (keys.empty()) return Vector3{};
  float alpha = 0;
  const std::size_t i = Segment(keys, t, alpha);
  if (i == 0) return keys.front().value;
  if (i == keys.size()) return keys.back().value;
  return Vector3::LerpUnclamped(keys[i - 1].value, keys[i].value, alpha);
}


void PositionKey::DescribeFields(Fields<PositionKey>& f) { f("time", &PositionKey::time)("value", &PositionKey::value); }

void BoneCurve::DescribeFields(Fields<BoneCurve>& f) {
  f("path", &BoneCurve::path)("rotation", &BoneCurve::rotation)("position", &BoneCurve::position);
}

void AnimationEvent::DescribeFields(Fields<AnimationEvent>& f) {
  f("operation", &AnimationEvent::operation)("normalizedTime", &AnimationEvent::normalizedTime);
}

// The length, bones and events go through the ReadValue specialisations above, which is where
// their checks run.
void AnimationClip::DescribeFields(Fields<AnimationClip>& f) {
  f("length", &AnimationClip::length_)("loop", &AnimationClip::loop_)("bones", &AnimationClip::bones_)(
      "events", &AnimationClip::events_);
}

}  // namespace eng
