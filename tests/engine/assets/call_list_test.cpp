// Calls bound in content: what a list of calls runs, in which order, on which component, and what reading
// refuses.
#include "engine/assets/call_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/assets/operations.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace {

using Log = std::vector<std::string>;

// One log for the whole program, since the components have no link to the test that checks them.
// It outlives each test, so SetUp empties it, and a test that compares a second run has to clear
// it in between.
Log& CallLog() {
  static Log log;
  return log;
}

// The target of the calls under test. Its operations cover the kinds of argument a call can carry
// (none, integer, string, number, flag, component and object), and each one writes what it got to
// the log through Note, so a test can compare a whole run with a list of strings.
class Lobby : public eng::Component {
 public:
  ENG_COMPONENT(Lobby)
  std::string label;

  void Click_Play() { Note("Click_Play"); }
  void Click_SelectTab(int tab) { Note("Click_SelectTab " + std::to_string(tab)); }
  void SetLabel(const std::string& text) { Note("SetLabel " + text); }
  // std::to_string prints six decimals, so 0.5 is logged as "0.500000".
  void SetSpeed(float speed) { Note("SetSpeed " + std::to_string(speed)); }
  void SetOn(bool on) { Note(on ? "SetOn true" : "SetOn false"); }
  void Follow(eng::Transform* t) { Note("Follow " + (t ? t->GetGameObject()->GetName() : std::string("none"))); }
  void Watch(eng::Ref<eng::GameObject> g) { Note("Watch " + (g ? g->GetName() : std::string("none"))); }
  /// Takes the lobby's object, and whatever else is on it, away at once.
  void Leave() {
    // The note has to come first, as it reads the object's name and the label, and both go with
    // the object. Nothing of this component may be used after the next line.
    Note("Leave");
    eng::DestroyImmediate(GetGameObject());
  }

  static void DescribeFields(eng::Fields<Lobby>& f) { f("label", &Lobby::label); }
  // The strings given here are the names content uses after "Lobby::". Their order shows in the
  // error for an unknown operation, which lists what the type offers.
  static void DescribeOperations(eng::Operations<Lobby>& o) {
    o("Click_Play", &Lobby::Click_Play)("Click_SelectTab", &Lobby::Click_SelectTab)("SetLabel", &Lobby::SetLabel)(
        "SetSpeed", &Lobby::SetSpeed)("SetOn", &Lobby::SetOn)("Follow", &Lobby::Follow)("Watch", &Lobby::Watch)(
        "Leave", &Lobby::Leave);
  }

 protected:
  // Gives lines such as "B[first] SetLabel shop", with the label telling apart two lobbies on one
  // object. The name is read at the time of the call, so an object renamed after its calls were
  // read is logged under its new name.
  void Note(const std::string& what) {
    CallLog().push_back(GetGameObject()->GetName() + (label.empty() ? "" : "[" + label + "]") + " " + what);
  }
};

// Inherits Lobby's fields and operations and adds one of its own. Content can therefore write
// "SpecialLobby::Click_SelectTab", while "Lobby::Click_Special" is an error even if the target is
// a SpecialLobby.
class SpecialLobby : public Lobby {
 public:
  ENG_COMPONENT(SpecialLobby)
  void Click_Special() { Note("Click_Special"); }

  static void DescribeFields(eng::Fields<SpecialLobby>& f) { f.Inherit<Lobby>(); }
  static void DescribeOperations(eng::Operations<SpecialLobby>& o) {
    o.Inherit<Lobby>()("Click_Special", &SpecialLobby::Click_Special);
  }
};

// Carries the list under test as an ordinary field. It describes no operations itself, which one
// of the error cases relies on.
class CallHolder : public eng::Component {
 public:
  ENG_COMPONENT(CallHolder)
  eng::CallList calls;
  static void DescribeFields(eng::Fields<CallHolder>& f) { f("calls", &CallHolder::calls); }
};

// Declares the same operation name twice and is left out of RegisterTypes, because registering it
// throws.
class Twice : public eng::Component {
 public:
  ENG_COMPONENT(Twice)
  void Go() {}
  static void DescribeOperations(eng::Operations<Twice>& o) { o("Go", &Twice::Go)("Go", &Twice::Go); }
};

// SetUp calls this before each test, so registering a type that is already known has to be
// accepted.
void RegisterTypes() {
  ENG_REGISTER_COMPONENT(Lobby);
  ENG_REGISTER_COMPONENT(SpecialLobby);
  ENG_REGISTER_COMPONENT(CallHolder);
}

