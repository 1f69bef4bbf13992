// "$template" entries: copies of a template inside scenes and templates, with overrides by path.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/json_io.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_file.h"
#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "tests/engine/assets/test_types.h"
#include "engine/testing/temp_folder.h"

namespace {

using namespace asset_test;
using eng::testing::TempFolder;
using eng::testing::WriteBytes;

// A button as a widget screen would write it: a frame, a face below it, a label below that.
const char* const kButton = R"({
  "name": "Button",
  "$id": "frame",
  "components": [{"$type": "TplProbe", "$id": "probe", "speed": 1, "target": {"$ref": "Face/Label"}}],
  "children": [
    {"name": "Face", "position": [0, 1, 0],
     "components": [{"$type": "SceneProbe", "label": "face"}, {"$type": "SceneProbe", "label": "second"}],
     "children": [{"name": "Label", "components": [{"$type": "SceneProbe", "label": "text"}]}]}
  ]
})";

// A row of two buttons, the second with its own label: a template instancing a template.
const char* const kRow = R"({
  "name": "Row",
  "children": [
    {"$template": "UI/Button", "name": "Left"},
    {"$template": "UI/Button", "name": "Right", "overrides": {"Face/Label/SceneProbe.label": "right"}}
  ]
})";

// Gives each test an engine and an index holding the two templates. Build turns JSON into live
// objects in the active scene, and Find and Label then look them up by path.
class TemplateInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    HookLog().clear();
    // The button goes in first because the row instances it, and a template's instances are
    // expanded while its text is read.
    Add("UI/Button", kButton);
    Add("UI/Row", kRow);
  }
  // The name given to the parser is the key plus ".tpl.json", with no resources folder in front,
  // so errors name "UI/Broken.tpl.json". Text that cannot be read throws a ContentError from here.
  void Add(const std::string& path, const char* text) {
    resources.AddForTests(path, eng::Template::FromJson(eng::ParseJson(text, path + ".tpl.json"), path + ".tpl.json"));
  }
  // Parses the whole file before touching the scene, then builds into the active one. Errors from
  // both steps pass through to the caller, and the tests of mistakes depend on that.
  eng::Scene& Build(const std::string& json) {
    // The index must be passed for "$template" entries to be found in it.
    const auto file = eng::SceneFile::FromJson(eng::ParseJson(json, "s.scene.json"), "s.scene.json", &resources);
    eng::Scene& scene = *engine.Scenes().GetActiveScene();
    eng::BuildScene(file, scene);
    return scene;
  }
  // The first name is a root object, looked up through the engine, and the rest is a path below
  // it: "Play/Face/Label" finds "Play", then "Face/Label" from its transform. Returns null if
  // either part is missing.
  eng::GameObject* Find(const std::string& path) {
    const auto slash = path.find('/');
    eng::GameObject* root = engine.FindByName(path.substr(0, slash));
    // A path without a slash must stop here, since npos + 1 wraps to 0 and the root's own name
    // would be searched for below itself.
    if (!root || slash == std::string::npos) return root;
    eng::Transform* t = root->GetTransform()->Find(path.substr(slash + 1));
    return t ? t->GetGameObject() : nullptr;
  }
  // Gives the label of the SceneProbe at the given index. A missing object or probe comes back as
  // a message in brackets, so a failed comparison says what was absent.
  std::string Label(const std::string& path, int index = 0) {
    eng::GameObject* g = Find(path);
    if (!g) return "(no object " + path + ")";
    // Counts SceneProbes only: the cast is tested first, so other components do not raise it. For
    // index 1 the first probe compares 0 and moves on, and the second compares 1 and matches.
    int seen = 0;
    for (const auto& c : g->Components())
      if (auto* p = dynamic_cast<SceneProbe*>(c.get()); p && seen++ == index) return p->label;
    return "(no probe)";
  }

  eng::Engine engine;
  eng::Resources resources;
};

