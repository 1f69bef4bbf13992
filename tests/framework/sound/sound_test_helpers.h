#pragma once
// A host with the null audio back end, a concrete sound service and a record of the switch events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "framework/events/events.h"
#include "framework/sound/i_sound_manager.h"
#include "framework/testing/framework_host.h"

namespace sound_test {

/// The game derives its service from ISoundManager; tests need one of their own.
class TestSoundManager : public Kestrin::ISoundManager {
 public:
  ENG_COMPONENT(TestSoundManager)
};

/// The switch events in the order they were raised.
struct SwitchEvents {
  std::vector<std::string> raised;
  void OnEnabled() { raised.push_back("SoundEnabled"); }
  void OnDisabled() { raised.push_back("SoundDisabled"); }
};

class SoundFixture : public ::testing::Test {
 protected:
  SoundFixture() {
    Kestrin::Events::SoundEnabled += Kestrin::Bind<&SwitchEvents::OnEnabled>(&events);
    Kestrin::Events::SoundDisabled += Kestrin::Bind<&SwitchEvents::OnDisabled>(&events);
  }
  ~SoundFixture() override {
    Kestrin::Events::SoundEnabled -= Kestrin::Bind<&SwitchEvents::OnEnabled>(&events);
    Kestrin::Events::SoundDisabled -= Kestrin::Bind<&SwitchEvents::OnDisabled>(&events);
  }

  TestSoundManager* AddService(bool defaultEnabled = true) {
    auto* go = eng::CreateGameObject("Sound");
    go->SetActive(false);  // the field is set before the service wakes, as content would
    auto* m = go->AddComponent<TestSoundManager>();
    m->defaultEnabled = defaultEnabled;
    go->SetActive(true);
    return m;
  }
  /// An object with an engine audio source playing `clip`, and a T on it.
  template <class T>
  T* AddSource(const std::string& name, eng::AudioClip* clip) {
    auto* go = eng::CreateGameObject(name);
    go->AddComponent<eng::AudioSource>()->SetClip(clip);
    return go->AddComponent<T>();
  }
  /// The stored "sound" value, or -1 when the key is absent.
  int Stored() { return host.Store().HasKey("sound") ? host.Store().GetInt("sound", -1) : -1; }

  Kestrin::FrameworkHost host;
  eng::NullAudioBackend& backend = eng::Audio::UseNullBackend();
  SwitchEvents events;
  eng::AudioClip clip{"blip", 0.25f};
};

}  // namespace sound_test
