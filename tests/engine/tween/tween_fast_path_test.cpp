// The manager steps a running tween inside its loop (or into the next) on a short path of its own. It
// must move every value exactly as the general path does: the same tweens run side by side, one set
// forced onto the general path by an OnUpdate, and every value, loop count and state is compared bit for
// bit after every frame, over frame lengths that cut the timelines in every way.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/tween/tween_math.h"
#include "tests/engine/tween/tween_fixture.h"

namespace eng::tween_test {
namespace {

struct Shape {
  const char* what;
  int loops;
  LoopType loopType;
  float delay;
  float duration;
  Ease ease;
  bool curve = false;
};

const Shape kShapes[] = {
    {"once, eased", 1, LoopType::Restart, 0, 0.5f, Ease::OutQuad},
    {"three yoyos after a delay", 3, LoopType::Yoyo, 0.1f, 1.0f / 3.0f, Ease::InOutSine},
    {"endless yoyo overshooting", -1, LoopType::Yoyo, 0, 0.7f, Ease::OutBack},
    {"restarts after a delay", 4, LoopType::Restart, 0.25f, 0.3f, Ease::Linear},
    {"endless increments", -1, LoopType::Incremental, 0, 0.45f, Ease::InOutQuad},
    {"yoyo on a curve", 2, LoopType::Yoyo, 0, 0.5f, Ease::Linear, true},
    {"short loops, several in one frame", 9, LoopType::Restart, 0, 0.05f, Ease::InExpo},
};

// Frame lengths: whole frames, odd ones, none and a hair, and now and then a jump over whole loops.
std::vector<float> Deltas() {
  std::mt19937 gen(7);
  const float frames[] = {1.0f / 60, 1.0f / 64, 0.0173f, 0, 1e-7f, 1.0f / 30};
  const float jumps[] = {0.9f, 0.333f, 0.05f};
  std::uniform_int_distribution<int> pick(0, 99);
  std::vector<float> deltas;
  for (int i = 0; i < 600; ++i) {
    const int p = pick(gen);
    deltas.push_back(p < 90 ? frames[p % std::size(frames)] : jumps[p % std::size(jumps)]);
  }
  return deltas;
}

// One set of tweens of every shape, a float and a Vector3 each, on a manager of its own.
struct Lane {
  Random rng{99};
  TweenManager tm{rng};
  std::vector<float> floats = std::vector<float>(std::size(kShapes), 1.0f);
  std::vector<Vector3> vectors = std::vector<Vector3>(std::size(kShapes), Vector3{1, -2, 3});
  std::vector<Tween> tweens;
  int writes = 0;

  // `extra` runs on each tween after its shape is set, e.g. to give it callbacks.
  explicit Lane(const std::function<void(Tween)>& extra) {
    const AnimationCurve curve{{0, 0, 0, 0}, {0.3f, 0.8f, 0, 0}, {1, 1, 0, 0}};
    for (std::size_t i = 0; i < std::size(kShapes); ++i) {
      const Shape& s = kShapes[i];
      float* f = &floats[i];
      Vector3* v = &vectors[i];
      for (Tween t : {tm.To([f] { return *f; }, [this, f](float x) { *f = x, ++writes; }, 5.0f, s.duration),
                      tm.To([v] { return *v; }, [this, v](Vector3 x) { *v = x, ++writes; }, Vector3{4, 5, -6},
                            s.duration)}) {
        t.SetLoops(s.loops, s.loopType).SetDelay(s.delay);
        if (s.curve) t.SetEase(curve);
        else t.SetEase(s.ease);
        extra(t);
        tweens.push_back(t);
      }
    }
  }
};

void ExpectSame(const Lane& got, const Lane& want, int frame) {
  EXPECT_EQ(got.writes, want.writes) << "setter calls up to frame " << frame;
  for (std::size_t i = 0; i < std::size(kShapes); ++i) {
    SCOPED_TRACE(kShapes[i].what);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got.floats[i]), std::bit_cast<std::uint32_t>(want.floats[i]))
        << "frame " << frame << ": " << got.floats[i] << " against " << want.floats[i];
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got.vectors[i][c]), std::bit_cast<std::uint32_t>(want.vectors[i][c]))
          << "frame " << frame;
  }
  for (std::size_t i = 0; i < got.tweens.size(); ++i) {
    const Tween& g = got.tweens[i];
    const Tween& w = want.tweens[i];
    EXPECT_EQ(g.IsActive(), w.IsActive()) << "frame " << frame;
    EXPECT_EQ(g.IsComplete(), w.IsComplete()) << "frame " << frame;
    EXPECT_EQ(g.CompletedLoops(), w.CompletedLoops()) << "frame " << frame;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(g.Elapsed()), std::bit_cast<std::uint32_t>(w.Elapsed())) << "frame " << frame;
  }
}

