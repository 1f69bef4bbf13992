/*
 * Checks AmbientAudioSource, which starts its clip on its first frame if sound is switched on and
 * then follows the SoundEnabled and SoundDisabled events. The switch comes from the stored "sound"
 * key, or from the service's default when there is no key. The recording backend counts the Play
 * and Stop calls that result.
 */
#include <gtest/gtest.h>

#include "framework/sound/ambient_audio_source.h"
#include "tests/framework/sound/sound_test_helpers.h"

namespace {

using Kind = eng::AudioCall::Kind;
using sound_test::SoundFixture;

class AmbientAudioSourceTest : public SoundFixture {
 protected:
  // The AudioSource gets its clip and loop flag before the ambient component is added, so
  // everything is in place when that component first looks at its object.
  Kestrin::AmbientAudioSource* AddAmbience() {
    auto* go = eng::CreateGameObject("Ambience");
    auto* source = go->AddComponent<eng::AudioSource>();
    source->SetClip(&clip);
    source->SetLoop(true);
    return go->AddComponent<Kestrin::AmbientAudioSource>();
  }
};

TEST_F(AmbientAudioSourceTest, DecidesOnItsFirstFrameFromTheSwitch) {
  struct Case {
    const char* name;
    bool defaultEnabled;
    int stored;  // -1: no key
    bool plays;
  };
  for (const Case& c : {Case{"default on", true, -1, true}, Case{"default off", false, -1, false},
                        Case{"stored on", false, 1, true}, Case{"stored off", true, 0, false}}) {
    SCOPED_TRACE(c.name);
    // A key left by the previous case would override the default that the "default" cases test.
    host.Store().DeleteAll();
    // For -1 the key stays absent, which differs from storing 0: absent falls back to the default,
    // 0 means off.
    if (c.stored >= 0) host.Store().SetInt("sound", c.stored);
    backend.Clear();
    auto* service = AddService(c.defaultEnabled);
    auto* ambience = AddAmbience();
    EXPECT_TRUE(backend.Calls().empty());  // nothing before the first frame
    host.Step();
    EXPECT_EQ(ambience->GetAudioSource()->IsPlaying(), c.plays);
    EXPECT_EQ(backend.Count(Kind::Play, "blip"), c.plays ? 1 : 0);
    // Both objects go at once, so no old listener or second service is around in the next case.
    eng::DestroyImmediate(ambience->GetGameObject());
    eng::DestroyImmediate(service->GetGameObject());
  }
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);
}

TEST_F(AmbientAudioSourceTest, FollowsEveryLaterToggle) {
  auto* service = AddService();
  auto* ambience = AddAmbience();
  host.Step();
  service->ToogleSound();
  EXPECT_FALSE(ambience->GetAudioSource()->IsPlaying());
  service->ToogleSound();
  EXPECT_TRUE(ambience->GetAudioSource()->IsPlaying());
  host.Step(200);  // the loop goes on
  EXPECT_TRUE(ambience->GetAudioSource()->IsPlaying());
  // One Play comes from the first frame and one from the second toggle; the single Stop comes from
  // the first toggle.
  EXPECT_EQ(backend.Count(Kind::Play), 2);
  EXPECT_EQ(backend.Count(Kind::Stop), 1);
}

TEST_F(AmbientAudioSourceTest, WithoutASoundServiceItReportsAndFollowsTheStoredSwitch) {
  auto* ambience = AddAmbience();
  host.Step();
  EXPECT_TRUE(ambience->GetAudioSource()->IsPlaying());  // nothing stored: on
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "found no sound service"), 1);

  // Written straight to the store, so no event is raised. The new source reads the 0 on its first
  // frame, and its report brings the error count to 2.
  host.Store().SetInt("sound", 0);
  auto* quiet = AddAmbience();
  host.Step();
  EXPECT_FALSE(quiet->GetAudioSource()->IsPlaying());
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "found no sound service"), 2);
}

TEST_F(AmbientAudioSourceTest, StopsListeningWhenDestroyed) {
  auto* service = AddService();
  // Counts are compared with those taken here rather than with zero, since the service may have
  // subscribers of its own.
  const std::size_t enabledBefore = Kestrin::Events::SoundEnabled.SubscriberCount();
  const std::size_t disabledBefore = Kestrin::Events::SoundDisabled.SubscriberCount();
  auto* ambience = AddAmbience();
  EXPECT_EQ(Kestrin::Events::SoundEnabled.SubscriberCount(), enabledBefore + 1);
  EXPECT_EQ(Kestrin::Events::SoundDisabled.SubscriberCount(), disabledBefore + 1);
  eng::DestroyImmediate(ambience->GetGameObject());
  EXPECT_EQ(Kestrin::Events::SoundEnabled.SubscriberCount(), enabledBefore);
  EXPECT_EQ(Kestrin::Events::SoundDisabled.SubscriberCount(), disabledBefore);
  service->ToogleSound();
  // No frame was stepped, so the source never started by itself; a call recorded here would mean
  // that the toggle still reached it.
  EXPECT_TRUE(backend.Calls().empty());
}

}  // namespace
