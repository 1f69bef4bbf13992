/*
 * Two chains run side by side and meet in one flag. The SDK's ready callback sets
 * isOmbrelAnalyticsReady, while the routine started by the first scene notice waits for that flag
 * before it loads the main scene. That load brings the second notice, which raises the start-up
 * events. A single time counter, t, runs through all the loops of the routine and places the bar.
 */
#include "game/flow/screen_loader.h"

#include <algorithm>
#include <memory>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/sdk/publisher_sdk.h"
#include "framework/events/events.h"
#include "game/flow/ab_version.h"
#include "game/flow/global_events.h"
#include "meta/orlesk_sdk.h"

namespace Zarvik::Global {

void ScreenLoader::DescribeFields(eng::Fields<ScreenLoader>& f) {
  f("progressBar", &ScreenLoader::progressBar)("loadTimeBeforeScene", &ScreenLoader::loadTimeBeforeScene)(
      "loadTimeAfterScene", &ScreenLoader::loadTimeAfterScene)("maxSceneLoadTime", &ScreenLoader::maxSceneLoadTime)(
      "isOmbrelAnalyticsReady", &ScreenLoader::isOmbrelAnalyticsReady)("sceneLoadedTimes",
                                                                        &ScreenLoader::sceneLoadedTimes);
}

void ScreenLoader::OnCreated() {
  Base::OnCreated();
  if (!progressBar) eng::Log::Error("ScreenLoader: no progressBar; the loading runs without a bar", this);
  eng::PublisherSdk* sdk = eng::PublisherSdk::Current();
  if (!sdk) {
    eng::Log::Error("ScreenLoader: no publisher SDK; the main scene is never loaded", this);
    return;
  }
  // The SDK answers on a later frame; by then the loading screen may be gone.
  sdk->AddReadyCallback([self = eng::Ref<ScreenLoader>(this)] {
    if (self) self->OnOmbrelTavixReady();
  });
  // This comes after the callback is registered, so the answer cannot arrive before there is
  // something to receive it.
  sdk->Initialize();
}

void ScreenLoader::OnEnabled() {
  listening.Add(Kestrin::Events::SceneLoaded, Kestrin::Bind<&ScreenLoader::OnSceneLoaded>(this));
}

void ScreenLoader::OnDisabled() {
  Base::OnDisabled();
  listening.Clear();
}

void ScreenLoader::OnOmbrelTavixReady() {
  isOmbrelAnalyticsReady = true;
  const eng::PublisherSdk* sdk = eng::PublisherSdk::Current();
  ABVersion::SetBranch(sdk ? sdk->GetRemoteInt("AB_Meta", 0) : 0);
  if (ABVersion::branch == ABBranch::metaBranch) Orlesk::Meta::OrleskSDK::Api.Initialize();
}

void ScreenLoader::OnSceneLoaded() {
  const int count = sceneLoadedTimes++;
  if (count == 0) {
    StartRoutine(LoadMainSceneRoutine());
  } else if (count == 1) {
    GlobalEvents::ScenePreLoadedAfterSplash.Call();
    GlobalEvents::SceneLoadedAfterSplash.Call();
    GlobalEvents::ScenePostLoadedAfterSplash.Call();
  }
}

void ScreenLoader::SetProgress(float passedTime) {
  if (!progressBar) return;
  const float length = loadTimeBeforeScene + loadTimeAfterScene;
  // With the default 1 and 2 seconds the length is 3, so the bar stands at one third when the
  // first phase ends.
  progressBar->SetProgress01(length > 0 ? passedTime / length : 1.0f);
}

eng::Routine ScreenLoader::LoadMainSceneRoutine() {
  float t = 0;
  SetProgress(t);
  // Until the SDK answers the bar creeps, and it stops at the end of the first phase: the main scene's
  // objects must see the final A/B branch.
  while (!isOmbrelAnalyticsReady) {
    // At 0.3 of normal speed the default phase of 1 second takes about 3.3 seconds to creep
    // through. The min stops t exactly at the end of the phase, and the next loop is then skipped.
    t = std::min(t + 0.3f * eng::Time::deltaTime(), loadTimeBeforeScene);
    SetProgress(t);
    co_await eng::NextFrame{};
  }
  // The rest of the first phase runs at full speed: an answer at t = 0.4 leaves 0.6 seconds with
  // the defaults.
  while (t < loadTimeBeforeScene) {
    t += eng::Time::deltaTime();
    SetProgress(t);
    co_await eng::NextFrame{};
  }
  // The load is additive because this object and its routine live in the start scene and must
  // outlast the load.
  const std::shared_ptr<eng::SceneLoadOperation> load =
      eng::Engine::Current()->Scenes().LoadSceneAsync(MainSceneBuildIndex, eng::LoadSceneMode::Additive);
  // A slow load holds the bar a little way into its second phase.
  while (!load->IsDone()) {
    // With the defaults t halts at about 1.4 of 3, a little under half the bar. Past that the loop
    // just polls once per frame.
    if (t < loadTimeBeforeScene + maxSceneLoadTime) {
      t += eng::Time::deltaTime();
      SetProgress(t);
    }
    co_await eng::NextFrame{};
  }
  while (t < loadTimeBeforeScene + loadTimeAfterScene) {
    t += eng::Time::deltaTime();
    SetProgress(t);
    co_await eng::NextFrame{};
  }
  GlobalEvents::ScreenLoaderHidden.Call();
  eng::Destroy(GetGameObject());
}

}  // namespace Zarvik::Global