// A template whose root holds `calls`, with three lobbies below it to call: A (a Lobby), B (two Lobbies, the
// second with the "$id" "second"), C (a SpecialLobby), and Plain, with none.
std::string TemplateWith(const std::string& calls) {
  // The text is inserted as it is and must be a JSON value by itself. The holder is the root's
  // first component, so errors in the list are reported under "components[0].calls".
  return R"({"name": "Root", "components": [{"$type": "CallHolder", "calls": )" + calls + R"(}],
    "children": [
      {"name": "A", "components": [{"$type": "Lobby"}]},
      {"name": "B", "components": [{"$type": "Lobby", "label": "first"},
                                   {"$type": "Lobby", "$id": "second", "label": "second"}]},
      {"name": "C", "components": [{"$type": "SpecialLobby"}]},
      {"name": "Plain"}
    ]})";
}

// Problems in the calls do not surface here. They are found when the template is checked or
// instantiated, so a test can parse a bad one first and catch the error later.
std::unique_ptr<eng::Template> Parse(const std::string& calls) {
  return eng::Template::FromJson(eng::ParseJson(TemplateWith(calls), "Lobby.tpl.json"), "Lobby.tpl.json");
}

class CallListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTypes();
    CallLog().clear();
  }
  /// The holder of a new instance of the template with `calls`.
  CallHolder* Make(const std::string& calls) {
    // The template is kept in the fixture, so it stays alive after Make returns and until the next
    // Make replaces it.
    tpl = Parse(calls);
    return eng::Instantiate(*tpl)->GetComponent<CallHolder>();
  }

  // Declared before the template, so it is created first and destroyed last.
  eng::Engine engine;
  std::unique_ptr<eng::Template> tpl;
};

TEST_F(CallListTest, CallsRunInListOrderOnTheNamedComponentWithTheirArguments) {
  // A reference to an object picks its first component of the operation's type: "B" gives the
  // lobby labelled "first", and the other is reached by its "$id". C has only a SpecialLobby,
  // which also serves for an operation named through Lobby.
  CallHolder* holder = Make(R"([
    {"target": {"$ref": "A"}, "operation": "Lobby::Click_Play"},
    {"target": {"$ref": "A"}, "operation": "Lobby::Click_SelectTab", "argument": 2},
    {"target": {"$ref": "B"}, "operation": "Lobby::SetLabel", "argument": "shop"},
    {"target": {"$ref": "second"}, "operation": "Lobby::SetSpeed", "argument": 0.5},
    {"target": {"$ref": "A"}, "operation": "Lobby::SetOn", "argument": true},
    {"target": {"$ref": "A"}, "operation": "Lobby::Follow", "argument": {"$ref": "Plain"}},
    {"target": {"$ref": "A"}, "operation": "Lobby::Watch", "argument": null},
    {"target": {"$ref": "C"}, "operation": "Lobby::Click_Play"},
    {"target": {"$ref": "C"}, "operation": "SpecialLobby::Click_SelectTab", "argument": 1},
    {"target": {"$ref": "C"}, "operation": "SpecialLobby::Click_Special"}
  ])");
  EXPECT_TRUE(CallLog().empty());  // reading calls nothing
  // Invoke returns the number of calls it ran, which is less than the length of the list if
  // targets are gone.
  EXPECT_EQ(holder->calls.Invoke(), 10);
  EXPECT_EQ(CallLog(), (Log{"A Click_Play", "A Click_SelectTab 2", "B[first] SetLabel shop", "B[second] SetSpeed 0.500000",
                            "A SetOn true", "A Follow Plain", "A Watch none", "C Click_Play", "C Click_SelectTab 1",
                            "C Click_Special"}));
  CallLog().clear();
  holder->calls.Invoke();  // a list runs every time it is invoked
  EXPECT_EQ(CallLog().size(), 10u);
}

