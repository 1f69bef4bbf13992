#pragma once
// What a particle effect sends out: when (bursts and a rate over time), from where (a cone or a sphere
// around the object) and how each particle starts and ages (lifetime, speed, size, colour, colour over its
// life, gravity). Content form, every field optional:
//   "emitter": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 40}],
//               "startLifetime": {"min": 0.8, "max": 1.2}, "startSpeed": 6, "startSize": 0.2,
//               "startColor": {"min": [1, 0.8, 0, 1], "max": [1, 0.2, 0.4, 1]},
//               "colorOverLifetime": {"colorKeys": [...], "alphaKeys": [...]},
//               "gravityModifier": 1, "shape": {"type": "cone", "angle": 25, "radius": 0.2},
//               "maxParticles": 500, "randomSeed": 0}
// A range takes a number (that value always) or {"min": a, "max": b} (uniform between the two); a colour
// range takes a colour or {"min": colour, "max": colour} (one blend factor between them).
#include <cstdint>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"

namespace eng {

class Random;

/// A number that is either constant or picked uniformly between two values for each particle.
struct ParticleRange {
  float min = 0;
  float max = 0;

  constexpr ParticleRange() = default;
  constexpr ParticleRange(float constant) : min(constant), max(constant) {}  // a number reads as a constant range
  constexpr ParticleRange(float low, float high) : min(low), max(high) {}
  bool IsConstant() const { return min == max; }
  /// The constant without touching the generator, otherwise one draw from it.
  float Pick(Random& rng) const;

  static void DescribeFields(Fields<ParticleRange>& f);
};

/// A colour that is either constant or a blend between two picked for each particle.
struct ParticleColorRange {
  Color min = Color::White();
  Color max = Color::White();

  ParticleColorRange() = default;
  ParticleColorRange(Color constant) : min(constant), max(constant) {}  // a colour reads as a constant range
  ParticleColorRange(Color low, Color high) : min(low), max(high) {}
  bool IsConstant() const { return min == max; }
  Color Pick(Random& rng) const;

  static void DescribeFields(Fields<ParticleColorRange>& f);
};

/// `count` particles at once when the cycle reaches `time` (seconds from its start; a burst at or after
/// the effect's duration never fires).
struct ParticleBurst {
  float time = 0;
  int count = 30;

  static void DescribeFields(Fields<ParticleBurst>& f);
};

/// Written in content as "cone" or "sphere".
enum class ParticleShapeType { Cone, Sphere };

/// Where particles start and which way they go, in the object's frame.
///  - cone: from a disc of `radius` across the object's forward axis, each particle leaning out from that
///    axis by up to `angle` degrees, more the nearer the rim it starts (radius 0: a point with a spread).
///  - sphere: from anywhere inside a ball of `radius`, straight outward (radius 0: every way from a point).
struct ParticleShape {
  ParticleShapeType type = ParticleShapeType::Cone;
  float angle = 25;
  float radius = 1;

  /// A start position and a unit direction in the object's frame, from three draws of `rng`.
  void Sample(Random& rng, Vector3& position, Vector3& direction) const;

  static void DescribeFields(Fields<ParticleShape>& f);
};

struct ParticleEmitter {
  /// Particles per second while the effect plays.
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  /// Seconds a particle lives.
  ParticleRange startLifetime{5};
  /// Units per second along the particle's start direction.
  ParticleRange startSpeed{5};
  /// Width of the camera-facing quad, in world units.
  ParticleRange startSize{1};
  ParticleColorRange startColor;
  /// Multiplies the start colour, evaluated at the particle's age over its lifetime (0 to 1); no keys is white.
  Gradient colorOverLifetime;
  /// Times 9.81 units/s² downward (world y).
  float gravityModifier = 0;
  ParticleShape shape;
  /// Emission stops while this many particles live.
  int maxParticles = 1000;
  /// Non-zero: every Play starts the generator from this seed, so each play looks the same. Zero: every
  /// Play takes a seed from the engine's seeded generator (still the same run for the same engine seed).
  std::uint32_t randomSeed = 0;

  /// Downward pull for world y, in units/s².
  static constexpr float kGravity = 9.81f;

  /// A particle's colour at `normalizedAge` (0 at birth, 1 at death): its start colour times the gradient.
  Color ColorAt(Color start, float normalizedAge) const;

  static void DescribeFields(Fields<ParticleEmitter>& f);
};

namespace detail {
template <>
void ReadValue<ParticleRange>(const Json& j, ParticleRange& v, ReadContext& ctx);
template <>
Json WriteValue<ParticleRange>(const ParticleRange& v, const WriteContext& ctx);
template <>
void ReadValue<ParticleColorRange>(const Json& j, ParticleColorRange& v, ReadContext& ctx);
template <>
Json WriteValue<ParticleColorRange>(const ParticleColorRange& v, const WriteContext& ctx);
template <>
void ReadValue<ParticleShapeType>(const Json& j, ParticleShapeType& v, ReadContext& ctx);
template <>
Json WriteValue<ParticleShapeType>(const ParticleShapeType& v, const WriteContext& ctx);
}  // namespace detail

}  // namespace eng