TEST_F(TemplateInstanceTest, AnInstanceIsTheTemplateWithItsOverridesAndAdditions) {
  // Keys on the entry itself change the instance root, while overrides reach parts by path, and
  // components and children are added to the template's own. The reference says "Play/Face"
  // because paths in the scene use the instance's new name, not "Button".
  Build(R"({"objects": [
    {"$template": "UI/Button", "name": "Play", "position": [5, 0, 0], "tag": "Player",
     "overrides": {
       "Face/Label/SceneProbe.label": "Play",
       "Face/SceneProbe[1].label": "two",
       "Face/SceneProbe[1].$enabled": false,
       "Face/position.y": 7,
       "Face/Label/active": false,
       "TplProbe.speed": 3
     },
     "components": [{"$type": "ResProbe", "target": {"$ref": "Play/Face"}}],
     "children": [{"name": "Badge"}]},
    {"$template": "UI/Button"}
  ]})");
  eng::GameObject* play = Find("Play");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->GetTag(), "Player");
  EXPECT_TRUE(eng::Vector3::Approx(play->GetTransform()->GetLocalPosition(), {5, 0, 0}));
  // An override with no object path before the type name applies to a component of the instance
  // root.
  EXPECT_FLOAT_EQ(play->GetComponent<TplProbe>()->speed, 3);
  // Only the probe at index 1 was overridden, so the first one on the same object keeps the
  // template's label.
  EXPECT_EQ(Label("Play/Face"), "face");
  EXPECT_EQ(Label("Play/Face", 1), "two");
  EXPECT_FALSE(Find("Play/Face")->GetComponents<SceneProbe>()[1]->IsEnabled());
  // Overriding "position.y" replaces one number: the template's [0, 1, 0] becomes (0, 7, 0) and
  // the other two stay.
  EXPECT_TRUE(eng::Vector3::Approx(Find("Play/Face")->GetTransform()->GetLocalPosition(), {0, 7, 0}));
  EXPECT_FALSE(Find("Play/Face/Label")->IsActiveSelf());
  EXPECT_EQ(Label("Play/Face/Label"), "Play");
  EXPECT_EQ(play->GetComponent<ResProbe>()->target.Get(), Find("Play/Face")->GetTransform());
  EXPECT_NE(Find("Play/Badge"), nullptr);

  // The plain copy keeps the template's name and values.
  EXPECT_EQ(Label("Button/Face/Label"), "text");
  // The second instance was built from the same template after the first, so this shows that
  // overrides change the copy and leave the template as it was.
  EXPECT_TRUE(Find("Button/Face/Label")->IsActiveSelf());
  EXPECT_FLOAT_EQ(Find("Button")->GetComponent<TplProbe>()->speed, 1);
}

TEST_F(TemplateInstanceTest, EachCopyKeepsItsOwnReferencesAndIds) {
  // Two rows of two buttons make four copies of the ids "frame" and "probe" in one scene. Ids
  // therefore have to be local to each copy, or they would clash.
  Build(R"({"objects": [{"$template": "UI/Row"}, {"$template": "UI/Row", "name": "Row2"}]})");
  for (const char* row : {"Row", "Row2"})
    for (const char* side : {"Left", "Right"}) {
      const std::string button = std::string(row) + "/" + side;
      SCOPED_TRACE(button);
      ASSERT_NE(Find(button), nullptr);
      // The template's reference "Face/Label" must resolve inside its own copy. Resolved across
      // the scene, several buttons could end up pointing at one label.
      EXPECT_EQ(Find(button)->GetComponent<TplProbe>()->target.Get(), Find(button + "/Face/Label")->GetTransform());
    }
  EXPECT_EQ(Label("Row/Left/Face/Label"), "text");
  EXPECT_EQ(Label("Row2/Right/Face/Label"), "right");
}

TEST_F(TemplateInstanceTest, OverridesOfNestedInstancesReachThroughThem) {
  // The first name in each path is that of a nested instance, given by the row. "Left" has no
  // override in the row, while "Right" already has one, which tests the order in which the two are
  // applied.
  Build(R"({"objects": [{"$template": "UI/Row", "overrides": {"Left/Face/Label/SceneProbe.label": "deep",
                                                             "Right/Face/Label/SceneProbe.label": "again"}}]})");
  EXPECT_EQ(Label("Row/Left/Face/Label"), "deep");
  EXPECT_EQ(Label("Row/Right/Face/Label"), "again");  // the scene's override comes after the row's
}

