// Interface sounds and haptics: each request reaches its clip or pattern, the stored switches are read at
// every request, and the bursts of haptics share one throttle window.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/haptics.h"
#include "engine/platform/recording_haptics.h"
#include "framework/core/singleton.h"
#include "framework/sound/delay_audio_source.h"
#include "framework/sound/simple_audio_source.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/sound_manager.h"
#include "game/flow/vibration_manager.h"
#include "game/testing/game_host.h"

namespace feedback_test {
namespace {

using Kind = eng::AudioCall::Kind;
using eng::HapticPreset;
using Zarvik::Global::GlobalEvents;
using Zarvik::Global::SoundManager;
using Zarvik::Global::VibrationManager;
using Zarvik::Game::GameEvents;

// Both fixtures build their host from these options. The host is their first member, so it exists
// before the recording backends are installed and before a manager is added.
Zarvik::Testing::GameHost::Options Booted() {
  Zarvik::Testing::GameHost::Options o;
  o.bootFramework = true;
  return o;
}

/// The hub requests that reach the haptics manager, by a short name.
void Raise(const std::string& request) {
  if (request == "button") {
    GlobalEvents::RequestContiniousRigidVibration.Call();
  } else if (request == "single") {
    GlobalEvents::RequestRigidVibration.Call();
  } else if (request == "success") {
    GlobalEvents::RequestSuccessVibro.Call();
  } else if (request == "hit another") {
    GameEvents::PlayerHitAnotherCharacter.Call(eng::Vector3{1, 0, 0});
  } else if (request == "hit by") {
    GameEvents::PlayerHitByCharacter.Call(eng::Vector3{0, 0, 1});
  } else if (request == "obstacle") {
    GameEvents::PlayerHitByObstacle.Call(eng::Vector3{});
  } else {
    FAIL() << "unknown request " << request;
  }
}

// The fixture adds one manager up front, and the tests drive it through the event hubs, reading
// the results from the recording backend and the host's store.
class VibrationManagerTest : public ::testing::Test {
 protected:
  VibrationManagerTest() { manager = AddManager(); }

  /// `delay` set before the manager wakes, as a scene file sets it.
  VibrationManager* AddManager(std::optional<float> delay = std::nullopt) {
    auto* go = eng::CreateGameObject("Vibration");
    // Inactive while it is put together, so the component wakes at SetActive(true) with its delay
    // already in place.
    go->SetActive(false);
    auto* m = go->AddComponent<VibrationManager>();
    if (delay) m->continiousRigidImpactDelay = *delay;
    go->SetActive(true);
    return m;
  }

  /// The stored "vibro", or none when the key is absent.
  std::optional<int> Stored() {
    // The key is asked for first because GetInt would answer an absent key with its fallback, and
    // the tests must tell "absent" from any stored number.
    if (!host.Store().HasKey("vibro")) return std::nullopt;
    return host.Store().GetInt("vibro", -99);
  }

