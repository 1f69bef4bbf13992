// What an emitter sends out and how its particles move and age, frame by frame on the test host's clock
// (1/64 s frames, so times are exact in binary).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/content_error.h"
#include "engine/assets/json_io.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/particle_system.h"
#include "engine/testing/test_host.h"

namespace {

using eng::Color;
using eng::Particle;
using eng::ParticleEmitter;
using eng::ParticleShapeType;
using eng::ParticleSystem;
using eng::Vector3;

// Sixteen frames add up to exactly 0.25 s, so the tests can name the very frame in which a
// particle dies or a cycle ends. A step such as 1/60 would round, and those counts could be off by
// one.
constexpr float kFrame = 1 / 64.0f;

// A burst of `count` at the cycle's start, flying straight out of a point at 4 units/s for a second.
ParticleEmitter Burst(int count) {
  ParticleEmitter e;
  // Continuous emission is off, so the burst is the one source of particles and the counts can be
  // exact.
  e.rateOverTime = 0;
  e.bursts = {{0, count}};
  e.startLifetime = 1;
  e.startSpeed = 4;
  e.startSize = 0.5f;
  e.shape.type = ParticleShapeType::Sphere;
  // With no radius the particles are all born at the emitter's position, so distance from it is
  // simply speed times age.
  e.shape.radius = 0;
  // Any seed other than 0 makes runs repeatable; 0 asks for a seed from the engine's generator.
  e.randomSeed = 7;
  return e;
}

class ParticleEmitterTest : public ::testing::Test {
 protected:
  // Builds a configured system that is not yet playing. The object is inactive while the component
  // is added and filled in, so it first becomes active with its final settings, and play on awake
  // is off so that the test's own call to Play sets frame 0. The emitter is copied, so one
  // description can serve several systems.
  ParticleSystem* Make(const ParticleEmitter& emitter, float duration = 1, bool looping = false,
                       Vector3 position = {}) {
    eng::GameObject* g = eng::CreateGameObject("effect");
    g->GetTransform()->SetPosition(position);
    g->SetActive(false);
    auto* p = g->AddComponent<ParticleSystem>();
    p->SetDuration(duration);
    p->SetLooping(looping);
    p->SetPlayOnAwake(false);
    p->Emitter() = emitter;
    g->SetActive(true);
    return p;
  }
  // Returns a snapshot that later steps do not touch. The order is that of the particle list, so
  // comparing two snapshots compares particle by particle.
  static std::vector<Vector3> Positions(const ParticleSystem& p) {
    std::vector<Vector3> out;
    for (const Particle& q : p.Particles()) out.push_back(q.position);
    return out;
  }
  eng::TestHost host;
};

TEST_F(ParticleEmitterTest, ASeededBurstFliesOutAtItsSpeedAndGravityBendsItExactly) {
  // Each particle is born at the burst's instant and moved every frame after: velocity first, then
  // position, so after n frames gravity has pulled it down by g dt² n(n+1)/2 against the straight flight.
  const Vector3 origin{1, 2, 3};
  const int frames = 16;
  ParticleSystem* straight = Make(Burst(20), 1, false, origin);
  ParticleEmitter falling = Burst(20);
  falling.gravityModifier = 2;
  // Both systems use seed 7, so particle i has the same direction in each and gravity is the one
  // difference between the pair.
  ParticleSystem* bent = Make(falling, 1, false, origin);
  straight->Play();
  bent->Play();
  host.Step(1, kFrame);
  EXPECT_EQ(straight->ParticleCount(), 20u) << "the whole burst in the first frame";
  host.Step(frames - 1, kFrame);
  ASSERT_EQ(straight->ParticleCount(), 20u);
  ASSERT_EQ(bent->ParticleCount(), 20u);
  // For 16 frames the sum 1 + 2 + ... + 16 is 136, so the drop is 2 g * 136 / 4096. The textbook g
  // t² / 2 would give 128 / 4096 in its place; the difference comes from updating velocity before
  // position, and swapping those steps would fail this check.
  const float drop = 2 * ParticleEmitter::kGravity * kFrame * kFrame * frames * (frames + 1) / 2;
  for (std::size_t i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const Particle& s = straight->Particles()[i];
    const Particle& b = bent->Particles()[i];
    EXPECT_FLOAT_EQ(s.age, frames * kFrame);
    // 4 units/s for 16/64 s is a distance of 1, whatever the direction.
    EXPECT_NEAR((s.position - origin).Magnitude(), 4 * frames * kFrame, 1e-5f);
    EXPECT_NEAR(b.position.x, s.position.x, 1e-5f);
    EXPECT_NEAR(b.position.z, s.position.z, 1e-5f);
    EXPECT_NEAR(s.position.y - b.position.y, drop, 1e-4f);
    EXPECT_FLOAT_EQ(s.size, 0.5f);
  }
}

TEST_F(ParticleEmitterTest, TheSameSeedGivesTheSamePositionsAndAnotherSeedOthers) {
  ParticleEmitter other = Burst(20);
  other.randomSeed = 8;
  ParticleSystem* a = Make(Burst(20));
  ParticleSystem* b = Make(Burst(20));
  ParticleSystem* c = Make(other);
  for (auto* p : {a, b, c}) p->Play();
  host.Step(10, kFrame);
  const std::vector<Vector3> first = Positions(*a);
  EXPECT_EQ(Positions(*b), first);
  EXPECT_NE(Positions(*c), first);

  // A seeded effect replays the same: stopped, cleared and played again it makes the same particles.
  a->Stop();
  // Stopping leaves living particles in place, so without this the old burst would be counted
  // along with the new one.
  a->Clear();
  a->Play();
  host.Step(10, kFrame);
  EXPECT_EQ(Positions(*a), first);

  // Unseeded effects draw their seed from the engine's generator: two plays differ, two engines with
  // the same seed agree.
  const auto unseeded = [] {
    // A second engine inside the test. The object created next belongs to it, which is why fresh,
    // not the fixture's host, is stepped. It is gone when the lambda returns, so positions are
    // handed out as plain values.
    eng::TestHost fresh;
    ParticleEmitter e = Burst(5);
    e.randomSeed = 0;
    auto* p = eng::CreateGameObject("e")->AddComponent<ParticleSystem>();
    p->SetPlayOnAwake(false);
    p->Emitter() = e;
    std::vector<std::vector<Vector3>> plays;
    // Both plays happen in one engine, so the second draws its seed from a generator that has
    // already moved on.
    for (int i = 0; i < 2; ++i) {
      p->Stop();
      p->Clear();
      p->Play();
      fresh.Step(1, kFrame);
      plays.push_back(Positions(*p));
    }
    return plays;
  };
  const auto run1 = unseeded();
  const auto run2 = unseeded();
  // Each new host starts its generator from the same state, so the whole sequence repeats between
  // runs although the two plays within a run differ.
  EXPECT_EQ(run1, run2);
  EXPECT_NE(run1[0], run1[1]);
}

TEST_F(ParticleEmitterTest, BurstsFireOncePerCycleAndParticlesDieAtTheirLifetime) {
  // A burst of 10 living a quarter second in a half-second cycle: frames 1-15 show it, frame 16 (age 16/64)
  // has killed it; a looping effect's second cycle starts at frame 32 and its burst shows from frame 33.
  ParticleEmitter e = Burst(10);
  e.startLifetime = 0.25f;
  struct Case {
    bool looping;
    int frames;
    std::size_t count;
    bool playing;
  };
  // The cycle is 32 frames long. A system that does not loop stops playing at frame 32, although
  // its particles were gone at 16. When looping, the second burst is born at 32 and dead at 48,
  // and the third shows at 65. Frame 64 * 5 + 1 = 321 is the first after ten full cycles and
  // catches any drift in the cycle's start.
  const Case cases[] = {{false, 1, 10, true},  {false, 15, 10, true}, {false, 16, 0, true},
                        {false, 32, 0, false}, {false, 40, 0, false}, {true, 32, 0, true},
                        {true, 33, 10, true},  {true, 47, 10, true},  {true, 48, 0, true},
                        {true, 65, 10, true},  {true, 64 * 5 + 1, 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.looping ? "looping, " : "once, ") << c.frames << " frames");
    ParticleSystem* p = Make(e, 0.5f, c.looping);
    p->Play();
    host.Step(c.frames, kFrame);
    EXPECT_EQ(p->ParticleCount(), c.count);
    EXPECT_EQ(p->IsPlaying(), c.playing);
    // The cases share one host, so a finished system is hidden to keep it from running on through
    // the cases that follow.
    p->GetGameObject()->SetActive(false);
  }
}