// The rule: a call is wiring to one component, so only a destroyed target is skipped.
TEST_F(CallListTest, ATargetIsCalledWhileDisabledOrInactiveAndSkippedOnceDestroyed) {
  struct Case {
    const char* what;
    std::function<void(eng::GameObject&)> act;
    Log log;
  };
  // Both calls go to objects below Root, so in the case of the inactive parent C is inactive as
  // well, and so is the holder's own object. The calls run all the same. Only the two cases that
  // destroy something lose a line, and then just the one of A.
  const std::vector<Case> cases{
      {"running", [](eng::GameObject&) {}, {"A Click_Play", "C Click_Play"}},
      {"component disabled", [](eng::GameObject& a) { a.GetComponent<Lobby>()->SetEnabled(false); },
       {"A Click_Play", "C Click_Play"}},
      {"object inactive", [](eng::GameObject& a) { a.SetActive(false); }, {"A Click_Play", "C Click_Play"}},
      {"parent inactive", [](eng::GameObject& a) { a.GetTransform()->GetParent()->GetGameObject()->SetActive(false); },
       {"A Click_Play", "C Click_Play"}},
      {"component destroyed", [](eng::GameObject& a) { eng::DestroyImmediate(a.GetComponent<Lobby>()); },
       {"C Click_Play"}},
      {"object destroyed", [](eng::GameObject& a) { eng::DestroyImmediate(&a); }, {"C Click_Play"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CallHolder* holder = Make(R"([{"target": {"$ref": "A"}, "operation": "Lobby::Click_Play"},
                                  {"target": {"$ref": "C"}, "operation": "Lobby::Click_Play"}])");
    eng::Ref<CallHolder> kept(holder);
    c.act(*holder->GetTransform()->Find("A")->GetGameObject());
    // Cleared after the change, so the comparison covers what Invoke logs and nothing else.
    CallLog().clear();
    kept->calls.Invoke();
    EXPECT_EQ(CallLog(), c.log);
    eng::DestroyImmediate(kept->GetGameObject());
  }
}

TEST_F(CallListTest, ACallMayDestroyTheHolderAndTheRestStillGetTheirTurn) {
  // The holder sits on A; A's Leave takes the holder with it in the middle of the run.
  tpl = Parse("[]");
  // The template's own holder has an empty list and plays no part; the list under test goes on the
  // holder added to A below.
  eng::GameObject* root = eng::Instantiate(*tpl);
  eng::GameObject* a = root->GetTransform()->Find("A")->GetGameObject();
  auto* holder = a->AddComponent<CallHolder>();
  eng::ReadContext ctx("Lobby.tpl.json");
  // Stands in for the name lookup that a template does while it is read. It finds objects by their
  // path below the root and gives no component, which leaves the choice to the operation's type.
  // The result of Find is used unchecked, so the calls may only name children that exist.
  struct Names : eng::ObjectResolver {
    eng::GameObject* root = nullptr;
    eng::RefTarget Resolve(std::string_view ref, const eng::ReadContext&) const override {
      return {root->GetTransform()->Find(ref)->GetGameObject(), nullptr};
    }
  } names;
  names.root = root;
  // The context keeps a plain pointer, so the resolver has to live until the list has been read.
  ctx.objects = &names;
  eng::detail::ReadValue(eng::ParseJson(R"([{"target": {"$ref": "B"}, "operation": "Lobby::Click_Play"},
                                            {"target": {"$ref": "A"}, "operation": "Lobby::Leave"},
                                            {"target": {"$ref": "A"}, "operation": "Lobby::Click_Play"},
                                            {"target": {"$ref": "C"}, "operation": "Lobby::Click_Play"}])",
                                         "calls"),
                         holder->calls, ctx);
  const eng::Ref<CallHolder> kept(holder);
  // Four calls are listed and three run: B, A's Leave and C. The second call to A finds its target
  // destroyed and is skipped. The list's owner is destroyed halfway through the run, and Invoke
  // still has to reach the last call.
  EXPECT_EQ(holder->calls.Invoke(), 3);
  // The reference turns false once the component is destroyed. The plain pointer must not be used
  // from here on.
  EXPECT_FALSE(kept);
  EXPECT_EQ(CallLog(), (Log{"B[first] Click_Play", "A Leave", "C Click_Play"}));
}

