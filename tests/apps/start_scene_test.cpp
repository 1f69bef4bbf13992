// The start scene as content ships it: only the loading screen, wired to its bar, which takes the game into
// the main scene and then removes itself.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "engine/ui/canvas.h"
#include "framework/core/scriptable_manager.h"
#include "game/flow/ab_test_editor_settings.h"
#include "game/flow/progress_bar_fill.h"
#include "game/flow/screen_loader.h"
#include "game/testing/game_host.h"
#include "tools/tools_types.h"
#include "game/flow/content_host.h"

namespace {

using content_host::FromContent;

eng::SimulatedPublisherSdk::Options ReadyAfterHalfASecond() {
  eng::SimulatedPublisherSdk::Options o;
  o.readyDelaySeconds = 0.5f;
  return o;
}

class StartSceneTest : public ::testing::Test {
 protected:
  StartSceneTest() {
    const eng::ProjectSettings project = eng::LoadProject(FromContent().contentRoot);
    Tools::RegisterToolsTypes();  // the main scene holds the race driver
    eng::ApplyProject(host.GetEngine(), project);
    eng::PublisherSdk::SetCurrent(&sdk);
    host.GetEngine().Start();
  }

  Zarvik::Testing::GameHost host{FromContent()};
  eng::Resources resources{FromContent().contentRoot};
  eng::SimulatedPublisherSdk sdk{ReadyAfterHalfASecond()};
};

TEST_F(StartSceneTest, HoldsOnlyTheLoadingScreenWhoseBarFillsAndWhichLeavesTheMainSceneBehind) {
  eng::SceneManager& scenes = host.GetEngine().Scenes();
  eng::Scene* start = scenes.GetSceneByBuildIndex(0);
  ASSERT_NE(start, nullptr);
  ASSERT_EQ(start->GetRootGameObjects().size(), 1u);
  eng::GameObject* root = start->GetRootGameObjects().front();
  ASSERT_NE(root->GetComponent<eng::Canvas>(), nullptr);
  auto* loader = root->GetComponent<Zarvik::Global::ScreenLoader>();
  ASSERT_NE(loader, nullptr);
  ASSERT_TRUE(loader->progressBar);
  EXPECT_NE(dynamic_cast<Zarvik::Global::UI::ProgressBarFill*>(loader->progressBar.Get()), nullptr);
  EXPECT_EQ(root->GetLayer(), eng::Layers::NameToLayer("UI"));
  const eng::Ref<Zarvik::Global::UI::IProgressBar> bar = loader->progressBar;
  EXPECT_FLOAT_EQ(bar->GetProgress01(), 0);
  EXPECT_EQ(sdk.InitializeCount(), 1);

  host.AdvanceSeconds(1.5f);
  EXPECT_GT(bar->GetProgress01(), 0.3f);
  EXPECT_LT(bar->GetProgress01(), 0.4f);
  EXPECT_NE(scenes.GetSceneByBuildIndex(1), nullptr);
  host.AdvanceSeconds(2);
  EXPECT_FALSE(bar);
  // The start scene stays active, so what the main scene makes at run time (the pools' root) lands in it;
  // the loading screen itself must be gone.
  for (eng::GameObject* left : start->GetRootGameObjects()) {
    EXPECT_EQ(left->GetComponent<Zarvik::Global::ScreenLoader>(), nullptr) << left->GetName();
    EXPECT_EQ(left->GetComponent<eng::Canvas>(), nullptr) << left->GetName();
  }
  EXPECT_EQ(scenes.GetActiveScene(), start);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);
}

TEST_F(StartSceneTest, TheABTestSettingsAssetIsLoadedLikeEveryOther) {
  EXPECT_NO_THROW(Kestrin::ScriptableManager::GetSettingsAsset<Zarvik::Global::ABTestEditorSettings>());
}

}  // namespace
