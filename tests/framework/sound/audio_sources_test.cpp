/*
 * Checks two sound components through the calls recorded by the backend. SimpleAudioSource passes
 * Play, Pause and Stop to the AudioSource on its object and hears the sound switch through hooks
 * that derived classes override. DelayAudioSource starts its clip and then keeps a waiting
 * sequence; while that runs, further Play calls are dropped. The wait ends by time or when the
 * component is disabled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "framework/sound/delay_audio_source.h"
#include "framework/sound/simple_audio_source.h"
#include "tests/framework/sound/sound_test_helpers.h"

namespace {

using Kind = eng::AudioCall::Kind;
using sound_test::SoundFixture;

/// Counts the switch events it hears, through the hooks derived sources override.
class ListeningSource : public Kestrin::SimpleAudioSource {
 public:
  ENG_COMPONENT(ListeningSource)
  int enabled = 0;
  int disabled = 0;

 protected:
  void OnSoundEnabled() override { ++enabled; }
  void OnSoundDisabled() override { ++disabled; }
};

using AudioSourcesTest = SoundFixture;

TEST_F(AudioSourcesTest, SimpleSourceForwardsPlayPauseAndStop) {
  auto* s = AddSource<Kestrin::SimpleAudioSource>("Click", &clip);
  s->Play();
  s->Pause();
  EXPECT_FALSE(s->GetAudioSource()->IsPlaying());
  // Resumed on the engine's source, so that the following Stop ends a running sound and is
  // recorded as the fourth call.
  s->GetAudioSource()->UnPause();
  s->Stop();
  std::vector<Kind> kinds;
  for (const auto& c : backend.Calls()) kinds.push_back(c.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::UnPause, Kind::Stop}));
}

TEST_F(AudioSourcesTest, SourcesUseTheAudioSourceOfTheirObjectAndAddOneWhenMissing) {
  auto* withOne = AddSource<Kestrin::SimpleAudioSource>("With", &clip);
  EXPECT_EQ(withOne->GetAudioSource(), withOne->GetGameObject()->GetComponent<eng::AudioSource>());
  EXPECT_EQ(withOne->GetGameObject()->GetComponents<eng::AudioSource>().size(), 1u);

  // This object has no AudioSource, so the component has to add one for GetAudioSource to return.
  auto* without = eng::CreateGameObject("Without")->AddComponent<Kestrin::SimpleAudioSource>();
  ASSERT_NE(without->GetAudioSource(), nullptr);
  EXPECT_EQ(without->GetAudioSource(), without->GetGameObject()->GetComponent<eng::AudioSource>());
  without->Play();  // no clip yet: nothing to play, and nothing breaks
  EXPECT_TRUE(backend.Calls().empty());
}

TEST_F(AudioSourcesTest, SwitchEventsReachTheHooksFromCreationToDestructionAlsoWhileInactive) {
  auto* m = AddService();
  const std::size_t before = Kestrin::Events::SoundEnabled.SubscriberCount();
  auto* s = AddSource<ListeningSource>("Listener", &clip);
  EXPECT_EQ(Kestrin::Events::SoundEnabled.SubscriberCount(), before + 1);
  // Hidden before the toggles: the subscription is tied to creation and destruction, not to the
  // active state, so both hooks still run.
  s->GetGameObject()->SetActive(false);
  m->ToogleSound();
  m->ToogleSound();
  // The first toggle turns sound off and the second on again, so each hook is heard once.
  EXPECT_EQ(s->disabled, 1);
  EXPECT_EQ(s->enabled, 1);
  eng::DestroyImmediate(s->GetGameObject());
  EXPECT_EQ(Kestrin::Events::SoundEnabled.SubscriberCount(), before);
  // Compared with the count taken from SoundEnabled, which works as long as both events have
  // equally many subscribers before the listener is added.
  EXPECT_EQ(Kestrin::Events::SoundDisabled.SubscriberCount(), before);
}

TEST_F(AudioSourcesTest, FrameworkSourcesKeepPlayingWhenSoundIsTurnedOff) {
  auto* m = AddService();
  auto* s = AddSource<Kestrin::SimpleAudioSource>("Click", &clip);
  m->PlaySound(s);
  // Turning sound off does not cut a simple source that is already playing; the base class leaves
  // any reaction to the derived hooks.
  m->ToogleSound();
  EXPECT_TRUE(s->GetAudioSource()->IsPlaying());
  EXPECT_EQ(backend.Count(Kind::Stop), 0);
}

class DelayAudioSourceTest : public SoundFixture {
 protected:
  // Without a layer name the object stays on its default layer and the wait follows game time;
  // with "UI" it follows real time.
  Kestrin::DelayAudioSource* AddDelaySource(float delay, const char* layer = nullptr) {
    auto* go = eng::CreateGameObject("Coins");
    if (layer) go->SetLayer(eng::Layers::NameToLayer(layer));
    go->AddComponent<eng::AudioSource>()->SetClip(&clip);
    auto* d = go->AddComponent<Kestrin::DelayAudioSource>();
    d->delay = delay;
    return d;
  }
};

TEST_F(DelayAudioSourceTest, StartsTheClipAtMostOncePerDelay) {
  auto* d = AddDelaySource(1.0f);
  d->Play();
  EXPECT_TRUE(d->ContainsSequence(Kestrin::DelayAudioSource::DelayStringId));
  host.AdvanceSeconds(0.5f);
  d->Play();
  host.AdvanceSeconds(0.25f);
  d->Play();
  // The calls came at 0, 0.5 and 0.75 seconds. The last two fall inside the one-second wait and
  // are dropped, neither queued nor extending it.
  EXPECT_EQ(backend.Count(Kind::Play), 1);
  // The total is 0.5 + 0.25 + 0.25 seconds plus one frame of 1/64, which takes the clock just past
  // the end of the wait.
  host.AdvanceSeconds(0.25f + 1.0f / 64);  // the wait's second has passed
  EXPECT_FALSE(d->ContainsSequence("d"));
  d->Play();
  EXPECT_EQ(backend.Count(Kind::Play), 2);
  EXPECT_EQ(std::string(Kestrin::DelayAudioSource::DelayStringId), "d");
}

TEST_F(DelayAudioSourceTest, TheWaitRunsOnRealTimeOnlyOnTheUiLayer) {
  // Stopped game time separates the two clocks: a wait on it never ends, while one on real time
  // still does.
  eng::Time::setTimeScale(0);
  auto* world = AddDelaySource(0.5f);
  auto* ui = AddDelaySource(0.5f, "UI");
  world->Play();
  ui->Play();
  host.AdvanceSeconds(1.0f);
  world->Play();
  ui->Play();
  // Two starts from the first calls plus the second start of the UI source, whose half second has
  // passed.
  EXPECT_EQ(backend.Count(Kind::Play), 3);  // the world source still waits on the stopped game time
  EXPECT_TRUE(world->ContainsSequence("d"));
}

TEST_F(DelayAudioSourceTest, DisablingEndsTheWaitEarlyPauseDoesNothingStopStops) {
  auto* d = AddDelaySource(10.0f);
  d->Play();
  d->Pause();
  EXPECT_TRUE(d->GetAudioSource()->IsPlaying());
  EXPECT_EQ(backend.Count(Kind::Pause), 0);
  // Disabling kills the waiting sequence. No time passes and the delay is 10, so the second start
  // can come from nothing else.
  d->SetEnabled(false);
  d->SetEnabled(true);
  d->Play();
  EXPECT_EQ(backend.Count(Kind::Play), 2);
  d->Stop();
  EXPECT_FALSE(d->GetAudioSource()->IsPlaying());
}

}  // namespace
