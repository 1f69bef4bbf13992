#pragma once
// A run from the start scene: the framework booted, a scripted publisher SDK, a start scene built in code
// with the loading screen and its bar, a main scene (build index 1) that each test fills as it needs, and an
// empty scene (build index 2) to stand for a meta room loaded beside them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/progress_bar_fill.h"
#include "game/flow/screen_loader.h"
#include "game/testing/game_host.h"

namespace start_up_test {

struct StartUpOptions {
  /// Real seconds from the SDK's start to ready; below 0 the SDK never becomes ready by itself.
  float sdkReadyAfter = 0;
  /// Frames the main scene's background load takes.
  int loadFrames = 1;
  /// The remote "AB_Meta", when there is one.
  std::optional<int> abMeta{};
  /// Fills the main scene when it loads.
  std::function<void(eng::Scene&)> buildMain{};
  /// Leave the loading screen out of the start scene (the main scene then starts by its fixer, if any).
  bool withoutLoader = false;
  /// Start on the main scene alone, as `game --scene main` does.
  bool mainSceneAlone = false;
  /// Runs once the host is up and before the first scene loads (to watch events raised during the load).
  std::function<void()> beforeStart{};
};

inline Zarvik::Testing::GameHost::Options StartUpHostOptions(const StartUpOptions& o) {
  Zarvik::Testing::GameHost::Options h;
  h.buildScenes = {"scenes/start.scene.json", "scenes/main.scene.json", "scenes/room.scene.json"};
  h.backgroundLoadFrames = o.loadFrames;
  h.bootFramework = true;
  h.start = false;
  return h;
}

inline eng::SimulatedPublisherSdk::Options StartUpSdkOptions(const StartUpOptions& o) {
  eng::SimulatedPublisherSdk::Options s;
  s.readyDelaySeconds = o.sdkReadyAfter;
  if (o.abMeta) s.remote.SetFlag("AB_Meta", std::to_string(*o.abMeta));
  return s;
}

class StartUpRun {
 public:
  explicit StartUpRun(StartUpOptions options = {})
      : options_(std::move(options)), host(StartUpHostOptions(options_)), sdk(StartUpSdkOptions(options_)) {
    eng::Engine& engine = host.GetEngine();
    eng::PublisherSdk::SetCurrent(&sdk);
    engine.Scenes().SetBuilder([this](eng::Scene& s) {
      if (s.GetBuildIndex() == 0) {
        if (!options_.withoutLoader) BuildStart(s);
      } else if (s.GetBuildIndex() == 1 && options_.buildMain) {
        options_.buildMain(s);
      }
    });
    if (options_.beforeStart) options_.beforeStart();
    if (options_.mainSceneAlone) {
      const auto scenes = engine.Scenes().BuildScenes();
      engine.Scenes().SetBuildScenes({});  // Start then loads nothing of its own
      engine.Start();
      engine.Scenes().SetBuildScenes(scenes);
      engine.Scenes().LoadScene(1, eng::LoadSceneMode::Single);
    } else {
      engine.Start();
    }
  }

  /// The loading screen's bar, 0 to 1; -1 once the loading screen is gone.
  float Bar() const { return bar ? bar->GetProgress01() : -1.0f; }
  bool MainLoaded() { return host.GetEngine().Scenes().GetSceneByBuildIndex(1) != nullptr; }

 private:
  void BuildStart(eng::Scene& s) {
    eng::GameObject* root = s.CreateGameObject("Loading");
    root->SetActive(false);  // the loader's creation hook runs once its bar is set, as a scene file does it
    eng::GameObject* barObject = eng::CreateUiObject("Bar", root->GetTransform());
    barObject->AddComponent<eng::Image>();
    bar = barObject->AddComponent<Zarvik::Global::UI::ProgressBarFill>();
    loader = root->AddComponent<Zarvik::Global::ScreenLoader>();
    loader->progressBar = bar.Get();
    root->SetActive(true);
  }

  StartUpOptions options_;

 public:
  Zarvik::Testing::GameHost host;
  eng::SimulatedPublisherSdk sdk;
  eng::Ref<Zarvik::Global::ScreenLoader> loader;
  eng::Ref<Zarvik::Global::UI::ProgressBarFill> bar;
};

}  // namespace start_up_test
