/*
 * Turns JSON text into templates, and templates or live objects into game objects, then compares
 * the outcome with what TplProbe's hooks wrote to the shared HookLog(). Text goes through Parse
 * and then CheckTemplate or Instantiate; the error tests catch ContentError and compare its file,
 * field path and problem. TemplateTest gives each test its own engine and an emptied log, and
 * TemplateClone adds a small live scene with references into and out of the subtree to be cloned.
 * The log outlives the tests, so exact comparisons need it cleared after any setup that can run
 * hooks.
 */
#include "engine/assets/template.h"

#include <gtest/gtest.h>

#include "engine/assets/json_io.h"
#include "engine/core/engine.h"
#include "tests/engine/assets/test_types.h"

namespace {

using namespace asset_test;
using Log = std::vector<std::string>;

// No file is opened here: the name only labels the text, and it is what the error tests expect
// back from ContentError::File() and at the start of what().
std::unique_ptr<eng::Template> Parse(const std::string& text) {
  return eng::Template::FromJson(eng::ParseJson(text, "Coin.tpl.json"), "Coin.tpl.json");
}

// The references need different lookups: "Body" and "Body/Hidden" are paths from the template
// root, "spin" is a component's $id, and "." is the root itself, even on Off, whose probe logs
// target=Coin. Coin and Body refer to each other, so neither can be completed before both exist.
// Hidden is inactive and Off's component is disabled, the two ways in which hooks are held back.
const char* const kCoin = R"({
  "name": "Coin",
  "layer": "UI",
  "tag": "Player",
  "position": {"x": 1, "y": 2, "z": 3},
  "rotation": {"x": 0, "y": 90, "z": 0},
  "scale": {"x": 2, "y": 2, "z": 2},
  "components": [{"$type": "TplProbe", "$id": "spin", "speed": 2.5, "target": {"$ref": "Body"},
                  "watched": [{"$ref": "."}, {"$ref": "Body/Hidden"}]}],
  "children": [
    {"name": "Body", "components": [{"$type": "TplProbe", "speed": 1, "partner": {"$ref": "spin"}}],
     "children": [{"name": "Hidden", "active": false, "components": [{"$type": "TplProbe"}]}]},
    {"name": "Off", "components": [{"$type": "TplProbe", "$enabled": false, "target": {"$ref": "."}}]}
  ]
})";

class TemplateTest : public ::testing::Test {
 protected:
  // The engine member is constructed before SetUp runs, so derived fixtures can create objects
  // right after calling this. Types must be registered before a template that names them is
  // checked or instantiated.
  void SetUp() override {
    RegisterTestTypes();
    HookLog().clear();
  }
  eng::Engine engine;
};

TEST_F(TemplateTest, HooksRunAfterEveryFieldAndReferenceIsSet) {
  auto tpl = Parse(kCoin);
  eng::CheckTemplate(*tpl);
  EXPECT_TRUE(HookLog().empty());  // a check runs no hooks

  eng::GameObject* coin = eng::Instantiate(*tpl);
  // The probe logs speed times ten as a whole number, so 2.5 reads as 25. Objects follow file
  // order, parent first, each with created before enabled. Coin already logs target=Body although
  // Body comes later in the file, so references are set across the whole tree before the first
  // hook. Off has no enabled entry because its component is disabled, and Hidden has none at all
  // because it is inactive.
  EXPECT_EQ(HookLog(), (Log{"created Coin speed=25 target=Body partner=none", "enabled Coin",
                            "created Body speed=10 target=none partner=Coin", "enabled Body",
                            "created Off speed=0 target=Coin partner=none"}));
  EXPECT_EQ(coin->GetName(), "Coin");
  EXPECT_EQ(coin->GetScene(), engine.Scenes().GetActiveScene());
  // The file gives the layer by name; "UI" resolves to index 5.
  EXPECT_EQ(coin->GetLayer(), 5);
  EXPECT_EQ(coin->GetTag(), "Player");
  const eng::Transform* t = coin->GetTransform();
  EXPECT_TRUE(eng::Vector3::Approx(t->GetLocalPosition(), {1, 2, 3}));
  EXPECT_TRUE(eng::Vector3::Approx(t->GetLocalScale(), {2, 2, 2}));
  // The file's rotation is in degrees: a turn of 90 about y takes forward from +Z to +X.
  EXPECT_TRUE(eng::Vector3::Approx(t->Forward(), eng::Vector3::Right()));

  auto* probe = coin->GetComponent<TplProbe>();
  eng::Transform* hidden = t->Find("Body/Hidden");
  ASSERT_NE(hidden, nullptr);
  // An assertion rather than an expectation, because the next lines index the vector.
  ASSERT_EQ(probe->watched.size(), 2u);
  EXPECT_EQ(probe->watched[0].Get(), coin);
  EXPECT_EQ(probe->watched[1].Get(), hidden->GetGameObject());
  EXPECT_FALSE(t->Find("Off")->GetGameObject()->GetComponent<TplProbe>()->IsEnabled());
}

