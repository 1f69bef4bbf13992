/*
 * Follows project and scene files from JSON to live objects in an engine. LoadProject reads the
 * settings and ApplyProject hands them to the engine, after which loading a scene by its build
 * index creates its objects. CheckSceneFile reports problems without a scene to build into. Layer
 * names and the hook log are shared between tests, so the fixture restores the first and clears
 * the second.
 */
#include "engine/assets/scene_file.h"

#include <gtest/gtest.h>

#include "engine/assets/project.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/engine/assets/test_types.h"

namespace {

using namespace asset_test;

class SceneFileTest : public ::testing::Test {
 protected:
  // The log outlives a test, and entries left by an earlier one would break the exact comparison
  // of hook order.
  void SetUp() override {
    RegisterTestTypes();
    HookLog().clear();
  }
  // Applying a project replaces the shared layer table. Left in place, it would make "Water"
  // unknown to a later test that looks it up in the engine's own table.
  void TearDown() override { eng::Layers::ResetToDefaults(); }
};

TEST_F(SceneFileTest, LoadProjectReadsEveryKey) {
  const eng::ProjectSettings p = eng::LoadProject(Fixture("good"));
  // Order matters here: the position in this list is the index passed to LoadScene, so 1 is the
  // track scene.
  EXPECT_EQ(p.buildScenes, (std::vector<std::string>{"scenes/start.scene.json", "scenes/track.scene.json"}));
  EXPECT_EQ(p.layers[8], "Ground");
  EXPECT_EQ(p.layers[1], "");  // unlisted
  EXPECT_EQ(p.LayerIndex("UI"), 5);
  EXPECT_TRUE(p.IsKnownTag("Checkpoint"));
  EXPECT_TRUE(p.IsKnownTag("MainCamera"));
  EXPECT_FALSE(p.IsKnownTag("Coin"));
  EXPECT_FLOAT_EQ(p.fixedDeltaTime, 0.025f);
}

TEST_F(SceneFileTest, ScenesBuildThroughTheSceneManagersBuilder) {
  eng::Engine engine;
  // Must come before Start, which needs the build list and the scene builder to load its first
  // scene.
  eng::ApplyProject(engine, eng::LoadProject(Fixture("good")));
  EXPECT_EQ(eng::Layers::NameToLayer("Ground"), 8);
  EXPECT_EQ(eng::Layers::NameToLayer("Water"), -1);  // the project's list replaces the defaults
  EXPECT_FLOAT_EQ(engine.GetTime().fixedDeltaTime, 0.025f);

  engine.Start();  // loads build scene 0
  eng::GameObject* camera = engine.FindWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->GetName(), "Main Camera");
  EXPECT_TRUE(eng::Vector3::Approx(camera->GetTransform()->GetPosition(), {0, 1, -10}));
  EXPECT_EQ(camera->GetScene()->GetName(), "start");

  // The start scene is replaced by this load, so the camera pointer must not be used from here on.
  eng::Scene* track = engine.Scenes().LoadScene(1);
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(engine.FindByName("Main Camera"), nullptr);  // single load
  ASSERT_EQ(track->GetRootGameObjects().size(), 2u);
  eng::GameObject* gate = track->GetRootGameObjects()[0];
  eng::GameObject* ground = track->GetRootGameObjects()[1];
  EXPECT_EQ(gate->GetTag(), "Checkpoint");
  EXPECT_EQ(ground->GetLayer(), 8);
  eng::GameObject* tile = ground->GetTransform()->Find("Tile")->GetGameObject();
  // The two probes point at each other from different roots. Whichever is created first refers to
  // one that does not exist yet, so references can be filled in only after both objects are made.
  EXPECT_EQ(gate->GetComponent<SceneProbe>()->other.Get(), tile->GetComponent<SceneProbe>());
  EXPECT_EQ(tile->GetComponent<SceneProbe>()->other.Get(), gate->GetComponent<SceneProbe>());
  // References across roots were set before either root's hooks ran.
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"created gate other=tile", "created tile other=gate"}));
}

TEST_F(SceneFileTest, ABrokenSceneIsLoggedAndLoadsEmpty) {
  eng::Engine engine;
  eng::LogCapture logs;
  // The list and builder are set by hand because the project file of this folder has an error of
  // its own.
  engine.Scenes().SetBuildScenes({"scenes/broken.scene.json"});
  engine.Scenes().SetBuilder(eng::MakeSceneBuilder(Fixture("bad")));
  // The content error does not escape from LoadScene: the caller gets a valid scene with no
  // objects, and the log holds the reason.
  eng::Scene* scene = engine.Scenes().LoadScene(0);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->ObjectCount(), 0u);
  EXPECT_EQ(logs.Count(eng::LogType::Error, R"(bad/scenes/broken.scene.json: field "objects[0].components[0].$type")"), 1);
}

TEST_F(SceneFileTest, PathsAndTagsAreCheckedAgainstTheProject) {
  const eng::ProjectSettings project = eng::LoadProject(Fixture("good"));
  struct Case {
    const char* json;
    const char* field;
    const char* problem;
  };
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "tag": "Coin"}]})", "objects[0].tag", R"(expected a tag of the project, got unknown tag "Coin")"},
      {R"({"objects": [{"name": "A", "layer": "Water"}]})", "objects[0].layer", R"(expected a layer name of the project, got unknown layer "Water")"},
      {R"({"objects": [{"name": "A", "components": [{"$type": "SceneProbe", "other": {"$ref": "B"}}]}]})",
       "objects[0].components[0].other", R"(no object or "$id" "B" in this file (paths start with a root object's name))"},
      {R"({"objects": [{"name": "A"}], "lights": []})", "lights", "unknown key of a scene file (it takes objects)"},
      {R"({"objects": {}})", "objects", "expected an array of object entries, got {}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      // Reading and checking both sit in the try block, as either step may throw. The settings are
      // passed by pointer and must outlive the call.
      eng::CheckSceneFile(eng::SceneFile::FromJson(eng::ParseJson(c.json, "s.scene.json"), "s.scene.json"),
                          eng::BuildOptions{.project = &project});
      ADD_FAILURE() << "accepted";
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.Field(), c.field);
      EXPECT_EQ(e.Problem(), c.problem);
    }
  }
  // Without a project, tags are free and layers come from the engine's table.
  EXPECT_NO_THROW(eng::CheckSceneFile(
      eng::SceneFile::FromJson(eng::ParseJson(R"({"objects": [{"name": "A", "tag": "Coin", "layer": "Water"}]})", "s"), "s")));
}

}  // namespace
