/*
 * Turns particle settings between JSON and values, and draws each new particle's random start from
 * them. The readers accept a short constant form beside the two-ended one, and the writers choose
 * the short form whenever both ends match. Picking and sampling keep no state of their own: all
 * randomness comes from the generator passed in, so the order and number of draws decide what a
 * seed looks like.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/assets/named_enum.h"
#include "engine/core/random.h"
#include "engine/math/mathf.h"

namespace eng {

namespace {
constexpr detail::EnumNames<ParticleShapeType, 2> kShapeNames{
    {{ParticleShapeType::Cone, "cone"}, {ParticleShapeType::Sphere, "sphere"}}};

// A two-value form must name both ends: a lone "min" would otherwise keep a stale "max" from the default.
template <class R>
void ReadBothEnds(const Json& j, R& v, ReadContext& ctx, const char* expected) {
  if (!j.contains("min") || !j.contains("max")) ctx.Expected(expected, j);
  R out;
  FieldsOf<R>().Read(j, &out, ctx);
  v = out;
}
}  // namespace

namespace detail {
template <>
void ReadValue<ParticleRange>(const Json& j, ParticleRange& v, ReadContext& ctx) {
  constexpr const char* kExpected = R"(a number or {"min": a, "max": b})";
  if (j.is_number()) {
    v = ParticleRange(ReadFloat(j, ctx));
  } else if (j.is_object()) {
    ReadBothEnds(j, v, ctx, kExpected);
  } else {
    ctx.Expected(kExpected, j);
  }
}
template <>
Json WriteValue<ParticleRange>(const ParticleRange& v, const WriteContext& ctx) {
  // Exactly equal ends collapse to a number: {"min": 2, "max": 2} is written as 2, which reads
  // back as the same range.
  return v.IsConstant() ? WriteFloat(v.min) : FieldsOf<ParticleRange>().Write(&v, ctx);
}
template <>
void ReadValue<ParticleColorRange>(const Json& j, ParticleColorRange& v, ReadContext& ctx) {
  // Either key alone marks the range form, so a lone "max" reaches the check for both ends;
  // everything else goes to the Color reader.
  if (j.is_object() && (j.contains("min") || j.contains("max"))) {
    ReadBothEnds(j, v, ctx, R"(a colour or {"min": colour, "max": colour})");
    return;
  }
  Color c;
  ReadValue(j, c, ctx);
  v = ParticleColorRange(c);
}
template <>
Json WriteValue<ParticleColorRange>(const ParticleColorRange& v, const WriteContext& ctx) {
  return v.IsConstant() ? WriteValue(v.min, ctx) : FieldsOf<ParticleColorRange>().Write(&v, ctx);
}
template <>
void ReadValue<ParticleShapeType>(const Json& j, ParticleShapeType& v, ReadContext& ctx) {
  ReadEnumName(j, v, ctx, kShapeNames);
}
template <>
Json WriteValue<ParticleShapeType>(const ParticleShapeType& v, const WriteContext&) {
  return WriteEnumName(v, kShapeNames);
}
}  // namespace detail

// A constant takes no draw, so giving a field two different ends shifts the later picks made from
// the same seed.
float ParticleRange::Pick(Random& rng) const { return IsConstant() ? min : rng.Range(min, max); }

Color ParticleColorRange::Pick(Random& rng) const {
  // One draw serves all four channels, so results stay on the line between the ends: red (1, 0, 0)
  // to blue (0, 0, 1) at 0.25 gives (0.75, 0, 0.25).
  return IsConstant() ? min : Color::LerpUnclamped(min, max, rng.Value());
}

void ParticleShape::Sample(Random& rng, Vector3& position, Vector3& direction) const {
  if (type == ParticleShapeType::Sphere) {
    // A uniform height z with a uniform angle covers the sphere's surface evenly; z = 0.6 gives s
    // = 0.8, which keeps the direction at unit length.
    const float z = rng.Range(-1.0f, 1.0f);
    const float phi = rng.Range(0.0f, 2.0f * Mathf::PI);
    // The cube root spreads starts evenly through the ball's volume rather than crowding its centre.
    const float r = radius * std::cbrt(rng.Value());
    const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    direction = {s * std::cos(phi), s * std::sin(phi), z};
    position = direction * r;
    return;
  }
  // The square root spreads starts evenly over the disc; the lean grows with the distance from the axis,
  // so the spray opens like a cone from the disc's rim.
  const float r = std::sqrt(rng.Value());
  const float phi = rng.Range(0.0f, 2.0f * Mathf::PI);
  // Here r is a fraction of the radius, so with angle 25 a start at r = 0.5 leans 12.5 degrees,
  // even when radius is 0.
  const float tilt = angle * Mathf::Deg2Rad * r;
  const float c = std::cos(phi), s = std::sin(phi);
  position = {radius * r * c, radius * r * s, 0};
  direction = {std::sin(tilt) * c, std::sin(tilt) * s, std::cos(tilt)};
}

Color ParticleEmitter::ColorAt(Color start, float normalizedAge) const {
  const Color k = colorOverLifetime.Evaluate(Mathf::Clamp01(normalizedAge));
  return {start.r * k.r, start.g * k.g, start.b * k.b, start.a * k.a};
}

void ParticleRange::DescribeFields(Fields<ParticleRange>& f) { f("min", &ParticleRange::min)("max", &ParticleRange::max); }

void ParticleColorRange::DescribeFields(Fields<ParticleColorRange>& f) {
  f("min", &ParticleColorRange::min)("max", &ParticleColorRange::max);
}

void ParticleBurst::DescribeFields(Fields<ParticleBurst>& f) {
  f("time", &ParticleBurst::time).Range(0, 1e6)("count", &ParticleBurst::count).Range(0, 100000);
}

void ParticleShape::DescribeFields(Fields<ParticleShape>& f) {
  f("type", &ParticleShape::type)("angle", &ParticleShape::angle).Range(0, 90)("radius", &ParticleShape::radius).Range(0, 1e4);
}

void ParticleEmitter::DescribeFields(Fields<ParticleEmitter>& f) {
  // A Range call limits the field named just before it, so a new field must not be put between the
  // two.
  f("rateOverTime", &ParticleEmitter::rateOverTime)
      .Range(0, 1e5)("bursts", &ParticleEmitter::bursts)("startLifetime", &ParticleEmitter::startLifetime)
      .Range(0, 1e4)("startSpeed", &ParticleEmitter::startSpeed)
      .Range(0, 1e4)("startSize", &ParticleEmitter::startSize)
      .Range(0, 1e4)("startColor", &ParticleEmitter::startColor)
      .Range(0, 1)("colorOverLifetime", &ParticleEmitter::colorOverLifetime)(
          "gravityModifier", &ParticleEmitter::gravityModifier)
      .Range(-100, 100)("shape", &ParticleEmitter::shape)("maxParticles", &ParticleEmitter::maxParticles)
      .Range(0, 100000)("randomSeed", &ParticleEmitter::randomSeed);
}

}  // namespace eng
