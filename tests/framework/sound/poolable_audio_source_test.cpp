/*
 * Follows a pooled sound on its round trip: PoolsManager lends an element, playing it starts a
 * countdown of one clip length, and the element then returns itself. The fixture boots the
 * framework with one template that carries PooledBlip and adds the sound service afterwards. The
 * clip lasts 0.25 seconds, or 16 frames of 1/64, so a test steps 15 frames, finds the element
 * still lent, and steps one more.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/json_io.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "framework/pools/pools_manager.h"
#include "framework/sound/i_poolable_audio_source.h"
#include "framework/testing/framework_host.h"
#include "tests/framework/sound/sound_test_helpers.h"

namespace {

using Kind = eng::AudioCall::Kind;

/// The framework has no concrete pooled sound; the game would add its own like this.
class PooledBlip : public Kestrin::IPoolableAudioSource {
 public:
  ENG_COMPONENT(PooledBlip)
  int returned = 0;
  // Counting, rather than setting a flag, lets the tests catch an element that goes back twice.
  void OnReturned() override { ++returned; }
};

/// A pooled sound type that no template carries, so it has no pool.
class StrayBlip : public Kestrin::IPoolableAudioSource {
 public:
  ENG_COMPONENT(StrayBlip)
};

// Start is left to the fixture: the pools are built while the framework boots, so the template has
// to be among the resources first.
Kestrin::FrameworkHost::Options Booting() {
  Kestrin::FrameworkHost::Options o;
  o.bootFramework = true;
  o.start = false;
  return o;
}

class PoolableAudioSourceTest : public ::testing::Test {
 protected:
  PoolableAudioSourceTest() {
    // The type is registered before the JSON is read, so that its "$type" entry can be resolved to
    // the component.
    ENG_REGISTER_COMPONENT(PooledBlip);
    resources.AddForTests("Sounds/Blip", eng::Template::FromJson(eng::ParseJson(R"({"name": "Blip", "components": [
        {"$type": "AudioSource"}, {"$type": "PooledBlip"}]})", "Blip.tpl.json"), "Blip.tpl.json"));
    host.GetEngine().Start();
    auto* go = eng::CreateGameObject("Sound");
    service = go->AddComponent<sound_test::TestSoundManager>();
  }

  /// A lent element whose audio source holds the test clip.
  PooledBlip* Lend() {
    // The template's AudioSource has no clip. It is set in the callback, which runs before the
    // element wakes up, so the length is known when Play starts the countdown.
    return Kestrin::PoolsManager::RetrieveElement<PooledBlip>(
        [this](PooledBlip* e) { e->GetGameObject()->GetComponent<eng::AudioSource>()->SetClip(&clip); });
  }

  // Members are built in this order, so the host exists before the resources and the backend, and
  // goes away after them.
  Kestrin::FrameworkHost host{Booting()};
  eng::Resources resources;
  eng::NullAudioBackend& backend = eng::Audio::UseNullBackend();
  eng::AudioClip clip{"pop", 0.25f};  // 16 frames of 1/64 s
  sound_test::TestSoundManager* service = nullptr;
};

TEST_F(PoolableAudioSourceTest, PlaysThenGoesBackToItsPoolOneClipLengthLater) {
  PooledBlip* e = Lend();
  ASSERT_TRUE(e->IsLent());
  service->PlaySound(e);
  EXPECT_EQ(backend.Count(Kind::Play, "pop"), 1);
  host.Step(15);
  EXPECT_TRUE(e->IsLent());
  host.Step(1);
  EXPECT_FALSE(e->IsLent());
  EXPECT_EQ(e->returned, 1);
  EXPECT_FALSE(e->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);
}

TEST_F(PoolableAudioSourceTest, WithSoundOffItGoesBackAtOnceUnplayed) {
  service->ToogleSound();
  PooledBlip* e = Lend();
  service->PlaySound(e);
  // No frame was stepped: with sound off the service returns the element within the call instead
  // of waiting out the clip.
  EXPECT_FALSE(e->IsLent());
  EXPECT_EQ(e->returned, 1);
  EXPECT_EQ(backend.Count(Kind::Play), 0);
  service->PlaySound(eng::Ref<Kestrin::IPoolableAudioSource>());  // none: nothing happens
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);
}

// The first Play would end at frame 16. The second, at frame 10, moves the end to 26, so the
// element is still lent at frame 25 and goes back at 26. The 20 further frames show that no second
// countdown is left.
TEST_F(PoolableAudioSourceTest, PlayingAgainRestartsTheCountdownSoItGoesBackOnce) {
  PooledBlip* e = Lend();
  e->Play();
  host.Step(10);
  e->Play();
  host.Step(15);
  EXPECT_TRUE(e->IsLent());  // the first countdown would have returned it by now
  EXPECT_TRUE(e->GetAudioSource()->IsPlaying());
  host.Step(1);
  EXPECT_FALSE(e->IsLent());
  host.Step(20);
  EXPECT_EQ(e->returned, 1);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);
}

TEST_F(PoolableAudioSourceTest, AnEarlierReturnCancelsTheCountdownAndCutsTheSound) {
  PooledBlip* e = Lend();
  e->Play();
  host.Step(4);
  // Returned at frame 4 of 16. The 30 frames that follow go well past the old end, so a countdown
  // left running would raise the counter to 2 or log an error.
  Kestrin::PoolsManager::ReturnAllElements();
  EXPECT_FALSE(e->GetAudioSource()->IsPlaying());
  EXPECT_EQ(backend.Count(Kind::Stop, "pop"), 1);
  host.Step(30);
  EXPECT_EQ(e->returned, 1);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);
}

TEST_F(PoolableAudioSourceTest, AnElementWithoutAPoolReportsInsteadOfBreakingTheFrame) {
  auto* go = eng::CreateGameObject("Stray");
  go->AddComponent<eng::AudioSource>()->SetClip(&clip);
  go->AddComponent<StrayBlip>()->Play();
  // Sixteen frames reach the end of the clip, the moment the element tries to go back. Having no
  // pool, it logs an error, throws nothing into the frame and leaves its object active.
  EXPECT_NO_THROW(host.Step(16));
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "\"Stray\" cannot go back to a pool"), 1);
  EXPECT_TRUE(go->IsActiveSelf());
}

}  // namespace
