/*
 * Loads content folders into an asset index and checks lookup, ordering and error reporting. An
 * index given an error list gathers the problems it meets and still serves the good files, while
 * one without a list throws from its constructor. Constructing an index also makes it the current
 * one, and the previous index returns when it is destroyed, so indexes must be nested in lifetime.
 * The later tests send project files through LoadProject, which throws on a bad one, and a whole
 * folder through CheckContent, which gathers the errors in one report.
 */
#include "engine/assets/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/content_check.h"
#include "engine/assets/project.h"
#include "engine/core/engine.h"
#include "engine/testing/temp_folder.h"
#include "tests/engine/assets/test_types.h"

namespace {

using namespace asset_test;
namespace fs = std::filesystem;

// Turns assets into their keys, so that one vector comparison checks both content and order and a
// mismatch prints readable strings. The pointers are dereferenced unchecked, so null entries are
// not allowed.
std::vector<std::string> Paths(const auto& assets) {
  std::vector<std::string> out;
  for (const auto* a : assets) out.push_back(a->ResourcePath());
  return out;
}

/// A content folder made by a test, removed afterwards.
class TempContent {
 public:
  // Both subfolders must exist before a test puts symbolic links in them, as create_symlink makes
  // no parent folders. No project.json is written, and ProjectFileIsChecked relies on that for its
  // first check.
  TempContent() {
    fs::create_directories(Root() / "resources");
    fs::create_directories(Root() / "scenes");
  }
  /// The content root, inside a folder that also holds files outside it.
  fs::path Root() const { return base_ / "content"; }
  fs::path Base() const { return base_.Path(); }
  void Write(const fs::path& path, const std::string& text) const { eng::testing::WriteBytes(path, text); }

 private:
  // Its lifetime is that of the TempContent. Root() adds "content" to it, and that last folder
  // name is what reported file names start with, as in "content/project.json".
  eng::testing::TempFolder base_{"assets-test"};
};

TEST(Resources, LoadAllFindsDerivedTypesInPathOrder) {
  RegisterTestTypes();
  eng::Resources resources(Fixture("good"));
  EXPECT_EQ(eng::Resources::Current(), &resources);
  // The order is that of the whole key as a string, not folder by folder: "B/shop" precedes "Base"
  // because '/' sorts before 'a'.
  EXPECT_EQ(Paths(resources.LoadAll<BaseSettings>()), (std::vector<std::string>{"A/race", "B/shop", "Base"}));
  EXPECT_EQ(Paths(resources.LoadAll<RaceSettings>()), (std::vector<std::string>{"A/race"}));
  EXPECT_EQ(Paths(resources.LoadAll<eng::Asset>()),
            (std::vector<std::string>{"A/race", "B/shop", "Base", "Cars/Car", "TextFiles/names"}));
  EXPECT_EQ(Paths(resources.LoadAll<BaseSettings>("B")), (std::vector<std::string>{"B/shop"}));
  EXPECT_EQ(Paths(resources.LoadAll<BaseSettings>("B/")), (std::vector<std::string>{"B/shop"}));
  EXPECT_TRUE(resources.LoadAll<BaseSettings>("Bas").empty());  // a folder, not a name prefix
  EXPECT_EQ(resources.FileCount(), 5u);                            // the dotfile is not one
}

TEST(Resources, LoadByPathGivesFieldsAssetLinksTextAndTemplates) {
  RegisterTestTypes();
  eng::Resources resources(Fixture("good"));
  auto* race = resources.Load<RaceSettings>("A/race");
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race->GetName(), "race");
  // The path keeps the resources folder and the extension, while the key passed to Load has
  // neither.
  EXPECT_EQ(race->GetPath(), "resources/A/race.json");
  EXPECT_STREQ(race->TypeName(), "RaceSettings");
  EXPECT_EQ(race->level, 2);
  EXPECT_EQ(race->speed, 1.5f);
  // Compares pointers: a link must lead to the very object the index holds, not to an equal copy.
  EXPECT_EQ(race->car, resources.Load<eng::Template>("Cars/Car"));
  EXPECT_EQ(race->fallback, resources.Load<BaseSettings>("Base"));  // a file later in path order
  EXPECT_EQ(resources.Load<ShopSettings>("A/race"), nullptr);       // wrong type
  EXPECT_EQ(resources.Load("A/race.json"), nullptr);               // keys have no extension

  auto* names = resources.Load<eng::TextAsset>("TextFiles/names");
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->text(), "Ann\nBo\n");
  ASSERT_NE(race->car, nullptr);
  EXPECT_EQ(race->car->Root().name, "Car");
  EXPECT_EQ(race->car->Root().children.at(0).layer, "UI");
}

