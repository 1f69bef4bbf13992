// Controllers and clips as content files: a broken one is refused naming its file and field; a good set
// drives a template's figure.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"
#include "tests/engine/animation/animation_fixture.h"

namespace {

using anim_test::Fixture;

// Indexes the whole folder of broken files in one go, with an error list to collect into, and then
// checks each table row against the error found under its file's name.
TEST(AnimationContent, EachBrokenFileIsRefusedNamingItsField) {
  eng::TestHost host;
  // Registered before the index below reads the clips. A clip event's operation is checked against
  // the registered component types, so without this a correct event name would be refused as well.
  anim_test::RegisterHands();
  struct Case {
    const char* file;
    const char* field;
    const char* problem;
  };
  // The field must match in full, while the problem only has to occur somewhere in the message.
  // "BadKeys" shows an order rule: a key at 0.25 after one at 0.5 is refused, and the field names
  // the second key, rotation[1].
  const std::vector<Case> cases{
      {"UnknownState", "baseLayer.states[0].transitions[0].to", "no state \"Flying\" in the layer"},
      {"UnknownParameter", "baseLayer.states[0].transitions[0].conditions[0].parameter",
       "no parameter \"isFlying\" is declared"},
      {"WrongKind", "baseLayer.states[0].transitions[0].conditions[0].mode",
       "the bool parameter \"isRunning\" is tested with \"true\" or \"false\", not \"greater\""},
      {"FractionalThreshold", "baseLayer.states[0].transitions[0].conditions[0].threshold", "expected"},
      {"UnknownDefault", "baseLayer.defaultState", "no state \"Nope\" in the layer"},
      {"NoCondition", "baseLayer.anyStateTransitions[0]", "needs a condition or an exit time"},
      {"MissingClip", "baseLayer.states[0].clip", "Animation/Nope"},
      {"TriggerDefault", "parameters[0].default", "a trigger takes no default"},
      {"ParametersLast", "parameters", "must come before \"baseLayer\""},
      {"BadKeys", "bones[0].rotation[1].time", "expected a time after the previous key's 0.5, got 0.25"},
      {"ZeroLength", "length", "a length of at least 0.001 seconds"},
      {"UnknownOperation", "events[0].operation", "no component type offers an operation \"OnNobodyListens\""},
      {"EventOutOfRange", "events[0].normalizedTime", "expected a normalised time in [0, 1], got 1.5"},
      {"BothValues", "bones[0].rotation[0].rotation", "either \"euler\" or \"rotation\""},
      {"DuplicateBone", "bones[1].path", "the bone \"Hips\" has curves earlier in the list"},
  };
  std::vector<eng::ContentError> errors;
  eng::Resources resources(Fixture("bad"), {.errors = &errors});
  // Points into the errors vector, so it is filled only after the index has stopped adding to it.
  // Were a file to report two errors, the later would replace the earlier here; the size check
  // after the loop catches that.
  std::map<std::string, const eng::ContentError*> byFile;
  for (const auto& e : errors) byFile[e.File()] = &e;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = "bad/resources/Animation/" + std::string(c.file) + ".json";
    // Has to stop the test on a miss: operator[] below would insert a null pointer for an absent
    // file and then dereference it.
    ASSERT_TRUE(byFile.count(file)) << "no error for " << file;
    const eng::ContentError& e = *byFile[file];
    EXPECT_EQ(e.Field(), c.field) << e.what();
    EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
  }
  // Every case has found its error by now and the file names are distinct, so equal sizes mean
  // exactly one error per case and none from another file.
  EXPECT_EQ(errors.size(), cases.size()) << "one error per broken file, none for Ok.json";
  EXPECT_NE(resources.Load<eng::AnimationClip>("Animation/Ok"), nullptr);
}

TEST(AnimationContent, ATemplatesAnimatorPlaysItsControllerAndCallsItsEvents) {
  eng::TestHost host;
  anim_test::RegisterHands();
  ENG_REGISTER_COMPONENT(anim_test::Hands);
  eng::Resources resources(Fixture("good"));
  const auto* controller = resources.Load<eng::AnimatorController>("Animation/Racer");
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->Parameters().size(), 3u);

  eng::GameObject* figure = eng::Instantiate(*resources.Load<eng::Template>("Figure"));
  auto* animator = figure->GetComponent<eng::Animator>();
  ASSERT_NE(animator, nullptr);
  // Compares addresses: the template's reference and a direct load must give the same shared
  // controller, not two copies.
  EXPECT_EQ(animator->GetController(), controller);
  eng::Transform* legL = figure->GetTransform()->Find("Hips/LegL");
  eng::Transform* armL = figure->GetTransform()->Find("Hips/Spine/Chest/ArmL");

  animator->SetBool("isRunning", true);
  host.Step(1 + 8 + 8);  // the update that starts the 1/8 s fade, the fade, then 1/8 s more
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Run"));
  // The normalised time counts on past a loop instead of wrapping, so a full loop reads 1.0. 16
  // frames of 1/64 s at speed 2 are 0.5 s of clip time.
  EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 1.0f)
      << "Run played 1/4 s at speed 2, fade included: one loop of its 0.5 s clip";
  EXPECT_LT(anim_test::AngleTo(legL, eng::Quaternion::Euler(30, 0, 0)), 0.01f) << "the run clip's key at 0 and 1";
  EXPECT_NEAR(figure->GetTransform()->Find("Hips")->GetLocalPosition().y, 1.0f, 1e-5f);

  animator->SetBool("isRunning", false);
  animator->SetBool("push", true);
  // One frame starts the fade from Run to Idle and eight finish it. "push" is already set, so the
  // next fade starts in that same ninth frame, which leaves Idle current and Push next.
  host.Step(1 + 8);  // back to Idle through its fade, and at once on into the fade to Push
  ASSERT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
  ASSERT_TRUE(animator->GetNextStateInfo().IsName("Push"));
  // Push has only just become the next state and no time has passed in it, so its event is not yet
  // due.
  EXPECT_EQ(figure->GetComponent<anim_test::Hands>()->Count("OnHandPush"), 0);
  host.Step(8 + 8);  // Push 1/4 s in, fade included: half its 0.5 s clip
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Push"));
  EXPECT_EQ(figure->GetComponent<anim_test::Hands>()->Count("OnHandPush"), 1);
  EXPECT_LT(anim_test::AngleTo(armL, eng::Quaternion::Euler(-80, 0, 0)), 0.01f);
  // Run had turned this leg earlier. A bone that the playing clip has no curve for must go back to
  // its rest pose, not keep the last one written.
  EXPECT_LT(anim_test::AngleTo(legL, eng::Quaternion::Identity()), 0.01f) << "Push leaves the legs at rest";
}

}  // namespace