TEST_F(ParticleEmitterTest, RateEmitsOverTheDurationAndStopLetsTheLivingDieOut) {
  // 64 per second is one a frame; living a quarter second, 16 are out at once.
  ParticleEmitter e = Burst(0);
  // Burst(0) still leaves an entry with a count of 0; removing it leaves the rate as the only
  // source.
  e.bursts.clear();
  e.rateOverTime = 64;
  e.startLifetime = 0.25f;
  ParticleSystem* stopped = Make(e, 10, true);
  ParticleSystem* once = Make(e, 0.125f, false);  // its cycle ends after 8 frames
  stopped->Play();
  once->Play();
  host.Step(8, kFrame);
  EXPECT_EQ(once->ParticleCount(), 8u);
  // The end of the cycle ends emission, not the particles: 8 are alive while the system no longer
  // counts as playing.
  EXPECT_FALSE(once->IsPlaying());
  host.Step(24, kFrame);
  // One is born and one dies per frame once the first reaches 16 frames of age, so the count holds
  // at 0.25 * 64 = 16.
  EXPECT_EQ(stopped->ParticleCount(), 16u);
  EXPECT_EQ(once->ParticleCount(), 0u) << "the last of its eight died at frame 24";

  stopped->Stop();
  EXPECT_FALSE(stopped->IsPlaying());
  EXPECT_EQ(stopped->ParticleCount(), 16u) << "stopping leaves the living";
  host.Step(8, kFrame);
  // No births replace the dead now. The 16 have ages spread one frame apart, so 8 frames remove
  // the older half and 8 more remove the rest.
  EXPECT_EQ(stopped->ParticleCount(), 8u);
  host.Step(8, kFrame);
  EXPECT_EQ(stopped->ParticleCount(), 0u);

  // A rate below the frame rate still emits, carrying the fraction from frame to frame.
  e.rateOverTime = 8;
  // 8 per second is 0.125 a frame. After 7 frames 0.875 has built up and nothing is out; frame 8
  // completes the first particle and frame 16 the second. Rounding each frame's share down would
  // never emit at all.
  ParticleSystem* slow = Make(e, 10, true);
  slow->Play();
  host.Step(7, kFrame);
  EXPECT_EQ(slow->ParticleCount(), 0u);
  host.Step(1, kFrame);
  EXPECT_EQ(slow->ParticleCount(), 1u);
  host.Step(8, kFrame);
  EXPECT_EQ(slow->ParticleCount(), 2u);
}