TEST_F(TemplateInstanceTest, MistakesNameTheIncludingFileAndTheOverride) {
  struct Case {
    const char* json;
    const char* file;
    const char* field;
    const char* problem;
  };
  // The file is the scene in all these cases, since the mistake is in the entry and the template
  // itself is good. An override's key is quoted whole in the field because it contains dots and
  // slashes of its own. A problem inside the value's path adds a further part, as in the ".w"
  // after the bracket.
  const Case cases[] = {
      {R"({"$template": "UI/Buton"})", "s.scene.json", "objects[0].$template",
       R"(no template "UI/Buton" under resources/ (a *.tpl.json file))"},
      {R"({"$template": "UI/Button", "overrides": {"Fase/SceneProbe.label": "x"}})", "s.scene.json",
       R"(objects[0].overrides["Fase/SceneProbe.label"])",
       R"(no child "Fase" below the instance root (it has children Face))"},
      {R"({"$template": "UI/Button", "overrides": {"Face/Image.color": [1, 1, 1, 1]}})", "s.scene.json",
       R"(objects[0].overrides["Face/Image.color"])", R"("Face" has no Image component (it has SceneProbe, SceneProbe))"},
      {R"({"$template": "UI/Button", "overrides": {"Face/SceneProbe[2].label": "x"}})", "s.scene.json",
       R"(objects[0].overrides["Face/SceneProbe[2].label"])",
       R"("Face" has no component SceneProbe[2] (it has SceneProbe, SceneProbe))"},
      {R"({"$template": "UI/Button", "overrides": {"TplProbe.sped": 1}})", "s.scene.json",
       R"(objects[0].overrides["TplProbe.sped"])", R"(unknown field "sped" of TplProbe (it has speed, target, partner, watched))"},
      {R"({"$template": "UI/Button", "overrides": {"TplProbe.watched[0]": null}})", "s.scene.json",
       R"(objects[0].overrides["TplProbe.watched[0]"])", "overrides name fields, not list elements; give the whole list"},
      {R"({"$template": "UI/Button", "overrides": {"Face/SceneProbe[1].label[0]": "x"}})", "s.scene.json",
       R"(objects[0].overrides["Face/SceneProbe[1].label[0]"])",
       "overrides name fields, not list elements; give the whole list"},
      {R"({"$template": "UI/Button", "overrides": {"Face/position..x": 1}})", "s.scene.json",
       R"(objects[0].overrides["Face/position..x"])",
       R"(expected a path of names separated by '/' and '.', got "Face/position..x")"},
      {R"({"$template": "UI/Button", "overrides": {"position": [1, 2, 3]}})", "s.scene.json",
       R"(objects[0].overrides["position"])", R"(set "position" on the instance entry itself, not in its overrides)"},
      {R"({"$template": "UI/Button", "overrides": {"Face": 1}})", "s.scene.json", R"(objects[0].overrides["Face"])",
       "expected a path ending in an object key (active, layer, tag, position, rotation, scale) or in Type.field, got \"Face\""},
      {R"({"$template": "UI/Button", "overrides": {"TplProbe.speed": "fast"}})", "s.scene.json",
       R"(objects[0].overrides["TplProbe.speed"])", R"(expected a number, got "fast")"},
      {R"({"$template": "UI/Button", "overrides": {"TplProbe.target": {"$ref": "Nowhere"}}})", "s.scene.json",
       R"(objects[0].overrides["TplProbe.target"])",
       R"(no object or "$id" "Nowhere" in this file (paths start with a root object's name))"},
      {R"({"$template": "UI/Button", "overrides": {"Face/position.w": 1}})", "s.scene.json",
       R"(objects[0].overrides["Face/position.w"].w)", "unknown field of Vector3 (it has x, y, z)"},
      {R"({"$template": "UI/Button", "nmae": "x"})", "s.scene.json", "objects[0].nmae",
       "unknown key of a template instance (it takes $template, overrides, name, $id, active, layer, tag, position, "
       "rotation, scale, components, children)"},
      {R"({"name": "A", "overrides": {}})", "s.scene.json", "objects[0].overrides",
       R"(overrides belong to a template instance (an entry with "$template"))"},
      {R"({"$template": "UI/Button", "layer": "Nope"})", "s.scene.json", "objects[0].layer",
       R"(expected a layer name of the project, got unknown layer "Nope")"},
      {R"({"$template": "UI/Button", "overrides": {"Face/layer": "Nope"}})", "s.scene.json",
       R"(objects[0].overrides["Face/layer"])", R"(expected a layer name of the project, got unknown layer "Nope")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      // Wrapping the entry in a one-element array is what makes the expected fields start with
      // "objects[0]".
      Build(std::string(R"({"objects": [)") + c.json + "]}");
      ADD_FAILURE() << "accepted";
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.File(), c.file);
      EXPECT_EQ(e.Field(), c.field);
      // The whole message is compared, so a change of wording, or a new field on a listed type,
      // means changing the table too.
      EXPECT_EQ(e.Problem(), c.problem);
    }
  }
}

TEST_F(TemplateInstanceTest, AProblemInsideTheTemplateNamesTheTemplate) {
  // This call is outside the try block, so reading the template must succeed although "X" does not
  // exist. The bad reference comes to light only when the template is used, and must still be
  // blamed on the template's file.
  Add("UI/Broken", R"({"name": "B", "children": [{"name": "C", "components": [{"$type": "TplProbe", "target": {"$ref": "X"}}]}]})");
  try {
    Build(R"({"objects": [{"$template": "UI/Broken"}]})");
    FAIL() << "accepted";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.File(), "UI/Broken.tpl.json");
    EXPECT_EQ(e.Field(), "children[0].components[0].target");
  }
}

