// The racer's figure in motion, on the shipped racer and its controller: the movement's and the character's
// events as animator parameters, the motions the controller plays, and the hand push landing at the push
// clip's moment.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "game/racers/animation/character_animator.h"
#include "game/racers/movement/character_movement.h"
#include "tests/game/racers/shipped_racer.h"

namespace {

using shipped_racer::ShippedRacerWorld;
using Zarvik::Game::Character;
using Zarvik::Game::CharacterAnimator;
using Zarvik::Game::CharacterMovement;

// The defaults are what the animator should show right after a reset. A case states only what it
// changes, and all other fields are still compared, so an unwanted side effect fails too.
struct Parameters {
  bool isRunning = false, pogo = false, push = false, bomb = false;
  std::set<std::string> triggers;
  float speed = 1;
};

Parameters Read(eng::Animator& a) {
  Parameters p;
  p.isRunning = a.GetBool("isRunning");
  p.pogo = a.GetBool("pogo");
  p.push = a.GetBool("push");
  p.bomb = a.GetBool("bomb");
  // Only these five triggers are looked at, and only those set are put in the set. A new trigger
  // has to be added here, or the cases would not notice it being raised.
  for (const char* t : {"jump", "fall", "grounded", "finishJumpHash", "finishRotate"})
    if (a.IsTriggerSet(t)) p.triggers.insert(t);
  p.speed = a.GetSpeed();
  return p;
}

TEST(CharacterAnimator, EventsOfTheMovementAndTheCharacterSetTheShippedControllersParameters) {
  ShippedRacerWorld world;
  Character* racer = world.Spawn({0, 0, 0});
  auto* anim = racer->GetComponent<CharacterAnimator>();
  ASSERT_NE(anim, nullptr);
  ASSERT_NE(anim->animator.Get(), nullptr);
  CharacterMovement* m = racer->GetCharacterMovement();
  const eng::Vector2 run = anim->animatorRunSpeed, pose = anim->animatorPoseSpeed;
  // If both ends of a speed range were equal, every input would give the same speed and the cases
  // below could not tell a right blend from a wrong one.
  ASSERT_NE(run.x, run.y);
  ASSERT_NE(pose.x, pose.y);
  // The vector is used as a range: x is the speed at input 0 and y the speed at input 1, so half
  // input gives the middle of the two.
  const auto lerp = [](eng::Vector2 v, float t) { return v.x + (v.y - v.x) * t; };

  struct Case {
    const char* what;
    std::function<void()> act;
    std::function<void(Parameters&)> expect;  // from the defaults after a reset
  };
  // Several cases run at half input first, only to move the speed away from 1. A jump, a fall, the
  // podium jump and the finish turn must then bring it back to 1, while the jetpack flight must
  // leave it alone.
  const std::vector<Case> cases{
      {"starting to run", [&] { m->onStartMove.Invoke(); }, [](Parameters& p) { p.isRunning = true; }},
      {"running at half input", [&] { m->SetSpeed01(0.5f); m->onMove.Invoke(); },
       [&](Parameters& p) { p.speed = lerp(run, 0.5f); }},
      {"an input above 1 runs no faster than the top speed", [&] { m->SetSpeed01(2.5f); m->onMove.Invoke(); },
       [&](Parameters& p) { p.speed = run.y; }},
      {"stopping with no input", [&] { m->onStartMove.Invoke(); m->SetSpeed01(0); m->onStopMove.Invoke(); },
       [&](Parameters& p) { p.speed = pose.x; }},
      {"stopping at half input", [&] { m->onStartMove.Invoke(); m->SetSpeed01(0.5f); m->onStopMove.Invoke(); },
       [&](Parameters& p) { p.speed = lerp(pose, 0.5f); }},
      {"a jump", [&] { m->SetSpeed01(0.5f); m->onMove.Invoke(); m->onJumped.Invoke(); },
       [](Parameters& p) { p.triggers = {"jump"}; }},
      {"a fall", [&] { m->SetSpeed01(0.5f); m->onMove.Invoke(); m->onFallen.Invoke(); },
       [](Parameters& p) { p.triggers = {"fall"}; }},
      {"a jetpack flight right after running keeps the running speed",
       [&] { m->SetSpeed01(0.5f); m->onMove.Invoke(); m->onJetpack.Invoke(); },
       [&](Parameters& p) { p.triggers = {"fall"}; p.speed = lerp(run, 0.5f); }},
      {"pogo on", [&] { m->onStartPogoJump.Invoke(); }, [](Parameters& p) { p.pogo = true; }},
      {"pogo on and off", [&] { m->onStartPogoJump.Invoke(); m->onStopPogoJump.Invoke(); }, [](Parameters&) {}},
      {"landing", [&] { m->onGrounded.Invoke(); }, [](Parameters& p) { p.triggers = {"grounded"}; }},
      {"the podium jump", [&] { m->SetSpeed01(0.5f); m->onMove.Invoke(); racer->onFinishedOnPedestalStartJump.Invoke(); },
       [](Parameters& p) { p.triggers = {"finishJumpHash"}; }},
      {"the finish turn", [&] { m->SetSpeed01(0.5f); m->onMove.Invoke(); racer->onFinishedRotateAround.Invoke(); },
       [](Parameters& p) { p.triggers = {"finishRotate"}; }},
      {"pushing", [&] { racer->onStartDetectNearCharactersForPush.Invoke(); }, [](Parameters& p) { p.push = true; }},
      {"pushing ends",
       [&] { racer->onStartDetectNearCharactersForPush.Invoke(); racer->onStopDetectNearCharactersForPush.Invoke(); },
       [](Parameters&) {}},
      {"throwing", [&] { racer->onStartThrowBombs.Invoke(); }, [](Parameters& p) { p.bomb = true; }},
      {"throwing ends", [&] { racer->onStartThrowBombs.Invoke(); racer->onStopThrowBombs.Invoke(); }, [](Parameters&) {}},
      {"a reset after everything rebinds to the defaults",
       [&] {
         // Flags, a trigger and a changed speed are all set before the reset, so the expected
         // defaults show that each kind of parameter is cleared and not just the last one touched.
         m->onStartMove.Invoke();
         m->SetSpeed01(0.5f);
         m->onMove.Invoke();
         m->onStartPogoJump.Invoke();
         m->onJumped.Invoke();
         racer->onStartDetectNearCharactersForPush.Invoke();
         racer->onStartThrowBombs.Invoke();
         m->onReset.Invoke();
       },
       [](Parameters&) {}},
      {"so does the ragdoll recovery",
       [&] {
         m->onStartMove.Invoke();
         m->SetSpeed01(0.5f);
         m->onMove.Invoke();
         m->onFallen.Invoke();
         m->onRagdollToMoveTransition.Invoke();
       },
       [](Parameters&) {}},
  };
  eng::Animator& a = *anim->animator.Get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // -1 lies outside the input's range of 0 to 1, so no case can pass on an input left over from
    // the one before. A case that depends on the input has to set it itself.
    m->SetSpeed01(-1);
    m->onReset.Invoke();
    c.act();
    Parameters want;
    c.expect(want);
    // No frame is stepped between the events and this read. A trigger is used up once the
    // controller takes its transition, so stepping first could hide one that was set.
    const Parameters got = Read(a);
    EXPECT_EQ(got.isRunning, want.isRunning);
    EXPECT_EQ(got.pogo, want.pogo);
    EXPECT_EQ(got.push, want.push);
    EXPECT_EQ(got.bomb, want.bomb);
    EXPECT_EQ(got.triggers, want.triggers);
    EXPECT_FLOAT_EQ(got.speed, want.speed);
  }
}