TEST_F(ParticleEmitterTest, TimeScaleCapsAndHidingHoldOrEndTheParticles) {
  ParticleEmitter e = Burst(30);
  // Fewer than the 30 the burst asks for, so the cap has to cut the burst short.
  e.maxParticles = 12;
  ParticleSystem* p = Make(e);
  p->Play();
  host.Step(1, kFrame);
  EXPECT_EQ(p->ParticleCount(), 12u) << "emission stops at maxParticles";
  const std::vector<Vector3> before = Positions(*p);
  // The scale is global to the engine's clock, so it is set back to 1 below before anything else
  // is expected to move.
  eng::Time::setTimeScale(0);
  host.Step(20, kFrame);
  EXPECT_EQ(Positions(*p), before) << "particles run on scaled time";
  eng::Time::setTimeScale(1);

  // Emit works while stopped, at age 0, and those particles move from the next frame.
  p->Stop();
  p->Clear();
  p->Emit(3);
  ASSERT_EQ(p->ParticleCount(), 3u);
  // Checked before any step: an emitted particle sits at its birth point and has not yet been
  // moved.
  EXPECT_EQ(p->Particles()[0].position, Vector3{});
  host.Step(1, kFrame);
  // One frame at 4 units/s covers 0.0625.
  EXPECT_NEAR(p->Particles()[0].position.Magnitude(), 4 * kFrame, 1e-6f);

  // Hidden, nothing stale is left to show when it comes back.
  p->GetGameObject()->SetActive(false);
  // No step lies between hiding and this check, so the particles must go at the moment of hiding,
  // not in the next update.
  EXPECT_EQ(p->ParticleCount(), 0u);
  EXPECT_FALSE(p->IsDrawable());
}