TEST(TemplateFiles, TemplatesInstanceEachOtherInAnyOrderAndCyclesAreRefused) {
  RegisterTestTypes();
  TempFolder dir;
  std::filesystem::create_directories(dir / "resources/UI");
  // "A" sorts first but needs "Z", which is read on demand.
  WriteBytes(dir / "resources/UI/A.tpl.json", R"({"name": "A", "children": [{"$template": "UI/Z"}]})");
  WriteBytes(dir / "resources/UI/Z.tpl.json", R"({"name": "Z", "components": [{"$type": "TplProbe", "speed": 2}]})");
  WriteBytes(dir / "resources/UI/Loop1.tpl.json", R"({"name": "L1", "children": [{"$template": "UI/Loop2"}]})");
  WriteBytes(dir / "resources/UI/Loop2.tpl.json", R"({"name": "L2", "children": [{"$template": "UI/Loop1"}]})");
  // Here the root entry is itself an instance, so the loop closes in a single step.
  WriteBytes(dir / "resources/UI/Self.tpl.json", R"({"$template": "UI/Self"})");
  // Not part of a loop, but it depends on one, so it has to be refused as well.
  WriteBytes(dir / "resources/UI/UsesLoop.tpl.json", R"({"$template": "UI/Loop1"})");
  std::vector<eng::ContentError> errors;
  eng::Resources resources(dir.Path(), eng::ResourcesOptions{.errors = &errors});

  const auto* a = resources.Load<eng::Template>("UI/A");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->Root().children.size(), 1u);
  // The instance entry gives no name, so the child keeps the one from the template's root.
  EXPECT_EQ(a->Root().children[0].name, "Z");
  for (const char* broken : {"UI/Loop1", "UI/Loop2", "UI/Self", "UI/UsesLoop"})
    EXPECT_EQ(resources.FindAsset(broken), nullptr) << broken << " stays out of the index";

  std::vector<std::string> got;
  for (const auto& e : errors) got.push_back(e.what());
  // Reported names start with the content folder's own name, which for a temporary folder is known
  // only at run time.
  const std::string root = dir.Path().filename().string() + "/resources/UI/";
  // Loop1 is read first and asks for Loop2, which asks for Loop1 while that is still being read.
  // The loop is therefore reported in Loop2, and Loop1 fails afterwards because Loop2 did. Loop2
  // adds no second error when its own turn comes.
  EXPECT_EQ(got, (std::vector<std::string>{
                     root + "Loop2.tpl.json: field \"children[0].$template\": the template \"UI/Loop1\" instances itself: " +
                         root + "Loop1.tpl.json -> " + root + "Loop2.tpl.json -> " + root + "Loop1.tpl.json",
                     root + "Loop1.tpl.json: field \"children[0].$template\": the template \"UI/Loop2\" cannot be used: " +
                         root + "Loop2.tpl.json has an error of its own",
                     root + "Self.tpl.json: field \"$template\": the template \"UI/Self\" instances itself: " + root +
                         "Self.tpl.json -> " + root + "Self.tpl.json",
                     root + "UsesLoop.tpl.json: field \"$template\": the template \"UI/Loop1\" cannot be used: " + root +
                         "Loop1.tpl.json has an error of its own",
                 }));
}

// Wraps the inner entry in the given number of objects with one child each. Chain(2, X) is an
// object "n" holding an object "n" holding X, and a depth of 0 gives X unchanged. The two loops
// must run equally often for the brackets to balance.
std::string Chain(int depth, const std::string& inner) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
  s += inner;
  for (int i = 0; i < depth; ++i) s += "]}";
  return s;
}

