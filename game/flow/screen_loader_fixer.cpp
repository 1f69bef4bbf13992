/*
 * Each scene notice goes through a row of tests, and the start-up runs only if the game was not
 * started here before, no ScreenLoader is present and the main scene is the active one.
 */
#include "game/flow/screen_loader_fixer.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/sdk/publisher_sdk.h"
#include "framework/events/events.h"
#include "game/flow/global_events.h"
#include "game/flow/screen_loader.h"

namespace Zarvik::Global {

void ScreenLoaderFixer::OnEnabled() {
  listening.Add(Kestrin::Events::SceneLoaded, Kestrin::Bind<&ScreenLoaderFixer::OnSceneLoaded>(this));
}

void ScreenLoaderFixer::OnDisabled() {
  Base::OnDisabled();
  listening.Clear();
}

bool ScreenLoaderFixer::HasLoaderOnScene() const {
  const eng::Engine* engine = eng::Engine::Current();
  return engine && engine->FindObjectOfType<ScreenLoader>(true) != nullptr;
}

void ScreenLoaderFixer::OnSceneLoaded() {
  // A loader that is present raises the same events itself, so going on would raise them twice.
  if (startedGame_ || HasLoaderOnScene()) return;
  const eng::Scene* active = eng::Engine::Current()->Scenes().GetActiveScene();
  if (!active || active->GetBuildIndex() != ScreenLoader::MainSceneBuildIndex) return;
  // Set before the events, so that a scene notice arriving while their handlers run is already
  // turned away.
  startedGame_ = true;
  if (eng::PublisherSdk* sdk = eng::PublisherSdk::Current()) {
    sdk->Initialize();
  } else {
    // A missing SDK is only logged; the events below are still raised.
    eng::Log::Error("ScreenLoaderFixer: no publisher SDK to start", this);
  }
  GlobalEvents::ScenePreLoadedAfterSplash.Call();
  GlobalEvents::SceneLoadedAfterSplash.Call();
  GlobalEvents::ScenePostLoadedAfterSplash.Call();
}

}  // namespace Zarvik::Global