TEST_F(TemplateTest, AnInactiveChildGetsItsHooksWhenActivated) {
  // The parsed template is a temporary that dies at the end of this statement, so Hidden's hooks
  // below run when the template is already gone. Instances must not depend on it for their delayed
  // hooks.
  eng::GameObject* coin = eng::Instantiate(*Parse(kCoin));
  HookLog().clear();
  eng::GameObject* hidden = coin->GetTransform()->Find("Body/Hidden")->GetGameObject();
  EXPECT_FALSE(hidden->IsActiveSelf());
  EXPECT_FALSE(hidden->GetComponent<TplProbe>()->WasCreated());
  hidden->SetActive(true);
  EXPECT_EQ(HookLog(), (Log{"created Hidden speed=0 target=none partner=none", "enabled Hidden"}));
}

TEST_F(TemplateTest, EachInstanceReferencesItsOwnObjects) {
  auto tpl = Parse(kCoin);
  eng::GameObject* first = eng::Instantiate(*tpl);
  eng::GameObject* second = eng::Instantiate(*tpl);
  auto* p1 = first->GetComponent<TplProbe>();
  auto* p2 = second->GetComponent<TplProbe>();
  // Both instances come from one template object, so a reference resolved once and kept in the
  // template would send the second probe to the first Body. The partner check below covers the
  // opposite direction, from a child up to its own root.
  EXPECT_EQ(p1->target.Get(), first->GetTransform()->Find("Body"));
  EXPECT_EQ(p2->target.Get(), second->GetTransform()->Find("Body"));
  EXPECT_EQ(second->GetTransform()->Find("Body")->GetGameObject()->GetComponent<TplProbe>()->partner.Get(), p2);
}

TEST_F(TemplateTest, UnderAnInactiveParentHooksWaitForTheParent) {
  eng::GameObject* holder = eng::CreateGameObject("Holder");
  holder->SetActive(false);
  // Coin's own active flag stays true; only the inactive parent holds its hooks back. They run
  // once the holder is activated, with the same field values as in a direct instantiation.
  eng::GameObject* coin = eng::Instantiate(*Parse(kCoin), holder->GetTransform());
  EXPECT_EQ(coin->GetTransform()->GetParent(), holder->GetTransform());
  EXPECT_TRUE(coin->IsActiveSelf());
  EXPECT_TRUE(HookLog().empty());
  holder->SetActive(true);
  EXPECT_EQ(HookLog().front(), "created Coin speed=25 target=Body partner=none");
}

TEST_F(TemplateTest, AnInactiveTemplateRootStaysInactiveWithoutHooks) {
  // The hooks are delayed, not dropped: activating the root later yields both entries, with speed
  // 1 logged as 10.
  eng::GameObject* coin = eng::Instantiate(*Parse(R"({"name": "Coin", "active": false,
      "components": [{"$type": "TplProbe", "speed": 1}]})"));
  EXPECT_FALSE(coin->IsActiveSelf());
  EXPECT_TRUE(HookLog().empty());
  coin->SetActive(true);
  EXPECT_EQ(HookLog(), (Log{"created Coin speed=10 target=none partner=none", "enabled Coin"}));
}