TEST(Resources, AssetsAddedForTestsJoinTheIndexInOrder) {
  RegisterTestTypes();
  eng::Resources resources;
  // "Z/b" goes in before "Z/a" on purpose, so that the sorted result below differs from the order
  // of insertion.
  auto* b = resources.AddForTests("Z/b", std::make_unique<BaseSettings>());
  auto* a = resources.AddForTests("Z/a", std::make_unique<RaceSettings>());
  EXPECT_EQ(a->GetName(), "a");
  EXPECT_EQ(resources.LoadAll<BaseSettings>(), (std::vector<BaseSettings*>{a, b}));
  EXPECT_EQ(eng::Resources::Current()->Load<BaseSettings>("Z/b"), b);
  // A key can be used once whatever the type: "Z/a" holds a RaceSettings, and adding a
  // BaseSettings there still throws.
  EXPECT_THROW(resources.AddForTests("Z/a", std::make_unique<BaseSettings>()), std::logic_error);

  {
    // The block ends the inner index's life before the outer one's, which is what lets the check
    // after it see the outer index again.
    eng::Resources inner;
    EXPECT_EQ(eng::Resources::Current(), &inner);
  }
  EXPECT_EQ(eng::Resources::Current(), &resources);  // the previous index comes back
}

TEST(ContentErrors, EveryBadResourceIsReportedWithFileFieldAndExpectation) {
  RegisterTestTypes();
  std::vector<eng::ContentError> errors;
  eng::Resources resources(Fixture("bad"), eng::ResourcesOptions{.errors = &errors});
  struct Expect {
    const char* file;
    const char* field;
    const char* problem;  // the start of it
  };
  const Expect expected[] = {
      {"bad/resources/Cars/Broken.tpl.json", "children[0].components[0].target",
       R"(no object or "$id" "Axle" in this file)"},
      {"bad/resources/Settings/Game.json", "rewards.coins", R"(expected an integer, got "abc")"},
      {"bad/resources/malformed.json", "", "malformed JSON: parse error at line 3, column 12"},
      {"bad/resources/missing_asset.json", "car", R"(no asset "Cars/Missing" under resources/)"},
      {"bad/resources/no_type.json", "$type", "missing: expected the name of a settings asset type"},
      {"bad/resources/picture.png", "", "not a kind of resource"},
      {"bad/resources/unknown_field.json", "levle", "unknown field of BaseSettings (it has level)"},
      {"bad/resources/unknown_type.json", "$type", R"(expected a registered asset type, got unknown type "Nope")"},
      {"bad/resources/wrong_asset.json", "car", R"(expected a Template asset, but "notes" is a TextAsset)"},
  };
  std::vector<std::string> got;
  for (const auto& e : errors) got.push_back(e.what());
  // The nine expected files are all different, so an equal count plus a match for each file below
  // means one error per bad file and none besides.
  ASSERT_EQ(errors.size(), std::size(expected)) << ::testing::PrintToString(got);
  for (const auto& x : expected) {
    SCOPED_TRACE(x.file);
    auto it = std::find_if(errors.begin(), errors.end(), [&](const auto& e) { return e.File() == x.file; });
    ASSERT_NE(it, errors.end());
    EXPECT_EQ(it->Field(), x.field);
    // rfind with position 0 can match only at the start, so this is a prefix test. Text after the
    // expected part is ignored.
    EXPECT_EQ(it->Problem().rfind(x.problem, 0), 0u) << it->what();
  }
  // The loop compares parts. This checks how they are joined: file, quoted field, then problem.
  EXPECT_STREQ(std::find_if(errors.begin(), errors.end(), [](const auto& e) { return e.Field() == "rewards.coins"; })->what(),
               R"(bad/resources/Settings/Game.json: field "rewards.coins": expected an integer, got "abc")");
  // The good file in the folder still loads.
  EXPECT_NE(resources.Load<eng::TextAsset>("notes"), nullptr);
}

TEST(ContentErrors, TheFirstBadResourceThrowsWithoutAnErrorList) {
  RegisterTestTypes();
  EXPECT_THROW(eng::Resources{Fixture("bad")}, eng::ContentError);
  // No destructor runs for an object whose constructor threw, so the failed index must not stay
  // registered as current, or the pointer would dangle.
  EXPECT_EQ(eng::Resources::Current(), nullptr);
}