TEST_F(ParticleEmitterTest, StartValuesAreConstantsOrStayBetweenTheirTwoEnds) {
  // Two hundred samples make it practically certain that some land near each end of the range, and
  // the fixed seed makes the outcome the same in each run.
  ParticleEmitter e = Burst(200);
  e.startSpeed = {2, 4};
  e.startSize = {0.1f, 0.3f};
  e.startLifetime = {1, 2};
  e.startColor = {Color{1, 0, 0, 1}, Color{0, 0, 1, 0.5f}};
  ParticleSystem* p = Make(e);
  p->Play();
  host.Step(1, kFrame);
  ASSERT_EQ(p->ParticleCount(), 200u);
  // Both start outside the 2 to 4 range on the far side, so the first particle replaces them.
  float lowSpeed = 10, highSpeed = 0;
  for (const Particle& q : p->Particles()) {
    // The burst sets no gravity, so one frame after birth the velocity still has the start speed
    // as its length.
    const float speed = q.velocity.Magnitude();
    lowSpeed = std::min(lowSpeed, speed);
    highSpeed = std::max(highSpeed, speed);
    EXPECT_GE(q.size, 0.1f);
    EXPECT_LE(q.size, 0.3f);
    EXPECT_GE(q.lifetime, 1);
    EXPECT_LE(q.lifetime, 2);
    // One blend factor for the whole colour: red falls exactly as blue rises.
    EXPECT_NEAR(q.startColor.r + q.startColor.b, 1, 1e-5f);
    // Alpha falls from 1 to 0.5 while blue rises from 0 to 1, so a blue of 0.4 must come with an
    // alpha of 0.8. Blending the channels separately would break this tie.
    EXPECT_NEAR(q.startColor.a, 1 - 0.5f * q.startColor.b, 1e-5f);
  }
  EXPECT_GE(lowSpeed, 2);
  EXPECT_LE(highSpeed, 4);
  EXPECT_LT(lowSpeed, 2.2f) << "the whole range is used";
  EXPECT_GT(highSpeed, 3.8f);
}