TEST(CharacterAnimator, VariantsAreDrawnAmongTheControllersAndNoneMeansTheFirst) {
  ShippedRacerWorld world;
  Character* racer = world.Spawn({0, 0, 0});
  auto* anim = racer->GetComponent<CharacterAnimator>();
  CharacterMovement* m = racer->GetCharacterMovement();
  eng::Animator& a = *anim->animator.Get();
  // Counts of 0 and 1 must both give variant 0 alone. Only a count of 2 gives a choice, so it is
  // the one that proves the number is really drawn.
  for (const int count : {0, 1, 2}) {
    SCOPED_TRACE(count);
    anim->runAnimationsCount = count;
    anim->poseAnimationsCount = count;
    std::set<int> runs, poses;
    // With two equally likely variants, the chance of 64 draws all being the same is 2 in 2^64, so
    // a run that misses one means a fault and not bad luck.
    for (int i = 0; i < 64; ++i) {
      m->onStartMove.Invoke();
      m->onStopMove.Invoke();
      runs.insert(a.GetInteger("runParameter"));
      poses.insert(a.GetInteger("poseParameter"));
    }
    const std::set<int> want = count == 2 ? std::set<int>{0, 1} : std::set<int>{0};
    EXPECT_EQ(runs, want);
    EXPECT_EQ(poses, want);
  }
}

