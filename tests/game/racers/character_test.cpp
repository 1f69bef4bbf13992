// The racer's character on real physics: who may push and who is in reach, the hand push and its events,
// being knocked over and getting up, respawning, freezing and the level reset.
#include "game/racers/character.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/ragdoll/ragdoll_puppet.h"
#include "framework/testing/event_watcher.h"
#include "game/levels/i_level.h"
#include "game/levels/level_trellon_infos.h"
#include "game/racers/character/course_triggers.h"
#include "game/skins/power_up_skin_events.h"
#include "tests/game/flow/flow_world.h"
#include "tests/game/racers/racer_world.h"

namespace {

using racers_test::Racer;
using racers_test::RacerWorld;
using Zarvik::Game::Character;

/// The character's events, by name, in the order raised, optionally across several racers.
class CharacterLog {
 public:
  void Watch(Character& c, const std::string& who) {
    const auto add = [this, who](Zarvik::Game::CallbackList<>& list, const char* name) {
      list.Add([this, who, name] { events.push_back(who + " " + name); });
    };
    const auto addPoint = [this, who](Zarvik::Game::CallbackList<eng::Vector3>& list, const char* name) {
      list.Add([this, who, name](eng::Vector3) { events.push_back(who + " " + name); });
    };
    add(c.onReset, "reset");
    add(c.onRespawned, "respawned");
    add(c.onRagdollEnter, "ragdollEnter");
    add(c.onRagdollExit, "ragdollExit");
    add(c.onFrozen, "frozen");
    add(c.onUnfrozen, "unfrozen");
    add(c.onFallOut, "fallOut");
    add(c.onStartDetectNearCharactersForPush, "startDetect");
    add(c.onStopDetectNearCharactersForPush, "stopDetect");
    addPoint(c.onHitAnotherCharacter, "hitAnother");
    addPoint(c.onHitByCharacter, "hitBy");
  }
  std::vector<std::string> events;
};

// ---- who may push ----

struct PermissionCase {
  const char* what;
  const char* level;  // the mode's level class
  bool trellon;
  bool canBotsPushPlayer;
  bool pushable;
  bool allowed;
};

TEST(Character, PushPermissionByModeAndPushableFlag) {
  const std::vector<PermissionCase> cases{
      {"a bot outside the fuel race may not push", "LevelDefault", false, false, true, false},
      {"the player outside the fuel race may", "LevelDefault", false, false, false, true},
      {"a bot in the fuel race without bot pushes may not", "LevelTrellon", true, false, true, false},
      {"a bot in the fuel race with bot pushes may", "LevelTrellon", true, true, true, true},
      {"the player in the fuel race may", "LevelTrellon", true, false, false, true},
  };
  for (const PermissionCase& c : cases) {
    SCOPED_TRACE(c.what);
    flow_test::FlowWorld world;
    flow_test::LevelSpec spec(c.level);
    if (c.trellon) spec.Trellon(1);
    world.LobbyWith("Race", spec);
    world.Play();
    if (c.trellon) {
      auto* infos = world.generation->TryGetSpawnedLevel()->GetComponent<Zarvik::Game::LevelTrellonInfos>();
      ASSERT_NE(infos, nullptr);
      infos->canBotsPushPlayer = c.canBotsPushPlayer;
    }
    Character* racer = world.bots[0];
    racer->isPushableByCharacters = c.pushable;
    EXPECT_EQ(racer->IsInTrellon(), c.trellon);
    EXPECT_EQ(racer->CanPushCharacters(), c.allowed);
  }
}

// ---- who is in reach ----

struct CandidateCase {
  const char* what;
  float scale;
  int batPushes;
  std::vector<std::string> expected;
};

// The player faces +z. Ahead: a pushable bot at 1 m, one not pushable at 1.2 m, a pushable one lying as a
// ragdoll, a pushable one with two colliders at 1.4 m, and a pushable one at 2.9 m; behind: a pushable one.
TEST(Character, PushCandidatesAreThePushableRacersAheadOncePerCollider) {
  const std::vector<CandidateCase> cases{
      {"default reach", 1, 0, {"near", "double", "double"}},
      {"a giant reaches twice as far", 2, 0, {"near", "double", "double", "far"}},
      {"the bat's reach", 1, 3, {"near", "double", "double", "far"}},
  };
  for (const CandidateCase& c : cases) {
    SCOPED_TRACE(c.what);
    RacerWorld w;
    w.Tuning().defaultCharactersDetection = {1, 0.5f};
    w.Tuning().baseballBatCharactersDetection = {2, 0.5f};
    w.Floor(0, 0, 40);
    Racer player = w.MakeRacer("player", {0, 0, 0});
    const auto bot = [&](const char* name, eng::Vector3 at, bool pushable) {
      Racer b = w.MakeRacer(name, at);
      b.character->isPushableByCharacters = pushable;
      RacerWorld::Start(b);
      return b;
    };
    bot("near", {0, 0, 1.0f}, true);
    bot("stiff", {0.9f, 0, 1.2f}, false);
    Racer lying = bot("lying", {-0.9f, 0, 1.2f}, true);
    Racer twice = bot("double", {0, 0, 1.4f}, true);
    twice.object->AddComponent<eng::SphereCollider>()->SetRadius(0.3f);
    bot("far", {0, 0, 2.9f}, true);
    bot("behind", {0, 0, -1.0f}, true);
    lying.character->TryPushRagdoll({0, 0, 0}, 0);
    RacerWorld::Start(player);
    player.object->GetTransform()->SetLocalScale({c.scale, c.scale, c.scale});
    player.bat->SetPushesCount(c.batPushes);
    w.Step(1);
    std::vector<std::string> names;
    for (Character* other : player.character->GetNearCharacters()) names.push_back(other->GetGameObject()->GetName());
    EXPECT_EQ(names, c.expected);
  }
}

// Detection starts once in Move with someone in reach, stops when nobody is; the hand push then asks no
// permission again, knocks over each candidate and spends one bat push per event, also with nobody there.
TEST(Character, HandPushKnocksOverAndReportsInOrderAndSpendsABatPush) {
  RacerWorld w;
  w.Floor(0, 0, 40);
  Racer player = w.MakeRacer("player", {0, 0, 0});
  Racer bot = w.MakeRacer("bot", {0, 0, 1});
  bot.character->isPushableByCharacters = true;
  RacerWorld::Start(bot);
  RacerWorld::Start(player);
  CharacterLog log;
  log.Watch(*player.character, "player");
  log.Watch(*bot.character, "bot");
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(Zarvik::PowerUpSkin::PowerUpSkinEvents::PowerUpProgressChanged);
  player.character->TryPickUpBaseballBat(2);
  w.Step(2);
  EXPECT_EQ(log.events, std::vector<std::string>{"player startDetect"});
  log.events.clear();
  player.character->TryPushOtherCharactersAnimationCallback();
  EXPECT_EQ(log.events, (std::vector<std::string>{"bot ragdollEnter", "bot hitBy", "player hitAnother"}));
  EXPECT_TRUE(bot.character->IsRagdoll());
  EXPECT_EQ(bot.character->stateRagdoll.pushForce, w.Tuning().pushForceByBaseballBat) << "the bat's force";
  EXPECT_EQ(player.bat->pushesCount, 1);
  log.events.clear();
  w.Step(2);
  EXPECT_EQ(log.events, std::vector<std::string>{"player stopDetect"}) << "a lying racer is no candidate";
  player.character->TryPushOtherCharactersAnimationCallback();
  EXPECT_EQ(player.bat->pushesCount, 0) << "spent with nobody in reach";
  EXPECT_EQ(watch.Count(Zarvik::PowerUpSkin::PowerUpSkinEvents::PowerUpProgressChanged), 2u);
  // A pusher that may not push never starts detecting.
  Racer stiff = w.MakeRacer("stiff", {5, 0, 0});
  stiff.character->isPushableByCharacters = true;
  Racer target = w.MakeRacer("target", {5, 0, 1});
  target.character->isPushableByCharacters = true;
  RacerWorld::Start(target);
  RacerWorld::Start(stiff);
  log.Watch(*stiff.character, "stiff");
  log.events.clear();
  w.Step(3);
  EXPECT_TRUE(log.events.empty());
}

// Two racers on one spot push straight up; only a racer in Move is knocked over.
TEST(Character, PushDirectionAndWhoCanBeKnockedOver) {
  RacerWorld w;
  w.Floor(0, 0, 40);
  Racer a = w.MakeRacer("a", {0, 0, 0});
  Racer b = w.MakeRacer("b", {0, 0, 0});
  RacerWorld::Start(a);
  RacerWorld::Start(b);
  a.character->TryPushOtherCharacter(*b.character);
  const eng::Vector3 d = b.character->stateRagdoll.characterPushDirectionNormalized;
  EXPECT_NEAR(d.x, 0, 1e-6f);
  EXPECT_NEAR(d.y, 1, 1e-6f);
  EXPECT_NEAR(d.z, 0, 1e-6f);
  CharacterLog log;
  log.Watch(*b.character, "b");
  a.character->TryPushOtherCharacter(*b.character);
  EXPECT_TRUE(log.events.empty()) << "already lying: no second knock-over, no hit events";
  b.character->OnReset({0, 0, 0}, eng::Quaternion::Identity());
  EXPECT_FALSE(b.character->TryPushRagdoll({0, 0, 1}, 1)) << "immune in Start";
  b.character->EnterStopState();
  EXPECT_FALSE(b.character->TryPushRagdoll({0, 0, 1}, 1)) << "immune when stopped";
}

// ---- knocked over and back ----

// Knocked over the racer's body turns kinematic and its collider a trigger, the model and the figure leave
// it, the impulse reaches the bones 0.01 s later in physics steps, the root follows the pelvis; after the
// ragdoll time (scaled frame time) all is put back and the movement recovers, then the racer runs again.
TEST(Character, RagdollRoundTrip) {
  for (const float timeScale : {1.0f, 0.5f}) {
    SCOPED_TRACE(timeScale);
    RacerWorld w(1.0f / 256);
    w.Floor(0, 0, 40);
    Racer r = w.MakeRacer("racer", {0, 0, 0}, true);
    RacerWorld::Start(r);
    // What the ragdoll presets do with the figure: limp while lying, back on the model to get up.
    r.movement->onRagdoll.Add([&r] {
      r.model.puppet->SetPinWeight(0);
      r.model.puppet->SetMuscleWeight(0);
      r.model.puppet->SetMode(eng::RagdollMode::Active);
    });
    r.movement->onRagdollToMoveTransition.Add([&r] { r.model.puppet->SetMode(eng::RagdollMode::Kinematic); });
    const auto step = [&w](int frames) { w.host.Step(frames, 1.0f / 256); };
    step(8);
    ASSERT_TRUE(r.character->TryPushRagdoll({0, 0, 1}, 3));
    EXPECT_TRUE(r.body->IsKinematic());
    EXPECT_TRUE(r.capsule->IsTrigger());
    EXPECT_EQ(r.MovementState(), "CharacterMovementStateRagdoll");
    EXPECT_EQ(r.model.model->GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(r.model.puppet->GetTransform()->GetParent(), nullptr);
    eng::Rigidbody* pelvis = r.model.puppet->GetMuscleBody(0);
    step(2);
    EXPECT_LT(pelvis->GetVelocity().z, 0.5f) << "no impulse before 0.01 s";
    step(1);
    EXPECT_GT(pelvis->GetVelocity().z, 1.0f) << "the impulse at the first step past 0.01 s";
    step(61);
    // The root is placed before each step moves the pelvis on.
    EXPECT_NEAR(r.Position().z, r.model.ragdollTarget->GetPosition().z, 0.05f) << "the root follows the pelvis";
    EXPECT_GT(r.Position().z, 0.1f);
    // Up to just before the ragdoll time (a quarter second has gone), counted in scaled time from here on.
    eng::Time::setTimeScale(timeScale);
    const int lying = static_cast<int>((w.Tuning().ragdollTime - 0.25f) / timeScale * 256);
    step(lying - 2);
    EXPECT_TRUE(r.body->IsKinematic());
    step(2);
    EXPECT_FALSE(r.body->IsKinematic());
    EXPECT_FALSE(r.capsule->IsTrigger());
    EXPECT_EQ(r.model.puppet->GetTransform()->GetParent(), r.object->GetTransform());
    EXPECT_EQ(r.model.model->GetTransform()->GetParent(), r.object->GetTransform());
    EXPECT_EQ(r.model.model->GetTransform()->GetLocalPosition(), eng::Vector3{});
    EXPECT_EQ(r.MovementState(), "CharacterMovementStateRagdollToMoveTransition");
    EXPECT_TRUE(r.character->IsRagdoll());
    step(static_cast<int>(w.Tuning().ragdollTransitionToNormalStateTime / timeScale * 256) + 2);
    EXPECT_TRUE(r.character->IsMove());
    EXPECT_EQ(r.MovementState(), "CharacterMovementStateIdle") << "on the ground again";
    eng::Time::setTimeScale(1);
  }
}

// A respawn while lying puts the racer together at once, ends the wait, and reports the exit first.
TEST(Character, RespawnInRagdollExitsItBeforeTheRespawnIsReported) {
  RacerWorld w;
  w.Floor(0, 0, 40);
  Racer r = w.MakeRacer("racer", {0, 0, 0}, true);
  RacerWorld::Start(r);
  w.Step(2);
  r.character->TryPushRagdoll({0, 0, 1}, 1);
  w.Step(4);
  CharacterLog log;
  log.Watch(*r.character, "r");
  r.character->Respawn({3, 0, 3}, eng::Quaternion::Identity());
  EXPECT_EQ(log.events, (std::vector<std::string>{"r ragdollExit", "r respawned"}));
  EXPECT_TRUE(r.character->IsMove());
  EXPECT_EQ(r.MovementState(), "CharacterMovementStateIdle");
  EXPECT_EQ(r.character->GetRespawnsCount(), 1);
  EXPECT_FALSE(r.body->IsKinematic());
  EXPECT_FALSE(r.character->ContainsSequence(Character::RagdollSequenceId));
  EXPECT_EQ(r.model.puppet->GetTransform()->GetParent(), r.object->GetTransform());
  log.events.clear();
  w.Step(64);
  EXPECT_TRUE(log.events.empty()) << "the killed wait does not finish later";
}

// What a respawn does in each state: the jetpack of the fuel race is emptied, a power-up's keeps its fuel.
TEST(Character, RespawnByStateAndJetpackKind) {
  struct Case {
    const char* what;
    bool hideWhenEmpty;
    bool fall;  // the racer fell out before the respawn
    const char* jetpackAfter;
    float fuelAfter;
    bool moving;
  };
  const std::vector<Case> cases{
      {"fuel race, running", false, false, "CharacterJetpackStateNoFuel", 0, true},
      {"power-up, running", true, false, "CharacterJetpackStateDeactivated", 2, true},
      {"fuel race, fallen out: counted only", false, true, "CharacterJetpackStateNoFuel", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RacerWorld w;
    w.Floor(0, 0, 40);
    Racer r = w.MakeRacer("racer", {0, 0, 0});
    RacerWorld::Start(r);
    r.character->TryPickUpJetpack(c.hideWhenEmpty, 3, 2);
    if (c.fall) r.character->ChangeState(&r.character->stateFallOut);
    r.character->Respawn({1, 0, 1}, eng::Quaternion::Identity());
    EXPECT_EQ(Zarvik::Game::StateName(*r.jetpack->GetCurrentState()), c.jetpackAfter);
    EXPECT_EQ(r.jetpack->availableActivatedDuration, c.fuelAfter);
    EXPECT_EQ(r.character->IsMove(), c.moving);
    EXPECT_EQ(r.character->IsFallOut(), c.fall);
    EXPECT_EQ(r.character->GetRespawnsCount(), 1);
  }
}

// Frozen, the racer ignores the wish to run but keeps the direction; the reset unfreezes without a word.
TEST(Character, FreezeDropsTheMovingWishAndResetClearsItSilently) {
  RacerWorld w;
  w.Floor(0, 0, 40);
  Racer r = w.MakeRacer("racer", {0, 0, 0});
  RacerWorld::Start(r);
  CharacterLog log;
  log.Watch(*r.character, "r");
  r.character->SetIsMoving(true);
  r.character->Freeze();
  EXPECT_FALSE(r.movement->IsMoving());
  r.character->SetDirectionInput({1, 0, 0});
  r.character->SetIsMoving(true);
  EXPECT_FALSE(r.movement->IsMoving());
  EXPECT_EQ(r.movement->input.x, 1) << "the direction still arrives";
  r.character->Unfreeze();
  r.character->SetIsMoving(true);
  EXPECT_TRUE(r.movement->IsMoving());
  r.character->Freeze();
  r.character->OnReset({}, eng::Quaternion::Identity());
  r.character->OnReset({}, eng::Quaternion::Identity());
  EXPECT_FALSE(r.character->isFrozen);
  EXPECT_EQ(log.events, (std::vector<std::string>{"r frozen", "r unfrozen", "r frozen", "r reset", "r reset"}));
}

// Course marks: a running racer falls out through a fall-out volume and finishes through a finish one; one
// lying as a ragdoll does not finish but still falls out.
TEST(Character, CourseMarksOnTouchedVolumes) {
  struct Case {
    const char* what;
    bool knockedOver;
    bool finishMark;
    const char* after;
  };
  const std::vector<Case> cases{
      {"running into the fall-out volume", false, false, "CharacterStateFallOut"},
      {"running into the finish", false, true, "CharacterStateFinishRotateAround"},
      {"lying, through the finish", true, true, "CharacterStateRagdoll"},
      {"lying, through the fall-out volume", true, false, "CharacterStateFallOut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RacerWorld w;
    w.Tuning().ragdollTime = 5;  // still lying when the body reaches the volume
    w.Floor(0, 0, 40);
    if (c.finishMark) {
      w.Volume<Zarvik::Game::CharacterFinishTrigger>({0, 1, 3}, {4, 2, 1});
    } else {
      w.Volume<Zarvik::Game::CharacterFallOutTrigger>({0, 1, 3}, {4, 2, 1});
    }
    Racer r = w.MakeRacer("racer", {0, 0, 0}, c.knockedOver);
    RacerWorld::Start(r);
    r.character->SetDirectionInput({0, 0, 1});
    r.character->SetIsMoving(true);
    if (c.knockedOver) {
      w.Step(2);
      r.movement->onRagdoll.Add([&r] {
        r.model.puppet->SetPinWeight(0);
        r.model.puppet->SetMuscleWeight(0);
        r.model.puppet->SetMode(eng::RagdollMode::Active);
      });
      r.character->TryPushRagdoll({0, 0.3f, 1}, 8);
    }
    w.Step(60);
    EXPECT_EQ(r.CharacterState(), c.after);
  }
}

}  // namespace
