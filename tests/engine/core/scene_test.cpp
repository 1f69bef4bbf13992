/*
 * Checks scene loading on a TestHost set up with two build scenes, and the lookup of layers by
 * name. Making the host loads scene 0; most tests then load scene 1 and step frames, because a
 * background load finishes on a later frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/test_host.h"

namespace {

eng::TestHost::Options TwoScenes() {
  eng::TestHost::Options o;
  o.buildScenes = {"scenes/start.scene.json", "scenes/main.scene.json"};
  return o;
}

TEST(SceneTest, StartLoadsBuildIndexZero) {
  eng::TestHost host(TwoScenes());
  auto* active = host.GetEngine().Scenes().GetActiveScene();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->GetBuildIndex(), 0);
  EXPECT_EQ(active->GetName(), "start");
}

TEST(SceneTest, AdditiveBackgroundLoadFinishesOnALaterFrameWithNotice) {
  eng::TestHost host(TwoScenes());
  auto& scenes = host.GetEngine().Scenes();
  std::vector<std::string> loaded;
  scenes.AddLoadedListener(nullptr, [&](eng::Scene& s, eng::LoadSceneMode) { loaded.push_back(s.GetName()); });
  auto op = scenes.LoadSceneAsync(1, eng::LoadSceneMode::Additive);
  bool completed = false;
  op->OnCompleted([&] { completed = true; });
  EXPECT_FALSE(op->IsDone());
  host.Step();
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(completed);
  EXPECT_EQ(loaded, (std::vector<std::string>{"main"}));
  EXPECT_NE(scenes.GetSceneByBuildIndex(0), nullptr);  // additive keeps the start scene
  EXPECT_NE(scenes.GetSceneByBuildIndex(1), nullptr);
}

TEST(SceneTest, SlowerBackgroundLoadTakesTheConfiguredFrames) {
  auto o = TwoScenes();
  o.backgroundLoadFrames = 3;
  eng::TestHost host(o);
  auto op = host.GetEngine().Scenes().LoadSceneAsync(1);
  // With three frames configured, two steps leave the load open and the third completes it.
  host.Step(2);
  EXPECT_FALSE(op->IsDone());
  host.Step();
  EXPECT_TRUE(op->IsDone());
}

TEST(SceneTest, SingleLoadDestroysSceneObjectsButNotKeptOnes) {
  eng::TestHost host(TwoScenes());
  auto& engine = host.GetEngine();
  // A Ref compares equal to null once its object is destroyed, which a raw pointer could not show.
  eng::Ref<eng::GameObject> plain(eng::CreateGameObject("plain"));
  auto* kept = eng::CreateGameObject("kept");
  auto* keptChild = eng::CreateGameObject("keptChild");
  keptChild->GetTransform()->SetParent(kept->GetTransform());
  engine.KeepAcrossLoads(keptChild);  // moves the whole root
  eng::Ref<eng::GameObject> keptRef(kept);
  engine.Scenes().LoadScene(1, eng::LoadSceneMode::Single);
  host.Step();
  EXPECT_EQ(plain, nullptr);
  // Fatal on purpose: the raw pointers kept and keptChild are used below and would dangle if the
  // load had destroyed them.
  ASSERT_TRUE(keptRef);
  EXPECT_EQ(kept->GetScene(), engine.Scenes().KeptScene());
  EXPECT_EQ(keptChild->GetScene(), engine.Scenes().KeptScene());
  EXPECT_EQ(engine.FindByName("keptChild"), keptChild);
}

TEST(SceneTest, UnknownBuildIndexIsAnErrorNotACrash) {
  eng::TestHost host(TwoScenes());
  EXPECT_EQ(host.GetEngine().Scenes().LoadScene(7), nullptr);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "build index 7"), 1);
  // Unlike LoadScene, which returns null, the background variant returns an operation that is
  // already done, so a caller waiting on it does not hang.
  EXPECT_TRUE(host.GetEngine().Scenes().LoadSceneAsync(-1)->IsDone());
}

TEST(SceneTest, LayersByName) {
  eng::TestHost host;
  EXPECT_EQ(eng::Layers::NameToLayer("UI"), 5);
  EXPECT_EQ(eng::Layers::NameToLayer("Nope"), -1);
  eng::Layers::SetName(8, "Ground");
  // "Nope" has no layer and adds no bit, leaving 256 | 32 = 288.
  EXPECT_EQ(eng::Layers::GetMask({"Ground", "UI", "Nope"}), (1u << 8) | (1u << 5));
}

}  // namespace