TEST_F(TemplateTest, ABadFieldLeavesNothingBehind) {
  // The bad value sits in the child, so a build that stopped halfway could leave Coin in the
  // scene. The object count and FindByName below would both show it.
  auto tpl = Parse(R"({"name": "Coin", "children": [{"name": "Body",
      "components": [{"$type": "TplProbe", "speed": "fast"}]}]})");
  const std::size_t before = engine.Scenes().GetActiveScene()->ObjectCount();
  try {
    eng::Instantiate(*tpl);
    // FAIL returns from the test, so the checks after the try block run only when the error was
    // thrown.
    FAIL() << "no error";
  } catch (const eng::ContentError& e) {
    // The message is made of the file, the field path from the template root with array indices,
    // and the problem, which quotes the offending value.
    EXPECT_STREQ(e.what(), R"(Coin.tpl.json: field "children[0].components[0].speed": expected a number, got "fast")");
  }
  EXPECT_EQ(engine.Scenes().GetActiveScene()->ObjectCount(), before);
  EXPECT_EQ(engine.FindByName("Coin"), nullptr);
  EXPECT_TRUE(HookLog().empty());
}

TEST_F(TemplateTest, BadShapesAndReferencesNameTheirField) {
  struct Case {
    const char* json;
    const char* field;
    const char* problem;
  };
  // Each row gives the JSON, the exact field path and the start of the problem text. A missing key
  // is reported at the path it should have had, such as "components[0].$type", and a repeated $id
  // at its second use. The reference rows separate a name that is not found, a value of the wrong
  // shape, and a target that exists but has the wrong type.
  const Case cases[] = {
      {R"({"components": []})", "name", "missing: every object entry needs a name"},
      {R"({"name": "C", "colour": 1})", "colour", "unknown key of an object entry"},
      {R"({"name": "C", "components": [{"speed": 1}]})", "components[0].$type", "missing: expected the name of a component"},
      {R"({"name": "C", "components": [{"$type": "Nope"}]})", "components[0].$type", R"(expected a registered component type, got unknown type "Nope")"},
      {R"({"name": "C", "components": [{"$type": "RaceSettings"}]})", "components[0].$type", R"(expected a component type, got "RaceSettings", which is an asset type)"},
      {R"({"name": "C", "components": [{"$type": "Transform"}]})", "components[0].$type", "every object has its Transform"},
      {R"({"name": "C", "components": [{"$type": "TplProbe", "$name": "x"}]})", "components[0].$name", "unknown key"},
      {R"({"name": "C", "components": [{"$type": "TplProbe", "sped": 1}]})", "components[0].sped", "unknown field of TplProbe (it has speed, target, partner, watched)"},
      {R"({"name": "C", "$id": "a", "children": [{"name": "D", "$id": "a"}]})", "children[0].$id", R"(the id "a" is used twice)"},
      {R"({"name": "C", "layer": "Sky"})", "layer", R"(expected a layer name of the project, got unknown layer "Sky")"},
      {R"({"name": "C", "position": {"x": "1"}})", "position.x", "expected a number"},
      {R"({"name": "C", "components": [{"$type": "TplProbe", "target": {"$ref": "Wheel"}}]})", "components[0].target",
       R"(no object or "$id" "Wheel" in this file)"},
      {R"({"name": "C", "components": [{"$type": "TplProbe", "target": "Wheel"}]})", "components[0].target",
       R"(expected null or {"$ref": "object path or $id"}, got "Wheel")"},
      {R"({"name": "C", "children": [{"name": "D"}], "components": [{"$type": "TplProbe", "partner": {"$ref": "D"}}]})",
       "components[0].partner", R"(expected a reference to a TplProbe, but the object "D" of {"$ref":"D"} has none)"},
      {R"({"name": "C", "components": [{"$type": "ResProbe", "$id": "r"}, {"$type": "TplProbe", "partner": {"$ref": "r"}}]})",
       "components[1].partner", R"(expected a reference to a TplProbe, but {"$ref":"r"} names a ResProbe)"},
      {R"({"name": "C", "components": [{"$type": "ResProbe", "$id": "r"}, {"$type": "TplProbe", "watched": [{"$ref": "r"}]}]})",
       "components[1].watched[0]", "expected a reference to a GameObject"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      // Parse is inside the try as well, so a row passes whether its error comes from reading the
      // shape or from the check.
      eng::CheckTemplate(*Parse(c.json));
      ADD_FAILURE() << "accepted";
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.File(), "Coin.tpl.json");
      EXPECT_EQ(e.Field(), c.field);
      // rfind with position 0 can match only at the start, so this is a prefix test: "expected a
      // number" also accepts a message that goes on to quote the value.
      EXPECT_EQ(e.Problem().rfind(c.problem, 0), 0u) << e.what();
    }
  }
  EXPECT_TRUE(HookLog().empty());
}