TEST_F(CallListTest, ContentErrorsNameTheFileTheFieldAndTheProblem) {
  struct Case {
    const char* what;
    // Placed second in the list, behind a call that is correct, so the index in the expected field
    // must be 1.
    const char* call;
    // Empty if the error concerns the call as a whole; the expected field then ends at the index,
    // without a dot.
    const char* field;
    // A part of the message is enough, so the cases leave out endings that are long or depend on
    // other types.
    const char* problem;
  };
  const std::vector<Case> cases{
      {"unknown type", R"({"target": {"$ref": "A"}, "operation": "Lobbby::Click_Play"})", "operation",
       "unknown type \"Lobbby\"; expected a registered component type"},
      {"not a component type", R"({"target": {"$ref": "A"}, "operation": "Material::Click_Play"})", "operation",
       "\"Material\" is an asset type; calls go to component types"},
      {"unknown operation", R"({"target": {"$ref": "A"}, "operation": "Lobby::Click_Ply"})", "operation",
       "Lobby has no operation \"Click_Ply\" (it offers Click_Play, Click_SelectTab (an integer), SetLabel (a string)"},
      {"operation of a type with none", R"({"target": {"$ref": "Root"}, "operation": "CallHolder::Run"})",
       "operation", "CallHolder has no operation \"Run\" (it offers none)"},
      {"derived operation through the base", R"({"target": {"$ref": "C"}, "operation": "Lobby::Click_Special"})",
       "operation", "Lobby has no operation \"Click_Special\""},
      {"no type in the name", R"({"target": {"$ref": "A"}, "operation": "Click_Play"})", "operation",
       "expected \"Type::Operation\", such as \"StartLobby::Click_Play\", got \"Click_Play\""},
      {"no operation in the name", R"({"target": {"$ref": "A"}, "operation": "Lobby::"})", "operation",
       "expected \"Type::Operation\""},
      {"operation missing", R"({"target": {"$ref": "A"}})", "operation", "missing: expected \"Type::Operation\""},
      {"target lacks the component", R"({"target": {"$ref": "Plain"}, "operation": "Lobby::Click_Play"})", "target",
       "expected a reference to a Lobby, but the object \"Plain\" of {\"$ref\":\"Plain\"} has none"},
      {"target of a base type only", R"({"target": {"$ref": "A"}, "operation": "SpecialLobby::Click_Play"})",
       "target", "expected a reference to a SpecialLobby, but the object \"A\""},
      {"target names another component", R"({"target": {"$ref": "holder"}, "operation": "Lobby::Click_Play"})",
       "target", "expected a reference to a Lobby, but {\"$ref\":\"holder\"} names a CallHolder"},
      {"target missing", R"({"operation": "Lobby::Click_Play"})", "target",
       "missing: expected a reference to the object whose Lobby runs the call"},
      {"target null", R"({"target": null, "operation": "Lobby::Click_Play"})", "target", "missing:"},
      {"target not in the file", R"({"target": {"$ref": "Nowhere"}, "operation": "Lobby::Click_Play"})", "target",
       "no object or \"$id\" \"Nowhere\" in this file"},
      {"argument to an operation without one", R"({"target": {"$ref": "A"}, "operation": "Lobby::Click_Play", "argument": 1})",
       "argument", "Lobby::Click_Play takes no argument"},
      {"argument missing", R"({"target": {"$ref": "A"}, "operation": "Lobby::Click_SelectTab"})", "argument",
       "missing: Lobby::Click_SelectTab takes an integer"},
      {"argument of the wrong kind", R"({"target": {"$ref": "A"}, "operation": "Lobby::Click_SelectTab", "argument": "two"})",
       "argument", "expected an integer, got \"two\""},
      {"fraction for an integer", R"({"target": {"$ref": "A"}, "operation": "Lobby::Click_SelectTab", "argument": 1.5})",
       "argument", "expected an integer, got 1.5"},
      {"number for a flag", R"({"target": {"$ref": "A"}, "operation": "Lobby::SetOn", "argument": 1})", "argument",
       "expected true or false, got 1"},
      {"reference to an object without the component", R"({"target": {"$ref": "A"}, "operation": "Lobby::Follow", "argument": {"$ref": "holder"}})",
       "argument", "expected a reference to a Transform, but {\"$ref\":\"holder\"} names a CallHolder"},
      {"unknown key", R"({"target": {"$ref": "A"}, "operation": "Lobby::Click_Play", "arg": 1})", "arg",
       "unknown key of a call (it takes target, operation and argument)"},
      {"not an object", R"("Lobby::Click_Play")", "", "expected a call {\"target\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The holder gets an id so that a reference can name it as a component.
    std::string text = TemplateWith(std::string("[{\"target\": {\"$ref\": \"A\"}, \"operation\": \"Lobby::Click_Play\"}, ") +
                                    c.call + "]");
    const std::string holder = "\"$type\": \"CallHolder\"";
    // The first match is replaced, and that is the root's holder, as its type is written before
    // the calls. With the "$id", a case can refer to a component of the wrong type.
    text.replace(text.find(holder), holder.size(), holder + ", \"$id\": \"holder\"");
    auto bad = eng::Template::FromJson(eng::ParseJson(text, "Lobby.tpl.json"), "Lobby.tpl.json");
    try {
      eng::CheckTemplate(*bad);  // what content-check runs on every template
      // Reached only if the check accepts a bad call; without it such a case would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.File(), "Lobby.tpl.json");
      // For the field "target" this gives "components[0].calls[1].target".
      EXPECT_EQ(e.Field(), std::string("components[0].calls[1]") + (*c.field ? "." : "") + c.field);
      EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.Problem();
    }
  }
  // The correct first call of each list was not run either: checking a template reads its calls
  // without making them.
  EXPECT_TRUE(CallLog().empty());
}

TEST_F(CallListTest, ACallListIsNoArrayOrOutsideAFileWithObjects) {
  try {
    // A single call without the brackets of a list. The error names the field itself, with no
    // index.
    eng::CheckTemplate(*Parse(R"({"target": {"$ref": "A"}, "operation": "Lobby::Click_Play"})"));
    ADD_FAILURE() << "no error";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.Field(), "components[0].calls");
  }
  // A settings asset has no objects to call.
  eng::CallList list;
  // No resolver is set on this context, so the reference in the call has nothing to look it up,
  // and reading has to throw.
  eng::ReadContext ctx("Settings/Game.json");
  EXPECT_THROW(
      eng::detail::ReadValue(eng::ParseJson(R"([{"target": {"$ref": "A"}, "operation": "Lobby::Click_Play"}])", "x"),
                             list, ctx),
      eng::ContentError);
}

