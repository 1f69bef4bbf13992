#pragma once
// The start scene's loading screen. It starts the publisher SDK and, once the SDK is ready, reads the A/B
// branch (starting the meta rooms SDK in the meta branch). Meanwhile it runs its bar: a first phase that
// creeps while the SDK has not answered, the main scene's background load, and a second phase to the end.
// When the main scene has loaded it announces it with the three start-up events, while the bar still covers
// the screen; when the bar is full it raises GlobalEvents::ScreenLoaderHidden and removes its object.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "game/flow/i_progress_bar.h"

namespace Zarvik::Global {

class ScreenLoader : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(ScreenLoader)

  /// The build index of the game's main scene, loaded beside the start scene.
  static constexpr int MainSceneBuildIndex = 1;

  /// Shows the bar time over the whole length of the bar.
  eng::Ref<UI::IProgressBar> progressBar;
  /// Seconds of bar time before the main scene is loaded.
  float loadTimeBeforeScene = 1;
  /// Seconds of bar time after that; the bar is full at loadTimeBeforeScene + loadTimeAfterScene.
  float loadTimeAfterScene = 2;
  /// Bar time that may pass while the main scene is still loading.
  float maxSceneLoadTime = 0.4f;
  /// The publisher SDK has reported ready.
  bool isOmbrelAnalyticsReady = false;
  /// Scene-loaded notices received so far.
  int sceneLoadedTimes = 0;

  /// The SDK's ready callback: takes the A/B branch from the remote "AB_Meta" (default 0) and starts the
  /// meta rooms SDK in the meta branch.
  void OnOmbrelTavixReady();
  /// The first notice (the start scene) starts the bar; the second (the main scene) raises the start-up
  /// events; later ones (the meta rooms' scenes) do nothing.
  void OnSceneLoaded();
  /// Sets the bar to passedTime over the bar's whole length (full when that length is not positive).
  void SetProgress(float passedTime);

  static void DescribeFields(eng::Fields<ScreenLoader>& f);

 protected:
  /// Registers the ready callback, then starts the publisher SDK.
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  /// One step per frame, on scaled frame time.
  eng::Routine LoadMainSceneRoutine();

  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Global