// --- Cloning live objects ------------------------------------------------------------------------------

class TemplateClone : public TemplateTest {
 protected:
  // The base setup has to come first, since it registers the types and empties the log. The scene
  // built here is Car with the children Wheel and Spare, and World standing outside that subtree.
  void SetUp() override {
    TemplateTest::SetUp();
    eng::Scene* scene = engine.Scenes().GetActiveScene();
    world = eng::CreateGameObject("World");
    car = eng::CreateGameObject("Car");
    car->SetLayer(5);
    car->SetTag("Player");
    car->GetTransform()->SetLocalPosition({0, 0, 4});
    wheel = scene->CreateGameObject("Wheel", car->GetTransform());
    wheel->GetTransform()->SetLocalPosition({1, 0, 0});
    spare = scene->CreateGameObject("Spare", car->GetTransform());
    spare->SetActive(false);
    carProbe = car->AddComponent<TplProbe>();
    carProbe->speed = 3;
    carProbe->target = wheel->GetTransform();
    // One reference leaves the car's subtree, one goes to a child and one to the car itself, so
    // cloning has to treat them differently within a single list.
    carProbe->watched = {world, wheel, car};
    wheelProbe = wheel->AddComponent<TplProbe>();
    wheelProbe->partner = carProbe;
    wheelProbe->SetEnabled(false);
    // Adding probes to active objects can log hooks with default fields; clearing here leaves only
    // the entries a test causes itself.
    HookLog().clear();
  }
  eng::GameObject* world = nullptr;
  eng::GameObject* car = nullptr;
  eng::GameObject* wheel = nullptr;
  eng::GameObject* spare = nullptr;
  TplProbe* carProbe = nullptr;
  TplProbe* wheelProbe = nullptr;
};

TEST_F(TemplateClone, ReferencesInsideTheSubtreeMoveToTheClonesAndOthersStay) {
  // No parent is passed, so the clone becomes a root object and keeps the local position of the
  // original.
  eng::GameObject* clone = eng::Instantiate(car);
  ASSERT_NE(clone, car);
  EXPECT_EQ(clone->GetName(), "Car");
  EXPECT_EQ(clone->GetLayer(), 5);
  EXPECT_EQ(clone->GetTag(), "Player");
  EXPECT_EQ(clone->GetTransform()->GetParent(), nullptr);
  EXPECT_TRUE(eng::Vector3::Approx(clone->GetTransform()->GetLocalPosition(), {0, 0, 4}));
  ASSERT_EQ(clone->GetTransform()->GetChildCount(), 2);
  eng::GameObject* cloneWheel = clone->GetTransform()->GetChild(0)->GetGameObject();
  eng::GameObject* cloneSpare = clone->GetTransform()->GetChild(1)->GetGameObject();
  EXPECT_EQ(cloneWheel->GetName(), "Wheel");
  // Car at (0, 0, 4) plus the wheel's local (1, 0, 0) gives (1, 0, 4), which holds only if the
  // cloned wheel hangs under the cloned car.
  EXPECT_TRUE(eng::Vector3::Approx(cloneWheel->GetTransform()->GetPosition(), {1, 0, 4}));
  EXPECT_FALSE(cloneSpare->IsActiveSelf());

  auto* cloneProbe = clone->GetComponent<TplProbe>();
  auto* cloneWheelProbe = cloneWheel->GetComponent<TplProbe>();
  ASSERT_NE(cloneProbe, carProbe);
  EXPECT_EQ(cloneProbe->speed, 3.0f);
  // The target is a Transform and the partner a component, so remapping has to cover them as well
  // as game objects.
  EXPECT_EQ(cloneProbe->target.Get(), cloneWheel->GetTransform());
  ASSERT_EQ(cloneProbe->watched.size(), 3u);
  EXPECT_EQ(cloneProbe->watched[0].Get(), world);  // outside the clone: kept
  EXPECT_EQ(cloneProbe->watched[1].Get(), cloneWheel);
  EXPECT_EQ(cloneProbe->watched[2].Get(), clone);
  EXPECT_EQ(cloneWheelProbe->partner.Get(), cloneProbe);
  EXPECT_FALSE(cloneWheelProbe->IsEnabled());
  // The original is untouched.
  EXPECT_EQ(carProbe->target.Get(), wheel->GetTransform());
  EXPECT_EQ(wheelProbe->partner.Get(), carProbe);

  // The clone's hooks already see the remapped fields, with speed 3 logged as 30. Wheel's probe
  // was cloned as disabled and gets only its created entry; Spare has no probe and logs nothing.
  EXPECT_EQ(HookLog(), (Log{"created Car speed=30 target=Wheel partner=none", "enabled Car",
                            "created Wheel speed=0 target=none partner=Car"}));
}