  Zarvik::Testing::GameHost host{Booted()};
  eng::RecordingHaptics& haptics = eng::Haptics::UseRecordingBackend();
  VibrationManager* manager = nullptr;
};

// Each case lists waits and requests against the default window of 0.15 s. In the collision case
// the requests fall at 0, 0.03, 0.06 and 0.09 s, all inside the window the first one opened, so
// one impact is left. Single haptics pass through: a button and two singles give three.
TEST_F(VibrationManagerTest, BurstsShareOneWindowThatDropsWhatComesInsideIt) {
  struct Step {
    float after;  // seconds after the previous request
    const char* request;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int impacts;
  };
  const Case cases[] = {
      {"two buttons 0.1 s apart", {{0, "button"}, {0.1f, "button"}}, 1},
      {"two buttons 0.2 s apart", {{0, "button"}, {0.2f, "button"}}, 2},
      {"a collision and a button share the window", {{0, "obstacle"}, {0.05f, "button"}}, 1},
      {"a button and a collision share the window", {{0, "button"}, {0.1f, "hit another"}}, 1},
      {"every collision kind is throttled",
       {{0, "hit another"}, {0.03f, "hit by"}, {0.03f, "obstacle"}, {0.03f, "button"}},
       1},
      {"a single haptic ignores the window", {{0, "button"}, {0.05f, "single"}, {0.05f, "single"}}, 3},
      {"a single haptic opens no window", {{0, "single"}, {0, "button"}, {0.05f, "button"}}, 2},
      {"the window opens again after each play", {{0, "button"}, {0.2f, "hit by"}, {0.2f, "obstacle"}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.AdvanceSeconds(1);  // any earlier window has closed
    haptics.Clear();
    for (const Step& s : c.steps) {
      // A wait of 0 takes no step at all, so both requests land in the same frame.
      if (s.after > 0) host.AdvanceSeconds(s.after);
      Raise(s.request);
    }
    EXPECT_EQ(haptics.Count(HapticPreset::RigidImpact), c.impacts);
    // The total must match too, which shows that no other preset was played beside the impacts.
    EXPECT_EQ(static_cast<int>(haptics.Calls().size()), c.impacts);
  }
}

// No time passes between the request and the check, so an equal frame number means the haptic was
// played inside the call, not by a later update.
TEST_F(VibrationManagerTest, TheFirstOfABurstPlaysAtOnceAndTheWindowIsTheScenesValue) {
  Raise("button");
  ASSERT_EQ(haptics.Calls().size(), 1u);
  EXPECT_EQ(haptics.Calls()[0].frame, eng::Time::frameCount());
  EXPECT_FLOAT_EQ(manager->continiousRigidImpactDelay, 0.15f);

  // The first manager has to go before the second is added, or both would hear the next request.
  eng::DestroyImmediate(manager->GetGameObject());
  manager = AddManager(0.5f);
  haptics.Clear();
  Raise("button");
  // With a window of 0.5 s, the request at 0.3 s is dropped and the one at 0.6 s plays. Had the
  // dropped request restarted the window, it would last until 0.8 s and the count would stay at 1.
  host.AdvanceSeconds(0.3f);
  Raise("button");
  EXPECT_EQ(haptics.Calls().size(), 1u);
  host.AdvanceSeconds(0.3f);
  Raise("button");
  EXPECT_EQ(haptics.Calls().size(), 2u);
}

// The window runs from the silent request at 0 s. Haptics are on again by 0.1 s, yet that request
// is still dropped; the one at 0.2 s is past 0.15 s and plays, giving the single impact.
TEST_F(VibrationManagerTest, WithHapticsOffAThrottledRequestPlaysNothingButStillClosesTheWindow) {
  host.Store().SetInt("vibro", 0);
  Raise("button");
  EXPECT_FALSE(manager->IsContiniousRigidImpactAvailable());
  host.Store().SetInt("vibro", 1);
  host.AdvanceSeconds(0.1f);
  Raise("obstacle");
  EXPECT_TRUE(haptics.Calls().empty());
  host.AdvanceSeconds(0.1f);
  Raise("obstacle");
  EXPECT_EQ(haptics.Count(HapticPreset::RigidImpact), 1);
}

// An absent key counts as on, and among stored values 1 alone does.
TEST_F(VibrationManagerTest, EveryRequestReadsTheStoredSwitchAfresh) {
  struct Case {
    const char* name;
    std::optional<int> vibro;
    bool on;
  };
  const Case cases[] = {
      {"never stored", std::nullopt, true}, {"1", 1, true},     {"0", 0, false},
      {"2 is not on", 2, false},            {"-1", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.Store().DeleteAll();
    if (c.vibro) host.Store().SetInt("vibro", *c.vibro);
    // The previous case ended with a button request, which closes the window even with haptics
    // off. Without this wait the next button could be dropped for the wrong reason.
    host.AdvanceSeconds(1);
    haptics.Clear();
    EXPECT_EQ(manager->IsVibrationEnabled(), c.on);
    Raise("single");
    Raise("success");
    Raise("button");
    const int played = c.on ? 1 : 0;
    // Two impacts when on, one from "single" and one from "button"; "success" has a preset of its
    // own.
    EXPECT_EQ(haptics.Count(HapticPreset::RigidImpact), 2 * played);
    EXPECT_EQ(haptics.Count(HapticPreset::Success), played);
    EXPECT_EQ(Stored(), c.vibro);  // reading never writes the key
  }
}

// The result depends on whether the value counts as on, not on its sign or size: 2 becomes 1 and
// then 0, while an absent key, being on, becomes 0 and then 1.
TEST_F(VibrationManagerTest, ToogleStoresZeroOnlyFromOnAndOneFromAnythingElse) {
  struct Case {
    const char* name;
    std::optional<int> vibro;
    int first, second;
  };
  const Case cases[] = {
      {"never stored", std::nullopt, 0, 1}, {"on", 1, 0, 1}, {"off", 0, 1, 0},
      {"2 counts as off", 2, 1, 0},         {"-5", -5, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.Store().DeleteAll();
    if (c.vibro) host.Store().SetInt("vibro", *c.vibro);
    manager->ToogleVibration();
    EXPECT_EQ(Stored(), c.first);
    EXPECT_EQ(manager->IsVibrationEnabled(), c.first == 1);
    manager->ToogleVibration();
    EXPECT_EQ(Stored(), c.second);
  }
  // Switching haptics on gives no sample buzz.
  EXPECT_TRUE(haptics.Calls().empty());
}

TEST_F(VibrationManagerTest, IsTheSingletonAndLeavesEveryHubWhenDestroyed) {
  EXPECT_EQ(Kestrin::BaseSingleton<VibrationManager>::GetInstance(), manager);
  // From here the manager pointer dangles and must not be read; the remaining checks go through
  // the singleton and the hubs.
  eng::DestroyImmediate(manager->GetGameObject());
  EXPECT_EQ(Kestrin::BaseSingleton<VibrationManager>::GetInstance(), nullptr);
  for (const char* r : {"button", "single", "success", "hit another", "hit by", "obstacle"}) Raise(r);
  EXPECT_TRUE(haptics.Calls().empty());
  EXPECT_EQ(GlobalEvents::RequestContiniousRigidVibration.SubscriberCount(), 0u);
  EXPECT_EQ(GameEvents::PlayerHitByObstacle.SubscriberCount(), 0u);
}

// The disable comes while the window is closed. The second play shows that losing the sequence
// midway does not leave the window shut for good, and that the manager hears requests again.
TEST_F(VibrationManagerTest, ADisabledManagerComesBackWithItsWindowOpen) {
  Raise("button");
  manager->SetEnabled(false);  // the window's sequence dies here
  host.AdvanceSeconds(0.5f);
  manager->SetEnabled(true);
  Raise("button");
  EXPECT_EQ(haptics.Calls().size(), 2u);
}

// The three sources are wired while the manager's object is inactive, so it wakes with its fields
// filled.
class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() {
    auto* go = eng::CreateGameObject("Sound");
    go->SetActive(false);
    manager = go->AddComponent<SoundManager>();
    manager->click = AddSource<Kestrin::SimpleAudioSource>(clickClip);
    manager->success = AddSource<Kestrin::SimpleAudioSource>(successClip);
    auto* coins = AddSource<Kestrin::DelayAudioSource>(coinClip);
    coins->delay = 0.3f;
    manager->coinsCountChanged = coins;
    go->SetActive(true);
  }

  template <class T>
  T* AddSource(eng::AudioClip& clip) {
    // Each source sits on an object of its own, so a test can destroy one without touching the
    // manager or the other sources.
    auto* go = eng::CreateGameObject(clip.GetName());
    go->AddComponent<eng::AudioSource>()->SetClip(&clip);
    return go->AddComponent<T>();
  }

  Zarvik::Testing::GameHost host{Booted()};
  eng::NullAudioBackend& audio = eng::Audio::UseNullBackend();
  // SetClip takes the address of a clip, so the clips are members that last as long as the test.
  // Their names are what the play counts are filtered by.
  eng::AudioClip clickClip{"click", 0.04f}, coinClip{"coin", 0.05f}, successClip{"success", 0.5f};
  SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, EachRequestPlaysItsOwnClipOnlyWhileSoundIsOn) {
  EXPECT_EQ(Kestrin::BaseSingleton<Kestrin::ISoundManager>::GetInstance(), manager);
  struct Case {
    const char* clip;
    std::function<void()> request;
  };
  const Case cases[] = {
      {"click", [] { GlobalEvents::RequestClickSound.Call(); }},
      {"success", [] { GlobalEvents::RequestSuccessSound.Call(); }},
      {"coin", [] { GlobalEvents::RequestCoinCountChangedSound.Call(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    host.AdvanceSeconds(1);
    // This also clears the switch that the previous case turned off; with nothing stored, sound is
    // on.
    host.Store().DeleteAll();
    const int before = audio.Count(Kind::Play);
    c.request();
    EXPECT_EQ(audio.Count(Kind::Play), before + 1);
    // Counted over the whole test, so it also proves that the earlier cases did not play this
    // clip.
    EXPECT_EQ(audio.Count(Kind::Play, c.clip), 1);

    manager->ToogleSound();
    // Waits out the coin source's 0.3 s interval, so the silence that follows can come from the
    // switch alone.
    host.AdvanceSeconds(1);
    c.request();
    EXPECT_EQ(audio.Count(Kind::Play), before + 1);
  }
}

// Five requests from 0 to 0.2 s give one play, as the interval is 0.3 s. The sixth comes at 0.45 s
// and plays, which also shows that dropped requests do not prolong the interval: counted from the
// last of them it would end at 0.5 s.
TEST_F(SoundManagerTest, TheCoinClipNeverStartsTwiceWithinItsOwnInterval) {
  for (int i = 0; i < 5; ++i) {
    GlobalEvents::RequestCoinCountChangedSound.Call();
    host.AdvanceSeconds(0.05f);
  }
  EXPECT_EQ(audio.Count(Kind::Play, "coin"), 1);
  host.AdvanceSeconds(0.2f);
  GlobalEvents::RequestCoinCountChangedSound.Call();
  EXPECT_EQ(audio.Count(Kind::Play, "coin"), 2);
}

// Two ways for a source to be missing: click is set to null, while success is destroyed with its
// field left as it was. Either request must play nothing and log no error.
TEST_F(SoundManagerTest, AClipLeftUnsetOrDestroyedIsSilentAndHarmless) {
  manager->click = nullptr;
  eng::DestroyImmediate(manager->success->GetGameObject());
  GlobalEvents::RequestClickSound.Call();
  GlobalEvents::RequestSuccessSound.Call();
  EXPECT_EQ(audio.Count(Kind::Play), 0);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);
}

}  // namespace
}  // namespace feedback_test
