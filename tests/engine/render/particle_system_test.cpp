/*
 * Checks the clock of a particle effect, meaning when it runs, stops, wraps and rewinds, and that
 * its main settings survive loading from content and copying. Effects come from the fixture's Make
 * or from a template. The timing tests step the shared host and compare IsPlaying and ElapsedTime
 * with a frame count. Frame steps are multiples of 1/64 s, which binary floats hold exactly, so
 * the expected times carry no rounding drift.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/content_error.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/testing/test_host.h"

namespace {

// One frame is 1/64 s, so half a second is 32 frames.
class ParticleSystemTest : public ::testing::Test {
 protected:
  // The object is inactive while the component is added and configured, so activation happens only
  // once every setting is in place. Adding the component to an active object would let it wake
  // with its default settings instead of the ones under test.
  eng::ParticleSystem* Make(float duration, bool looping, bool playOnAwake) {
    eng::GameObject* g = eng::CreateGameObject("effect");
    g->SetActive(false);
    auto* p = g->AddComponent<eng::ParticleSystem>();
    p->SetDuration(duration);
    p->SetLooping(looping);
    p->SetPlayOnAwake(playOnAwake);
    g->SetActive(true);
    return p;
  }
  eng::TestHost host;
};

TEST_F(ParticleSystemTest, TimeAdvancesPerFrameAndOnlyANonLoopingEffectStopsByItself) {
  struct Case {
    const char* name;
    bool looping;
    int frames;
    bool playing;
    float time;
    // Rows that leave this out step at the usual 1/64 s.
    float delta = 1 / 64.0f;
  };
  // A looping effect keeps the remainder past its duration. 40 frames are 0.625 s, which leaves
  // 8/64 after one cycle of 32; 97 frames leave 1/64 after three. Eleven steps of 3/64 reach
  // 33/64, so the wrap must carry 1/64 over rather than restart at 0.
  const Case cases[] = {{"one frame short", false, 31, true, 31 / 64.0f},
                        {"its duration", false, 32, false, 0},
                        {"well past it", false, 100, false, 0},
                        {"looping, one frame short", true, 31, true, 31 / 64.0f},
                        {"looping, wraps round", true, 40, true, 8 / 64.0f},
                        {"looping, several cycles", true, 32 * 3 + 1, true, 1 / 64.0f},
                        {"looping, keeps the overshoot", true, 11, true, 1 / 64.0f, 3 / 64.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::ParticleSystem* p = Make(0.5f, c.looping, false);
    p->Play();
    host.Step(c.frames, c.delta);
    EXPECT_EQ(p->IsPlaying(), c.playing);
    EXPECT_FLOAT_EQ(p->ElapsedTime(), c.time);
    EXPECT_FLOAT_EQ(p->Duration(), 0.5f);
  }
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsOnEveryActivation) {
  eng::ParticleSystem* awake = Make(0.5f, false, true);
  eng::ParticleSystem* waiting = Make(0.5f, false, false);
  EXPECT_TRUE(awake->IsPlaying());
  EXPECT_FALSE(waiting->IsPlaying());
  host.Step(8);
  EXPECT_FLOAT_EQ(awake->ElapsedTime(), 8 / 64.0f);
  EXPECT_FLOAT_EQ(waiting->ElapsedTime(), 0);

  // Hidden, an effect cannot advance: it stops, and shown again it starts over (or stays stopped).
  for (auto* p : {awake, waiting}) {
    p->GetGameObject()->SetActive(false);
    EXPECT_FALSE(p->IsPlaying());
    p->GetGameObject()->SetActive(true);
  }
  EXPECT_TRUE(awake->IsPlaying());
  EXPECT_FLOAT_EQ(awake->ElapsedTime(), 0);
  EXPECT_FALSE(waiting->IsPlaying());
}

TEST_F(ParticleSystemTest, PlayWhilePlayingKeepsGoingAndStopRewinds) {
  eng::ParticleSystem* p = Make(1, false, false);
  p->Play();
  host.Step(16);
  // Had this second call rewound the effect, the next 16 frames would end at 0.25 s instead of 0.5
  // s.
  p->Play();
  host.Step(16);
  EXPECT_FLOAT_EQ(p->ElapsedTime(), 0.5f);
  p->Stop();
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_FLOAT_EQ(p->ElapsedTime(), 0);
  host.Step(4);
  EXPECT_FLOAT_EQ(p->ElapsedTime(), 0);
  p->Play();
  host.Step(4);
  EXPECT_FLOAT_EQ(p->ElapsedTime(), 4 / 64.0f);
}

TEST_F(ParticleSystemTest, RunsOnScaledTime) {
  eng::ParticleSystem* p = Make(1, false, true);
  eng::Time::setTimeScale(0);
  host.Step(100);
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_FLOAT_EQ(p->ElapsedTime(), 0);
  // 16 frames of 1/64 s at half speed add 0.125 s. The 100 frames at scale 0 added nothing, yet
  // the effect still counted as playing.
  eng::Time::setTimeScale(0.5f);
  host.Step(16);
  EXPECT_FLOAT_EQ(p->ElapsedTime(), 0.125f);
}

TEST_F(ParticleSystemTest, ContentSetsTheMainModuleAndCopiesKeepIt) {
  auto tpl = eng::Template::FromJson(
      eng::ParseJson(R"({"name": "burst", "components": [
                          {"$type": "ParticleSystem", "duration": 0.25, "looping": false, "playOnAwake": false}]})",
                     "burst.tpl.json"),
      "burst.tpl.json");
  eng::GameObject* burst = eng::Instantiate(*tpl);
  auto* p = burst->GetComponent<eng::ParticleSystem>();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->Duration(), 0.25f);
  EXPECT_FALSE(p->Looping());
  EXPECT_FALSE(p->PlayOnAwake());
  EXPECT_FALSE(p->IsPlaying());

  // Instantiating a component gives back the matching component of the copy. The three values all
  // differ from the defaults checked below, so a copy that lost them would show.
  auto* copy = eng::Instantiate(p);
  EXPECT_FLOAT_EQ(copy->Duration(), 0.25f);
  EXPECT_FALSE(copy->Looping());
  EXPECT_FALSE(copy->PlayOnAwake());

  // Defaults when content names nothing: a 5 s looping effect that starts by itself.
  auto plain = eng::Template::FromJson(
      eng::ParseJson(R"({"name": "plain", "components": [{"$type": "ParticleSystem"}]})", "plain.tpl.json"),
      "plain.tpl.json");
  auto* d = eng::Instantiate(*plain)->GetComponent<eng::ParticleSystem>();
  EXPECT_FLOAT_EQ(d->Duration(), 5);
  EXPECT_TRUE(d->Looping());
  EXPECT_TRUE(d->IsPlaying());
}

TEST_F(ParticleSystemTest, ANegativeDurationCountsAsZero) {
  eng::ParticleSystem* p = Make(-1, false, false);
  EXPECT_FLOAT_EQ(p->Duration(), 0);
  p->Play();
  // With a duration of 0, a single frame is enough to end a non-looping effect.
  host.Step();
  EXPECT_FALSE(p->IsPlaying());
}

}  // namespace