TEST_F(TemplateInstanceTest, InstancesCannotNestTooDeepOrMultiplyWithoutBound) {
  // One hundred wrappers and the leaf make 101 levels, which is within the limit of 128, so this
  // template is accepted on its own.
  Add("Deep", Chain(100, R"({"name": "leaf"})").c_str());
  // Ten copies of the level below, six levels: a million objects from six small files.
  Add("L0", R"({"name": "x"})");
  // Each level holds one object plus ten copies of the level below: 1, 11, 111, 1111, 11111 and
  // then 111111. Levels 1 to 4 stay under the limit of 100000 and must be accepted.
  for (int level = 1; level <= 5; ++level) {
    std::string children;
    // The comma goes before each entry but the first, as JSON allows none after the last.
    for (int i = 0; i < 10; ++i) children += std::string(i ? ", " : "") + R"({"$template": "L)" + std::to_string(level - 1) + "\"}";
    const std::string text = R"({"name": "x", "children": [)" + children + "]}";
    if (level < 5) {
      Add("L" + std::to_string(level), text.c_str());
    } else {
      try {
        Add("L5", text.c_str());
        ADD_FAILURE() << "a template of 111111 objects was read";
      } catch (const eng::ContentError& e) {
        // The root and nine copies of 11111 make exactly 100000, which is still allowed. The tenth
        // copy passes the limit, hence index 9. The error comes while the template is read, before
        // a scene is involved.
        EXPECT_EQ(e.Field(), "children[9].$template");
        EXPECT_EQ(e.Problem(), "the file makes more than 100000 objects, template instances included");
      }
    }
  }
  try {
    // Thirty wrappers around a template of 101 levels make 131. Neither part is too deep alone, so
    // depth has to be counted across the border between file and template.
    Build(R"({"objects": [)" + Chain(30, R"({"$template": "Deep"})") + "]}");
    FAIL() << "accepted";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.Problem(), "objects nest deeper than 128 levels with this template's");
  }
  try {
    // The forty extra dots also leave empty names in the path, which is a mistake of its own. The
    // count is what gets reported, so it is checked first.
    Build(R"({"objects": [{"$template": "UI/Button", "overrides": {"TplProbe.speed)" + std::string(40, '.') + R"(x": 1}}]})");
    FAIL() << "accepted";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.Problem(), "expected at most 16 field names in an override path");
  }
}

TEST(UiLayer, ObjectsUnderACanvasThatNameNoLayerAreOnTheUiLayer) {
  // Must run before the scene is read and built, as the JSON names "Canvas" and "RectTransform" as
  // component types.
  eng::RegisterUiTypes();  // the Canvas
  RegisterTestTypes();
  eng::Engine engine;
  eng::Resources resources;
  resources.AddForTests("UI/Label", eng::Template::FromJson(eng::ParseJson(R"({"name": "Label", "children": [{"name": "Text"}]})", "l"), "l"));
  // Covers a plain child, a child with its own layer and a child below that, a template instance,
  // and a root with no canvas above it.
  const auto file = eng::SceneFile::FromJson(eng::ParseJson(R"({"objects": [
    {"name": "Canvas", "components": [{"$type": "RectTransform"}, {"$type": "Canvas"}],
     "children": [{"name": "Plain"}, {"name": "Water", "layer": "Water", "children": [{"name": "Below"}]},
                  {"$template": "UI/Label"}]},
    {"name": "World", "children": [{"name": "Tile"}]}
  ]})", "s"), "s", &resources);
  eng::BuildScene(file, *engine.Scenes().GetActiveScene());
  const int ui = eng::Layers::NameToLayer("UI");
  auto layerOf = [&](const char* path) {
    eng::GameObject* canvas = engine.FindByName("Canvas");
    // The canvas is handled apart because Find searches below a transform. The string_view makes
    // this a comparison of text, where two plain pointers would compare addresses.
    if (std::string_view(path) == "Canvas") return canvas->GetLayer();
    return canvas->GetTransform()->Find(path)->GetGameObject()->GetLayer();
  };
  EXPECT_EQ(layerOf("Canvas"), ui);
  EXPECT_EQ(layerOf("Plain"), ui);
  EXPECT_EQ(layerOf("Water"), eng::Layers::NameToLayer("Water"));
  // A named layer holds for that object only. "Below" names none and has a canvas further up, so
  // it gets the UI layer and not its parent's "Water".
  EXPECT_EQ(layerOf("Water/Below"), ui);
  EXPECT_EQ(layerOf("Label/Text"), ui);
  EXPECT_EQ(engine.FindByName("World")->GetLayer(), 0);

  // A template made live under a canvas joins it too.
  eng::GameObject* late = eng::Instantiate(*resources.Load<eng::Template>("UI/Label"), engine.FindByName("Canvas")->GetTransform());
  // The template was read with no canvas in sight, so the layer has to be chosen when the copy is
  // made, from the parent it is given.
  EXPECT_EQ(late->GetLayer(), ui);
  EXPECT_EQ(late->GetTransform()->Find("Text")->GetGameObject()->GetLayer(), ui);
  // The same template without a parent lands on layer 0, which shows that the copy made under the
  // canvas did not change the template.
  EXPECT_EQ(eng::Instantiate(*resources.Load<eng::Template>("UI/Label"))->GetLayer(), 0);
}

}  // namespace