TEST_F(ParticleEmitterTest, ShapesPlaceAndAimParticlesInTheObjectsFrame) {
  struct Case {
    const char* name;
    ParticleShapeType type;
    float angle;
    float radius;
    // Checks one particle's start position and unit direction, both relative to the emitter in world space.
    std::function<void(Vector3 start, Vector3 direction)> check;
  };
  // The emitter faces +x (turned 90 degrees about y), so the cone's axis is world +x.
  const Vector3 axis{1, 0, 0};
  const Case cases[] = {
      {"a cone of no angle from a point goes along the axis", ParticleShapeType::Cone, 0, 0,
       [&](Vector3 start, Vector3 dir) {
         // No radius means that the disc shrinks to a point, so the start must be the emitter
         // itself.
         EXPECT_NEAR(start.Magnitude(), 0, 1e-5f);
         EXPECT_NEAR(Vector3::Dot(dir, axis), 1, 1e-5f);
       }},
      {"a cone leans out by at most its angle", ParticleShapeType::Cone, 30, 0,
       [&](Vector3, Vector3 dir) { EXPECT_GE(Vector3::Dot(dir, axis), std::cos(30 * eng::Mathf::Deg2Rad) - 1e-5f); }},
      {"a cone's disc lies across the axis", ParticleShapeType::Cone, 0, 2,
       [&](Vector3 start, Vector3 dir) {
         // The disc is perpendicular to the +x axis, so its points have no x offset and stay
         // within the radius in y and z.
         EXPECT_NEAR(start.x, 0, 1e-5f);
         EXPECT_LE(start.Magnitude(), 2 + 1e-5f);
         EXPECT_NEAR(Vector3::Dot(dir, axis), 1, 1e-5f);
       }},
      {"a sphere sends particles straight out from inside it", ParticleShapeType::Sphere, 0, 1.5f,
       [&](Vector3 start, Vector3 dir) {
         EXPECT_LE(start.Magnitude(), 1.5f + 1e-5f);
         // Close to the centre the start position has no reliable direction, so normalizing it
         // would compare noise.
         if (start.Magnitude() > 1e-3f) {
           EXPECT_NEAR(Vector3::Dot(start.Normalized(), dir), 1, 1e-4f);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleEmitter e = Burst(100);
    e.shape = {c.type, c.angle, c.radius};
    e.startSpeed = 1;
    // Placed away from the world origin, so a start position left in local space would miss by 5
    // units.
    ParticleSystem* p = Make(e, 1, false, {5, 0, 0});
    // Set before Play, since the burst takes its directions from the object's rotation when the
    // particles are born.
    p->GetTransform()->SetRotation(eng::Quaternion::Euler(0, 90, 0));
    p->Play();
    host.Step(1, kFrame);
    ASSERT_EQ(p->ParticleCount(), 100u);
    Vector3 spread{};
    for (const Particle& q : p->Particles()) {
      // The particle has already moved for one frame when it is first seen. Taking off the
      // emitter's position and one frame of travel, 1/64 of a unit at speed 1, gives back its
      // start.
      const Vector3 start = q.position - Vector3{5, 0, 0} - q.velocity * kFrame;
      c.check(start, q.velocity.Normalized());
      // Adds up absolute values, since opposite directions would cancel out in a plain sum.
      spread += {std::abs(q.velocity.x), std::abs(q.velocity.y), std::abs(q.velocity.z)};
    }
    if (c.type == ParticleShapeType::Sphere) {
      // A hundred unit directions spread evenly over a sphere sum to about 50 on each axis, while
      // a jet along x would give 0. The bound of 20 leaves wide room for chance.
      EXPECT_GT(spread.y, 20) << "every way, not one";
      EXPECT_GT(spread.z, 20);
    }
    p->GetGameObject()->SetActive(false);
  }
}

TEST_F(ParticleEmitterTest, ColourOverLifeMultipliesTheStartColour) {
  ParticleEmitter e = Burst(1);
  e.startColor = Color{0.5f, 1, 1, 1};
  // Colour and alpha have separate key lists: the colour goes from red to blue while alpha fades
  // from 1 to 0.
  e.colorOverLifetime.SetKeys({{Color::Red(), 0}, {Color::Blue(), 1}}, {{1, 0}, {0, 1}});
  struct Case {
    float t;
    Color want;
  };
  // At 0.5 the gradient is (0.5, 0, 0.5, 0.5); times the start colour (0.5, 1, 1, 1) that is
  // (0.25, 0, 0.5, 0.5).
  const Case cases[] = {{0, {0.5f, 0, 0, 1}}, {0.5f, {0.25f, 0, 0.5f, 0.5f}}, {1, {0, 0, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    // The start colour is a constant, so its lower end stands for the whole value.
    const Color got = e.ColorAt(e.startColor.min, c.t);
    EXPECT_FLOAT_EQ(got.r, c.want.r);
    EXPECT_FLOAT_EQ(got.g, c.want.g);
    EXPECT_FLOAT_EQ(got.b, c.want.b);
    EXPECT_FLOAT_EQ(got.a, c.want.a);
  }
  // A live particle halfway through its one-second life has the halfway colour.
  ParticleSystem* p = Make(e);
  p->Play();
  host.Step(32, kFrame);
  ASSERT_EQ(p->ParticleCount(), 1u);
  EXPECT_EQ(p->ColorOf(p->Particles()[0]), e.ColorAt(e.startColor.min, 0.5f));
}

// Pastes the given text in as the "emitter" value of a template with one component, so it must be
// a complete JSON object. This wrapper is why error paths in the tests below begin with
// components[0].emitter.
std::unique_ptr<eng::Template> ReadTemplate(const std::string& emitter) {
  const std::string text = R"({"name": "burst", "components": [{"$type": "ParticleSystem", "duration": 0.5,
                                 "looping": false, "emitter": )" +
                           emitter + "}]}";
  return eng::Template::FromJson(eng::ParseJson(text, "burst.tpl.json"), "burst.tpl.json");
}

TEST_F(ParticleEmitterTest, ContentDescribesTheEmitterAndCopiesKeepIt) {
  auto tpl = ReadTemplate(R"({"rateOverTime": 0, "bursts": [{"time": 0, "count": 40}, {"time": 0.25, "count": 5}],
      "startLifetime": {"min": 0.8, "max": 1.2}, "startSpeed": 6, "startSize": 0.25,
      "startColor": {"min": [1, 0.5, 0, 1], "max": [1, 0, 0.5, 1]},
      "colorOverLifetime": {"colorKeys": [{"color": [1, 1, 1, 1], "time": 0}], "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]},
      "gravityModifier": 0.5, "shape": {"type": "sphere", "radius": 0.5}, "maxParticles": 300, "randomSeed": 42})");
  auto* p = eng::Instantiate(*tpl)->GetComponent<ParticleSystem>();
  ASSERT_NE(p, nullptr);
  // The same checks run on the instance made from the template and on a copy of that instance, so
  // a field that reading handles but copying loses is caught.
  for (const ParticleSystem* s : {p, eng::Instantiate(p)}) {
    const ParticleEmitter& e = s->Emitter();
    EXPECT_EQ(e.rateOverTime, 0);
    ASSERT_EQ(e.bursts.size(), 2u);
    EXPECT_EQ(e.bursts[1].time, 0.25f);
    EXPECT_EQ(e.bursts[1].count, 5);
    EXPECT_EQ(e.startLifetime.min, 0.8f);
    EXPECT_EQ(e.startLifetime.max, 1.2f);
    // A bare number sets both ends: speed 6 has min and max 6, and size 0.25 is read back through
    // its max further down.
    EXPECT_TRUE(e.startSpeed.IsConstant());
    EXPECT_EQ(e.startSpeed.min, 6);
    EXPECT_EQ(e.startSize.max, 0.25f);
    EXPECT_EQ(e.startColor.max, (Color{1, 0, 0.5f, 1}));
    // The alpha keys run from 1 to 0, so a particle at the end of its life is fully transparent.
    EXPECT_EQ(e.ColorAt(Color::White(), 1).a, 0);
    EXPECT_EQ(e.gravityModifier, 0.5f);
    EXPECT_EQ(e.shape.type, ParticleShapeType::Sphere);
    EXPECT_EQ(e.shape.radius, 0.5f);
    EXPECT_EQ(e.shape.angle, 25) << "unnamed fields keep their defaults";
    EXPECT_EQ(e.maxParticles, 300);
    EXPECT_EQ(e.randomSeed, 42u);
  }

  // The stored form writes constants as numbers and two-ended values as min and max, and reads back equal.
  const eng::Json written = eng::ToJson(p->Emitter());
  EXPECT_EQ(written["startSpeed"], 6);
  // Read back as a float because 1.2 has no exact binary form, and the double 1.2 is not equal to
  // 1.2f.
  EXPECT_EQ(written["startLifetime"]["max"].get<float>(), 1.2f);
  EXPECT_EQ(written["shape"]["type"], "sphere");
  ParticleEmitter back;
  eng::FromJson(written, back);
  // Compares the two written forms, which covers each stored field without listing them one by
  // one.
  EXPECT_EQ(eng::ToJson(back), written);
}

TEST_F(ParticleEmitterTest, ContentOutsideWhatTheEmitterTakesIsRefusedNamingFileAndField) {
  struct Case {
    const char* emitter;
    const char* field;
  };
  // The path goes as deep as the fault does. A negative min is named as startLifetime.min, but a
  // missing max is charged to startLifetime as a whole, as there is no field to point to. A colour
  // out of range names its channel by index, and an unknown key such as "gravity" is refused
  // rather than ignored.
  const Case cases[] = {
      {R"({"startLifetime": -1})", "components[0].emitter.startLifetime"},
      {R"({"startLifetime": {"min": -1, "max": 1}})", "components[0].emitter.startLifetime.min"},
      {R"({"startLifetime": {"min": 1}})", "components[0].emitter.startLifetime"},
      {R"({"rateOverTime": -5})", "components[0].emitter.rateOverTime"},
      {R"({"bursts": [{"time": 0, "count": -3}]})", "components[0].emitter.bursts[0].count"},
      {R"({"bursts": [{"time": -1, "count": 3}]})", "components[0].emitter.bursts[0].time"},
      {R"({"startSpeed": -2})", "components[0].emitter.startSpeed"},
      {R"({"startSize": "big"})", "components[0].emitter.startSize"},
      {R"({"startColor": {"min": [1, 1, 1, 1], "max": [2, 0, 0, 1]}})", "components[0].emitter.startColor.max[0]"},
      {R"({"shape": {"type": "box"}})", "components[0].emitter.shape.type"},
      {R"({"shape": {"angle": 120}})", "components[0].emitter.shape.angle"},
      {R"({"shape": {"radius": -1}})", "components[0].emitter.shape.radius"},
      {R"({"maxParticles": -1})", "components[0].emitter.maxParticles"},
      {R"({"gravity": 1})", "components[0].emitter.gravity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.emitter);
    try {
      // Reading and checking both sit inside the try, so the case holds whichever of the two
      // raises the error.
      eng::CheckTemplate(*ReadTemplate(c.emitter));
      ADD_FAILURE() << "no error";
    } catch (const eng::ContentError& e) {
      // The error must carry the file name handed to the reader, so a content author knows which
      // file to open.
      EXPECT_EQ(e.File(), "burst.tpl.json");
      EXPECT_EQ(e.Field(), c.field) << e.what();
    }
  }
  try {
    eng::CheckTemplate(*eng::Template::FromJson(
        eng::ParseJson(R"({"name": "x", "components": [{"$type": "ParticleSystem", "duration": -1}]})", "x.tpl.json"),
        "x.tpl.json"));
    ADD_FAILURE() << "a negative duration read";
  } catch (const eng::ContentError& e) {
    // The duration belongs to the component and not to its emitter, so the path has no emitter
    // part.
    EXPECT_EQ(e.Field(), "components[0].duration") << e.what();
  }
}

}  // namespace