TEST(CharacterAnimator, TheShippedControllerRunsStandsJumpsAndLands) {
  ShippedRacerWorld world;
  Character* racer = world.Spawn({0, 0, 0});
  eng::Animator& a = *ShippedRacerWorld::AnimatorOf(racer);
  const auto state = [&a] { return std::string(a.GetCurrentStateInfo().name); };
  // Only the start of the name is compared, so whichever idle or run variant was drawn, the check
  // holds.
  const auto startsWith = [](const std::string& s, const char* p) { return s.rfind(p, 0) == 0; };
  world.host.Step(8);
  EXPECT_TRUE(startsWith(state(), "Idle")) << state();

  // The length of the direction is the strength of the input, so 0.5 asks for half speed. The
  // direction alone does not start the run; SetIsMoving does.
  racer->SetDirectionInput({0, 0, 0.5f});
  racer->SetIsMoving(true);
  world.host.Step(16);
  EXPECT_TRUE(startsWith(state(), "Run")) << state();
  EXPECT_GT(a.GetSpeed(), 0.6f);
  EXPECT_LT(a.GetSpeed(), 1.3f) << "half the input, between the two running speeds";

  racer->SetIsMoving(false);
  world.host.Step(16);
  EXPECT_TRUE(startsWith(state(), "Idle")) << state();

  // Off a ledge is a fall: the floor ends at z = 30.
  racer->SetDirectionInput({0, 0, 1});
  racer->SetIsMoving(true);
  // Either state is accepted as the sign of leaving the floor. The limit is a number of frames: at
  // 64 a second it allows 30 seconds for the run to the edge before the test gives up.
  world.host.StepUntil([&] { return state() == "Fall" || state() == "Jump"; }, 64 * 30, "leaving the floor");
  // The position rules out a fall state entered too early: the racer must have come within 1 of
  // the edge before the figure left its run.
  EXPECT_GT(racer->GetTransform()->GetPosition().z, 29.0f);
}

TEST(CharacterAnimator, AHandPushLandsOnAPushableRacerAtThePushClipsMoment) {
  ShippedRacerWorld world;
  world.host.Logs().Clear();  // from here on the racers, their controller and clips warn of nothing
  Character* player = world.Spawn({0, 0, 0});
  Character* bot = world.Spawn({0, 0, 1.4f}, true);
  eng::Animator& a = *ShippedRacerWorld::AnimatorOf(player);
  // -1 stands for "not yet", as frame numbers and clip times are not negative. The wait below ends
  // as soon as the listener has replaced it.
  std::int64_t knocked = -1;
  float pushTimeThen = -1;
  // The clip time is read inside the event because it goes on advancing. Read after the wait, it
  // could belong to a later moment than the knock itself.
  bot->onRagdollEnter.Add([&] {
    knocked = eng::Time::frameCount();
    pushTimeThen = a.GetCurrentStateInfo().normalizedTime;
  });
  // Detection runs in Move; standing still near the bot starts the push animation.
  world.host.Step(2);
  ASSERT_TRUE(a.GetBool("push")) << "the bot ahead is detected";
  std::int64_t lastFrameBefore = -1;
  float timeBefore = -1;
  world.host.StepUntil(
      [&] {
        // The record is overwritten each time the condition is checked while the push plays, and
        // left alone once the bot is down. It ends up holding the last frame before the knock.
        if (knocked < 0 && a.GetCurrentStateInfo().IsName("Push")) {
          lastFrameBefore = eng::Time::frameCount();
          timeBefore = a.GetCurrentStateInfo().normalizedTime;
        }
        return knocked >= 0;
      },
      256, "the hand push");
  EXPECT_TRUE(bot->IsRagdoll());
  EXPECT_EQ(knocked, lastFrameBefore + 1) << "knocked over in the frame after the last one before the moment";
  // Together with the next check this brackets the moment: the clip had not reached its half in
  // the frame before, and had reached it when the bot fell.
  EXPECT_LT(timeBefore, 0.5f);
  EXPECT_GE(pushTimeThen, 0.5f) << "the push clip's event sits at half the clip";
  // One frame of 1/64 s divided by 0.5 is 0.03125 of the clip, so the time at the knock must lie
  // below about 0.5314. The small addition allows for float rounding.
  EXPECT_LT(pushTimeThen, 0.5f + 1.0f / 64 / 0.5f + 1e-4f) << "within a frame of it";
  for (const auto type : {eng::LogType::Warning, eng::LogType::Error})
    for (const auto& entry : world.host.Logs().OfType(type)) ADD_FAILURE() << entry.message;
}

}  // namespace
