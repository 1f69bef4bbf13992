/*
 * Checks the on/off switch of a sound service and how it gates playing and stopping. The switch
 * lives in the host's store under "sound": a stored 1 means on, another stored value means off,
 * and with no key the service's own default decides. Toggling writes the opposite value and raises
 * one event, which the fixture records. Played and stopped clips are counted by the null back end,
 * so the tests need no audio device.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/singleton.h"
#include "framework/sound/simple_audio_source.h"
#include "tests/framework/sound/sound_test_helpers.h"

namespace {

using Kind = eng::AudioCall::Kind;
using sound_test::SoundFixture;

using SoundManagerTest = SoundFixture;

TEST_F(SoundManagerTest, TheSwitchIsTheStoredValueOrTheServicesDefault) {
  struct Case {
    const char* name;
    bool defaultEnabled;
    int stored;  // -1: no key
    bool enabled;
  };
  for (const Case& c : {Case{"no key, default on", true, -1, true}, Case{"no key, default off", false, -1, false},
                        Case{"stored on", false, 1, true}, Case{"stored off", true, 0, false},
                        Case{"only exactly 1 is on", true, 2, false}}) {
    SCOPED_TRACE(c.name);
    // The cases share one host, so the store is wiped to make sure that a stored value of -1
    // really means an absent key.
    host.Store().DeleteAll();
    if (c.stored >= 0) host.Store().SetInt("sound", c.stored);
    auto* m = AddService(c.defaultEnabled);
    EXPECT_EQ(m->IsEnabled(), c.enabled);
    EXPECT_EQ(Stored(), c.stored);  // reading never writes the key
    eng::DestroyImmediate(m->GetGameObject());
  }
}

TEST_F(SoundManagerTest, ToogleStoresTheOppositeAndRaisesTheMatchingEvent) {
  auto* m = AddService();
  EXPECT_EQ(Kestrin::BaseSingleton<Kestrin::ISoundManager>::GetInstance(), m);
  m->ToogleSound();
  EXPECT_EQ(Stored(), 0);
  EXPECT_FALSE(m->IsEnabled());
  EXPECT_EQ(events.raised, std::vector<std::string>{"SoundDisabled"});
  m->ToogleSound();
  EXPECT_EQ(Stored(), 1);
  EXPECT_TRUE(m->IsEnabled());
  EXPECT_EQ(events.raised, (std::vector<std::string>{"SoundDisabled", "SoundEnabled"}));
}

TEST_F(SoundManagerTest, ToogleFromTheDefaultOffTurnsSoundOn) {
  auto* m = AddService(false);
  m->ToogleSound();
  EXPECT_EQ(Stored(), 1);
  EXPECT_EQ(events.raised, std::vector<std::string>{"SoundEnabled"});
}

TEST_F(SoundManagerTest, PlaySoundPlaysOnlyWhileSoundIsOnAndOnlyLiveSources) {
  auto* m = AddService();
  auto* click = AddSource<Kestrin::SimpleAudioSource>("Click", &clip);
  m->PlaySound(click);
  EXPECT_EQ(backend.Count(Kind::Play, "blip"), 1);

  m->ToogleSound();
  m->PlaySound(click);
  EXPECT_EQ(backend.Count(Kind::Play), 1);

  // Sound goes back on here, so that the plays below are skipped because of their sources and not
  // because of the switch.
  m->ToogleSound();
  // The reference is taken while the source is alive and goes dead with its object. Playing or
  // stopping it, like playing an empty reference, must reach neither the back end nor the log.
  eng::Ref<Kestrin::IAudioSource> gone(click);
  eng::DestroyImmediate(click->GetGameObject());
  m->PlaySound(gone);
  m->PlaySound(eng::Ref<Kestrin::IAudioSource>());
  m->StopSound(gone);
  EXPECT_EQ(backend.Count(Kind::Play), 1);
  EXPECT_TRUE(host.Logs().Entries().empty());
}

TEST_F(SoundManagerTest, StopSoundStopsWhileOnAndLeavesAPlayingClipAloneWhileOff) {
  auto* m = AddService();
  auto* click = AddSource<Kestrin::SimpleAudioSource>("Click", &clip);
  m->PlaySound(click);
  m->ToogleSound();  // off: the framework's sources do not react to the switch
  EXPECT_TRUE(click->GetAudioSource()->IsPlaying());
  m->StopSound(click);
  EXPECT_TRUE(click->GetAudioSource()->IsPlaying());
  EXPECT_EQ(backend.Count(Kind::Stop), 0);

  // With the switch on again, the same call that was ignored above now reaches the back end.
  m->ToogleSound();
  m->StopSound(click);
  EXPECT_FALSE(click->GetAudioSource()->IsPlaying());
  EXPECT_EQ(backend.Count(Kind::Stop, "blip"), 1);
}

}  // namespace