TEST(TweenFastPathTest, MovesEveryValueBitForBitAsTheGeneralPathDoes) {
  int updates = 0;
  int stepCompletes = 0;
  int referenceStepCompletes = 0;
  // An OnUpdate keeps every tween of the reference on the general path.
  Lane reference([&](Tween t) {
    t.OnUpdate([&] { ++updates; }).OnStepComplete([&] { ++referenceStepCompletes; });
  });
  Lane fast([](Tween) {});
  // With only an OnStepComplete, steps inside a loop are short and loop ends are not.
  Lane mixed([&](Tween t) { t.OnStepComplete([&] { ++stepCompletes; }); });
  int frame = 0;
  for (const float dt : Deltas()) {
    ++frame;
    if (frame == 10 || frame == 60) {
      // Loops set while running, more and then fewer: the loop each tween is in is counted anew.
      for (Lane* lane : {&reference, &fast, &mixed})
        for (std::size_t i = 0; i < lane->tweens.size(); ++i)
          lane->tweens[i].SetLoops(frame == 10 ? 12 : 7, kShapes[i / 2].loopType);
    }
    for (Lane* lane : {&reference, &fast, &mixed}) lane->tm.Update(UpdateType::Normal, dt, dt);
    ExpectSame(fast, reference, frame);
    ExpectSame(mixed, reference, frame);
    if (HasFailure()) return;
  }
  EXPECT_GT(updates, 300) << "the reference stepped";
  EXPECT_EQ(stepCompletes, referenceStepCompletes);
  EXPECT_GT(stepCompletes, 50);
}

