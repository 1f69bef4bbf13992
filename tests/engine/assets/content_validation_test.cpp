// Checks that content types declare run where content loads: every refusal names its file and field, a
// settings check may read other assets and mend a value, and a template's checks run on its dormant copy.
#include "engine/assets/content_validation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/test_host.h"
#include "tests/engine/assets/test_types.h"

namespace {

namespace fs = std::filesystem;

// Types of this file only: the checks stay registered for the whole test binary.
class CheckedSettings : public eng::Asset {
 public:
  std::vector<int> steps;
  int start = 1;
  static void DescribeFields(eng::Fields<CheckedSettings>& f) {
    f("steps", &CheckedSettings::steps)("start", &CheckedSettings::start);
  }
  static void Check(CheckedSettings& s, eng::ContentCheck& check) {
    if (s.steps.empty()) check.Refuse("steps", "is empty");
    // Mends what an editor would have: a start past the list is the last step.
    if (s.start > static_cast<int>(s.steps.size())) s.start = static_cast<int>(s.steps.size());
  }
};

class Podium : public eng::Component {
 public:
  ENG_COMPONENT(Podium)
  int places = 3;
  static void DescribeFields(eng::Fields<Podium>& f) { f("places", &Podium::places); }
  static void Check(const Podium& p, eng::ContentCheck& check) {
    if (p.places < 1) check.Refuse("places", "needs at least one place");
  }
};

// Reads another asset: every CheckedSettings step needs a podium template of that many places.
class PodiumList : public eng::Asset {
 public:
  std::vector<const eng::Template*> podiums;
  static void DescribeFields(eng::Fields<PodiumList>& f) { f("podiums", &PodiumList::podiums); }
  static void Check(PodiumList& list, eng::ContentCheck& check) {
    for (std::size_t i = 0; i < list.podiums.size(); ++i)
      if (!list.podiums[i]->Prototype(check.Index()).GetComponentInChildren<Podium>(true))
        check.Refuse("podiums[" + std::to_string(i) + "]", "names a template without a Podium");
  }
};

void Register() {
  asset_test::RegisterTestTypes();
  ENG_REGISTER_ASSET(CheckedSettings);
  ENG_REGISTER_ASSET(PodiumList);
  ENG_REGISTER_COMPONENT(Podium);
  eng::ContentValidation::AddAssetCheck<CheckedSettings>(&CheckedSettings::Check);
  eng::ContentValidation::AddAssetCheck<PodiumList>(&PodiumList::Check);
  eng::ContentValidation::AddComponentCheck<Podium>(&Podium::Check);
  // Adding again changes nothing: each check runs once.
  eng::ContentValidation::AddComponentCheck<Podium>(&Podium::Check);
}

class Content {
 public:
  Content() { fs::create_directories(folder_ / "resources"); }
  void Write(const std::string& rel, const std::string& text) const {
    eng::testing::WriteBytes(folder_ / "resources" / rel, text);
  }
  fs::path Root() const { return folder_.Path(); }

 private:
  eng::testing::TempFolder folder_{"validation-test"};
};

// Errors name files from the content folder's own name on; the tests' folders are named at random.
std::string FromResources(const std::string& text) { return text.substr(text.find("resources/")); }

std::vector<std::string> Texts(const std::vector<eng::ContentError>& errors) {
  std::vector<std::string> out;
  for (const auto& e : errors) out.push_back(FromResources(e.what()));
  return out;
}

TEST(ContentValidation, RefusalsNameTheFileAndTheFieldAndEveryOneIsListed) {
  Register();
  Content content;
  content.Write("Rules.json", R"({"$type": "CheckedSettings", "steps": []})");
  content.Write("Good.json", R"({"$type": "CheckedSettings", "steps": [1, 2], "start": 9})");
  content.Write("Stage.tpl.json",
                R"({"name": "Stage", "children": [{"name": "Top", "components": [{"$type": "Podium", "places": 0}]}]})");
  content.Write("Bare.tpl.json", R"({"name": "Bare"})");
  content.Write("List.json", R"({"$type": "PodiumList", "podiums": ["Stage", "Bare"]})");

  std::vector<eng::ContentError> errors;
  eng::Resources resources(content.Root(), {.errors = &errors});

  const std::vector<std::string> expected = {
      "resources/List.json: field \"podiums[1]\": names a template without a Podium",
      "resources/Rules.json: field \"steps\": is empty",
      "resources/Stage.tpl.json: field \"Top/Podium.places\": needs at least one place",
  };
  EXPECT_EQ(Texts(errors), expected);
  // The mending check left its fix for the game to read.
  EXPECT_EQ(resources.Load<CheckedSettings>("Good")->start, 2);
}

TEST(ContentValidation, TheFirstRefusalStopsALoadWithoutAnErrorList) {
  Register();
  Content content;
  content.Write("Rules.json", R"({"$type": "CheckedSettings", "steps": []})");
  try {
    eng::Resources resources(content.Root());
    FAIL() << "the refusal was not raised";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(FromResources(e.File()), "resources/Rules.json");
    EXPECT_EQ(e.Field(), "steps");
  }
}

TEST(TemplatePrototype, IsADormantCopyNoLookupFindsAndLiveCopiesAreClonedFromIt) {
  Register();
  eng::TestHost host;
  eng::Resources resources;
  auto* tpl = resources.AddForTests(
      "Car", eng::Template::FromJson(eng::Json::parse(R"({"name": "Car", "components": [{"$type": "TplProbe", "speed": 1.5}],
                                                         "children": [{"name": "Wheel"}]})"),
                                     "Car.tpl.json"));
  asset_test::HookLog().clear();

  eng::GameObject& prototype = tpl->Prototype();
  EXPECT_EQ(&tpl->Prototype(), &prototype) << "built once";
  EXPECT_FALSE(prototype.IsActiveSelf());
  EXPECT_TRUE(asset_test::HookLog().empty()) << "no hook runs on the dormant copy";
  EXPECT_FLOAT_EQ(prototype.GetComponent<asset_test::TplProbe>()->speed, 1.5f);
  EXPECT_EQ(host.GetEngine().FindObjectOfType<asset_test::TplProbe>(true), nullptr);

  eng::GameObject* live = eng::Instantiate(&prototype);
  live->SetActive(true);
  EXPECT_EQ(asset_test::HookLog(), (std::vector<std::string>{"created Car speed=15 target=none partner=none", "enabled Car"}));
  EXPECT_EQ(host.GetEngine().FindObjectOfType<asset_test::TplProbe>(), live->GetComponent<asset_test::TplProbe>());
  EXPECT_EQ(live->GetTransform()->GetChildCount(), 1);
}

}  // namespace

namespace {

// A texture whose image file is not in the content folder would draw white in play without a word.
TEST(ContentValidation, ATextureNamingAnImageThatIsNotThereIsRefused) {
  eng::RegisterRenderTypes();
  Content content;
  eng::testing::WriteBytes(content.Root() / "assets/here.png", "not read by the check");
  content.Write("Textures/Here.json", R"({"$type": "Texture2D", "image": "assets/here.png"})");
  content.Write("Textures/Gone.json", R"({"$type": "Texture2D", "image": "assets/gone.png"})");
  content.Write("Textures/Made.json", R"({"$type": "Texture2D"})");

  std::vector<eng::ContentError> errors;
  eng::Resources resources(content.Root(), {.errors = &errors});
  const std::vector<std::string> expected = {
      "resources/Textures/Gone.json: field \"image\": no image file \"assets/gone.png\" under the content folder"};
  EXPECT_EQ(Texts(errors), expected);
}

}  // namespace