TEST(ContentErrors, PathsThatLeaveTheContentRootAreRejected) {
  RegisterTestTypes();
  TempContent content;
  // Both outside files hold plain, well-formed content, so a refusal comes from where they are and
  // not from what they say.
  content.Write(content.Base() / "outside.json", R"({"$type": "BaseSettings"})");
  content.Write(content.Base() / "outside.scene.json", R"({"objects": []})");
  fs::create_symlink(content.Base() / "outside.json", content.Root() / "resources" / "escape.json");
  // This link points at the folder that holds the content root itself. Following it would reach
  // "up/content/resources/up" and go round again.
  fs::create_symlink(content.Base(), content.Root() / "resources" / "up");

  std::vector<eng::ContentError> errors;
  eng::Resources resources(content.Root(), eng::ResourcesOptions{.errors = &errors});
  ASSERT_EQ(errors.size(), 2u);
  for (const auto& e : errors) EXPECT_NE(e.Problem().find("leads out of the content root"), std::string::npos) << e.what();
  EXPECT_EQ(resources.Count(), 0u);

  struct Case {
    const char* scenePath;
    const char* problem;
  };
  // The second path starts inside: "scenes/.." is the root and the next ".." leaves it. The
  // absolute path still ends in .scene.json, so its extension is not the reason for refusal. The
  // last one stays inside and fails only because nothing is there.
  const Case cases[] = {
      {"../outside.scene.json", "leaves the content root"},
      {"scenes/../../outside.scene.json", "leaves the content root"},
      {"/etc/passwd.scene.json", "relative to the content root"},
      {"scenes/none.scene.json", "no such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scenePath);
    content.Write(content.Root() / "project.json", std::string(R"({"buildScenes": [")") + c.scenePath + "\"]}");
    try {
      eng::LoadProject(content.Root());
      // This failure is not fatal, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.File(), "content/project.json");
      EXPECT_EQ(e.Field(), "buildScenes[0]");
      EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
    }
  }
  // The link's own path lies inside the root, so checking the text of the path cannot catch it.
  // The link has to be resolved.
  fs::create_symlink(content.Base() / "outside.scene.json", content.Root() / "scenes" / "link.scene.json");
  content.Write(content.Root() / "project.json", R"({"buildScenes": ["scenes/link.scene.json"]})");
  try {
    eng::LoadProject(content.Root());
    ADD_FAILURE() << "a link out of the root was accepted";
  } catch (const eng::ContentError& e) {
    EXPECT_NE(e.Problem().find("through a symbolic link"), std::string::npos) << e.what();
  }
}

TEST(ContentErrors, ProjectFileIsChecked) {
  TempContent content;
  try {
    eng::LoadProject(content.Root());
    ADD_FAILURE() << "no project.json was accepted";
  } catch (const eng::ContentError& e) {
    EXPECT_STREQ(e.what(), "content/project.json: no such file");
  }
  struct Case {
    const char* json;
    const char* field;
    const char* problem;
  };
  // A repeated name is reported at its second use, "layers.5" or "tags[1]". "Player" is refused at
  // its first, since it is built in. A layer key of 40 is a number out of range and "x" is no
  // number, yet both get the same message.
  const Case cases[] = {
      {R"({"layers": {"40": "Far"}})", "layers.40", "expected a layer index from 0 to 31"},
      {R"({"layers": {"x": "Far"}})", "layers.x", "expected a layer index from 0 to 31"},
      {R"({"layers": {"3": "UI", "5": "UI"}})", "layers.5", R"(the layer name "UI" is given twice)"},
      {R"({"tags": ["Coin", "Coin"]})", "tags[1]", "given twice"},
      {R"({"tags": ["Player"]})", "tags[0]", "given twice (or is built in)"},
      {R"({"fixedDeltaTime": 0})", "fixedDeltaTime", "expected a number from 0.0001 to 1, got 0"},
      {R"({"fixedDelta": 0.1})", "fixedDelta", "unknown field"},
      {R"({"buildScenes": ["scenes/a.json"]})", "buildScenes[0]", "expected a *.scene.json file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    content.Write(content.Root() / "project.json", c.json);
    try {
      eng::LoadProject(content.Root());
      ADD_FAILURE() << "accepted";
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.Field(), c.field);
      EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
    }
  }
}

TEST(ContentCheck, ListsProjectSceneAndResourceProblemsTogether) {
  RegisterTestTypes();
  const auto report = eng::CheckContent(Fixture("bad"));
  std::vector<std::string> files;
  for (const auto& e : report.errors) files.push_back(e.File());
  // The nine resource errors of the earlier test, plus one from the project file and one from the
  // scene. A bad project file does not stop the rest from being checked.
  EXPECT_EQ(report.errors.size(), 11u) << ::testing::PrintToString(files);
  EXPECT_EQ(files.at(0), "bad/project.json");
  EXPECT_EQ(files.at(1), "bad/scenes/broken.scene.json");
  EXPECT_EQ(report.errors.at(1).Field(), "objects[0].components[0].$type");
  // Files are counted whether good or bad: the ten resources are the nine with errors and the good
  // "notes" file.
  EXPECT_EQ(report.files, 1u + 1u + 10u);  // project, scene, resources
}

}  // namespace