TEST(TweenFastPathTest, ControlFromInsideTheSetterActsAsOnTheGeneralPath) {
  // Each setter does something to its own tween on its way back down in the second loop; the
  // reference does the same with an OnUpdate on the general path.
  struct Action {
    const char* what;
    std::function<void(Tween, Destroyable&)> run;
  };
  const Action actions[] = {
      {"pause", [](Tween t, Destroyable&) { t.Pause(); }},
      {"kill", [](Tween t, Destroyable&) { t.Kill(); }},
      {"kill and complete", [](Tween t, Destroyable&) { t.Kill(true); }},
      {"complete", [](Tween t, Destroyable&) { t.Complete(); }},
      {"restart", [](Tween t, Destroyable&) { t.Restart(); }},
      {"go to a later time", [](Tween t, Destroyable&) { t.Goto(0.4f, true); }},
      {"destroy its target", [](Tween, Destroyable& target) { target.Destroy(); }},
  };
  for (const Action& action : actions) {
    SCOPED_TRACE(action.what);
    struct Run {
      Random rng{5};
      TweenManager tm{rng};
      Destroyable target;
      float x = 0;
      bool done = false;
      std::vector<std::string> log;
      std::vector<float> written;
      Tween tween;
    };
    auto start = [&](Run& r, bool reference) {
      r.tween = r.tm.To([&r] { return r.x; },
                        [&r, &action](float v) {
                          r.x = v;
                          r.written.push_back(v);
                          if (r.done || r.tween.CompletedLoops() != 1 || v > 3) return;
                          r.done = true;
                          action.run(r.tween, r.target);
                        },
                        5.0f, 0.5f)
                    .SetLoops(3, LoopType::Yoyo)
                    .SetTarget(&r.target)
                    .OnKill([&r] { r.log.push_back("kill"); })
                    .OnComplete([&r] { r.log.push_back("complete"); })
                    .OnPause([&r] { r.log.push_back("pause"); });
      if (reference) r.tween.OnUpdate([] {});
    };
    Run fast, reference;
    start(fast, false);
    start(reference, true);
    for (int frame = 1; frame <= 150; ++frame) {
      fast.tm.Update(UpdateType::Normal, kFrame, kFrame);
      reference.tm.Update(UpdateType::Normal, kFrame, kFrame);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(fast.x), std::bit_cast<std::uint32_t>(reference.x)) << "frame " << frame;
      ASSERT_EQ(fast.tween.IsActive(), reference.tween.IsActive()) << "frame " << frame;
      ASSERT_EQ(fast.tween.IsPlaying(), reference.tween.IsPlaying()) << "frame " << frame;
      ASSERT_EQ(fast.tween.CompletedLoops(), reference.tween.CompletedLoops()) << "frame " << frame;
    }
    EXPECT_TRUE(fast.done);
    EXPECT_EQ(fast.log, reference.log);
    EXPECT_EQ(fast.written, reference.written);
  }
}

TEST(TweenMathTest, TheQuotientByMultiplicationRoundsToTheSameFloatAsTheDivision) {
  std::mt19937_64 gen(11);
  std::uniform_real_distribution<double> duration(1e-3, 100.0);
  std::uniform_real_distribution<double> share(-0.01, 1.01);
  int checked = 0;
  auto check = [&](double r, double d) {
    ++checked;
    const float want = static_cast<float>(r / d);
    const float got = detail::QuotientToFloat(r, d, 1.0 / d);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want)) << r << " / " << d;
  };
  for (int i = 0; i < 200000; ++i) {
    const double d = duration(gen);
    check(share(gen) * d, d);
  }
  // The hard cases: quotients next to the midpoint between two floats, and the ends of the loop.
  std::uniform_real_distribution<float> progress(0.0f, 1.0f);
  for (int i = 0; i < 200000; ++i) {
    const double d = duration(gen);
    const float f = progress(gen);
    const double midpoint = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 2.0f))) / 2;
    double r = midpoint * d;
    for (int step = 0; step < 4; ++step) {
      check(r, d);
      r = std::nextafter(r, step < 2 ? 0.0 : 1e9);
    }
    check(0.0, d);
    check(d, d);
    check(1e-300, d);
  }
  EXPECT_GT(checked, 1000000);
}

TEST(TweenMathTest, EveryTimeInALoopsWindowIsInThatLoop) {
  std::mt19937_64 gen(3);
  std::uniform_real_distribution<double> duration(1e-3, 10.0);
  std::uniform_int_distribution<int> loop(0, 1000);
  for (int i = 0; i < 100000; ++i) {
    const double d = duration(gen);
    const int k = loop(gen);
    const int loops = i % 2 ? -1 : k + 1 + i % 3;
    const detail::LoopWindow w = detail::LoopWindowOf(k, d, loops);
    ASSERT_LT(w.from, w.to);
    // The window's own edges, the doubles just inside them, and its middle.
    const double inside[] = {std::max(w.from, 0.0), std::nextafter(w.to, 0.0), (static_cast<double>(k) + 0.5) * d};
    for (const double t : inside) {
      if (t < w.from || t >= w.to) continue;
      ASSERT_EQ(detail::LoopOf(t, d, loops), k) << t << " in loop " << k << " of " << d;
    }
  }
}

}  // namespace
}  // namespace eng::tween_test