TEST_F(CallListTest, AClonesCallsGoToTheClonesObjectsAndOthersStay) {
  // Root is cloned; its calls name an object inside it (A) and, once wired by hand, one outside it.
  CallHolder* holder = Make(R"([{"target": {"$ref": "A"}, "operation": "Lobby::Follow", "argument": {"$ref": "Plain"}},
                                {"target": {"$ref": "A"}, "operation": "Lobby::Click_SelectTab", "argument": 3}])");
  eng::GameObject* outside = eng::CreateGameObject("Outside");
  // Calls() is copied, extended and handed back through Assign. The added entry repeats the second
  // call, argument included, and only its target changes.
  std::vector<eng::BoundCall> calls = holder->calls.Calls();
  calls.push_back(calls[1]);
  calls.back().target = outside->AddComponent<Lobby>();
  holder->calls.Assign(std::move(calls));

  eng::GameObject* clone = eng::Instantiate(holder->GetGameObject());
  // The copies are renamed after cloning, so the log shows which object each call reached.
  clone->SetName("Copy");
  clone->GetTransform()->Find("Plain")->GetGameObject()->SetName("CopiedPlain");
  clone->GetTransform()->Find("A")->GetGameObject()->SetName("CopiedA");
  clone->GetComponent<CallHolder>()->calls.Invoke();
  // Both the target and the object passed as argument move to the copies inside the clone. The
  // lobby outside the cloned tree has no copy, so the clone calls the same one as the original.
  EXPECT_EQ(CallLog(), (Log{"CopiedA Follow CopiedPlain", "CopiedA Click_SelectTab 3", "Outside Click_SelectTab 3"}));
  CallLog().clear();
  holder->calls.Invoke();  // the original keeps its own
  EXPECT_EQ(CallLog(), (Log{"A Follow Plain", "A Click_SelectTab 3", "Outside Click_SelectTab 3"}));
}

TEST_F(CallListTest, WritesEachCallAsContentWritesIt) {
  CallHolder* holder = Make(R"([{"target": {"$ref": "A"}, "operation": "Lobby::Click_Play"},
                                {"target": {"$ref": "second"}, "operation": "Lobby::SetLabel", "argument": "x"}])");
  eng::WriteContext ctx;
  // The writer gets the text of a reference from this function, which gives the name of the
  // component's object. The second lobby on B is therefore written as "B" and not by its "$id".
  ctx.pathOf = [](const eng::Object* o) {
    auto* c = dynamic_cast<const eng::Component*>(o);
    return c ? c->GetGameObject()->GetName() : std::string();
  };
  // The dumps are compared as text, so the order of the keys counts too. A call without an
  // argument leaves the key out instead of writing null.
  EXPECT_EQ(eng::detail::WriteValue(holder->calls, ctx).dump(),
            R"([{"target":{"$ref":"A"},"operation":"Lobby::Click_Play"},)"
            R"({"target":{"$ref":"B"},"operation":"Lobby::SetLabel","argument":"x"}])");
}

TEST_F(CallListTest, ATypeThatDeclaresAnOperationTwiceIsRefused) {
  // The repeated name is refused on registration, before any content can refer to the type.
  EXPECT_THROW(ENG_REGISTER_COMPONENT(Twice), std::logic_error);
}

}  // namespace