TEST_F(TemplateClone, ACloneOfAComponentIsFoundInTheClonedObject) {
  // Passing a component clones its whole object, here Wheel, and returns the matching component of
  // the copy. Only that object's subtree is cloned, so a reference to the car still leads to the
  // original.
  TplProbe* copy = eng::Instantiate(wheelProbe, world->GetTransform());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, wheelProbe);
  EXPECT_EQ(copy->GetGameObject()->GetName(), "Wheel");
  EXPECT_EQ(copy->GetTransform()->GetParent(), world->GetTransform());
  EXPECT_EQ(copy->partner.Get(), carProbe);  // the car was not cloned
}

TEST_F(TemplateClone, AnUnregisteredComponentStopsTheCloneBeforeAnythingIsMade) {
  // The unregistered component sits on the last child, which is also inactive, so the whole
  // subtree has to be examined before the first object is created. The error is a logic_error, not
  // a ContentError, because no content file is at fault.
  spare->AddComponent<Unregistered>();
  const std::size_t before = engine.Scenes().GetActiveScene()->ObjectCount();
  EXPECT_THROW(eng::Instantiate(car), std::logic_error);
  EXPECT_EQ(engine.Scenes().GetActiveScene()->ObjectCount(), before);
}

TEST_F(TemplateClone, ReferencesAreWrittenAsPathsOnlyWhenTheWriterKnowsThem) {
  // Without a context the writer has no names for live objects, so references that are set still
  // come out as null, and the list keeps its three places.
  EXPECT_EQ(eng::ToJsonText(*carProbe), R"({"speed":3.0,"target":null,"partner":null,"watched":[null,null,null]})");
  eng::WriteContext ctx;
  // The lambda knows only the wheel's Transform. The second watched entry is the wheel's
  // GameObject, a different Object, so it stays null.
  ctx.pathOf = [&](const eng::Object* o) -> std::string { return o == wheel->GetTransform() ? "Wheel" : ""; };
  EXPECT_EQ(eng::ToJsonText(*carProbe, ctx), R"({"speed":3.0,"target":{"$ref":"Wheel"},"partner":null,"watched":[null,null,null]})");
}

TEST_F(TemplateClone, ReferencesOutsideATemplateOrSceneAreErrors) {
  // This probe belongs to no game object, and the context has only a file name, so there is no
  // tree in which "Wheel" could be looked up.
  TplProbe loose;
  eng::ReadContext ctx("x.json");
  try {
    eng::FromJsonText(R"({"target": {"$ref": "Wheel"}})", loose, ctx);
    FAIL();
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.Field(), "target");
    EXPECT_NE(e.Problem().find("only inside a template or scene file"), std::string::npos);
  }
}

}  // namespace
