// The course volumes on real physics: checkpoints and respawn zones with their points, bends turning the
// track direction, the frozen look, the falling-floors shadow, fuel pick-ups and the jetpack's fuel
// indicators.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/content_error.h"
#include "engine/assets/json_io.h"
#include "engine/assets/operations.h"
#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/testing/event_watcher.h"
#include "framework/utils/extensions.h"
#include "game/flow/game_events.h"
#include "game/levels/mode_events.h"
#include "game/racers/character.h"
#include "game/racers/character/character_freeze_visual.h"
#include "game/racers/character/fallio_character_shadow.h"
#include "game/racers/character_jetpack_fuel.h"
#include "game/racers/course/spinning.h"
#include "game/racers/jetpack/character_jetpack_fuel_indicator.h"
#include "tests/game/racers/course_world.h"

namespace {

using racers_test::CourseWorld;
using racers_test::Racer;
using Zarvik::Game::CharacterCheckpointTrigger;
using Zarvik::Game::CharacterRespawnTrigger;
using Zarvik::Game::GameEvents;

// ---- checkpoints and respawns ----

struct RespawnCase {
  const char* what;
  std::vector<char> reached;  // checkpoints in the order reached: 'A' or 'B'
  bool resetBefore;           // a level reset between reaching and falling
  // Where the racer must stand after the respawn, which differs between the cases so that a wrong
  // choice of point shows.
  eng::Vector3 expected;
  // The index read just before the respawn: 0 with no checkpoint, otherwise the number of
  // different checkpoints reached, so a second touch of A leaves it at 2.
  int zoneIndex;
};

// Checkpoints and respawn are called directly instead of through physics, which makes the order of
// touches exact. In "A, B, then A again" the third touch adds nothing, so B stays the last one
// reached first and the racer returns to (0, 0, 20).
TEST(Respawn, AFallenRacerComesBackAtThePointOfTheLastCheckpointItReachedFirstElseAtTheZonesOwn) {
  const eng::Vector3 a{0, 0, 10}, b{0, 0, 20}, zone{0, 0, -1};
  const RespawnCase cases[] = {
      {"none reached", {}, false, zone, 0},
      {"A then B", {'A', 'B'}, false, b, 2},
      {"A, B, then A again", {'A', 'B', 'A'}, false, b, 2},
      {"only A", {'A'}, false, a, 1},
      {"a reset forgets them", {'A', 'B'}, true, zone, 0},
  };
  for (const RespawnCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, so the checkpoints reached and the respawn count begin at
    // nothing.
    CourseWorld world;
    auto* A = world.Holder<CharacterCheckpointTrigger>({0, 1, 10}, {10, 4, 1}, {a});
    auto* B = world.Holder<CharacterCheckpointTrigger>({0, 1, 20}, {10, 4, 1}, {b});
    auto* Z = world.Holder<CharacterRespawnTrigger>({0, -8, 10}, {40, 2, 40}, {zone});
    Racer r = world.MakeRacer("A", {0, 0, 0});
    CourseWorld::Start(r);
    auto* respawn = r.character->GetCharacterRespawn();
    int reachedEvents = 0;
    respawn->onReachedCheckpoint.Add([&reachedEvents] { ++reachedEvents; });
    for (char which : c.reached) respawn->TryAddCheckpointTrigger(which == 'A' ? *A : *B);
    // A checkpoint reached before raises no event: A, B, A is three touches but min(2, 3) = 2
    // events. The count is checked before the reset below, so the reset case also expects 2.
    EXPECT_EQ(reachedEvents, c.resetBefore ? 2 : std::min<int>(2, static_cast<int>(c.reached.size())));
    if (c.resetBefore) GameEvents::AfterGenerationReset.Call();
    EXPECT_EQ(respawn->GetRespawnZoneIndex(), c.zoneIndex);
    // The zone is passed in every case, yet its own point (0, 0, -1) is the answer only when the
    // racer has no checkpoint to return to.
    respawn->Respawn(*Z);
    EXPECT_LT(eng::Vector3::Distance(r.Position(), c.expected), 1e-5f);
    EXPECT_EQ(respawn->GetRespawnCount(), 1);
  }
}

TEST(Respawn, BeforeRespawnIsRaisedFirstWithTheCheckpointsReachedAndTheCountGrowsLast) {
  CourseWorld world;
  world.Floor(0, 0, 10);
  auto* A = world.Holder<CharacterCheckpointTrigger>({0, 1, 10}, {10, 4, 1}, {{0, 0, 10}});
  auto* Z = world.Holder<CharacterRespawnTrigger>({0, -8, 0}, {40, 2, 40}, {{0, 0, 0}});
  Racer r = world.MakeRacer("A", {0, 0, 0});
  CourseWorld::Start(r);
  world.players->character = r.character;
  auto* respawn = r.character->GetCharacterRespawn();
  respawn->TryAddCheckpointTrigger(*A);
  std::vector<std::string> order;
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GameEvents::CharacterBeforeRespawn);
  // The count is read inside the callback, at the moment of the news. Reading it after Respawn
  // returns could not tell whether it grew before or after the listeners ran.
  r.character->onRespawned.Add([&] { order.push_back("respawned, count " + std::to_string(respawn->GetRespawnCount())); });
  respawn->Respawn(*Z);
  const auto before = watch.Arguments(GameEvents::CharacterBeforeRespawn);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(std::get<0>(before[0]), r.character);
  EXPECT_EQ(std::get<1>(before[0]), 1) << "one checkpoint reached";
  // Listeners still see 0, the respawns finished earlier; the current one is added once they have
  // been told.
  EXPECT_EQ(order, std::vector<std::string>{"respawned, count 0"});
  EXPECT_EQ(respawn->GetRespawnCount(), 1);
}

TEST(Respawn, TouchingTheVolumesRunsThemAndAVolumeThatIsBothIsACheckpointOnly) {
  CourseWorld world;
  world.Floor(0, 0, 6);
  // The racer stands in a volume that is both kinds: it counts as its checkpoint, no respawn.
  auto* both = world.Holder<CharacterCheckpointTrigger>({0, 1, 0}, {4, 4, 4}, {{0, 0, 30}});
  auto* zoneToo = both->GetGameObject()->AddComponent<CharacterRespawnTrigger>();
  // The zone half gets the same points, so it is a complete zone. If it stays quiet, that is
  // because the checkpoint takes precedence and not because it had nowhere to send the racer.
  zoneToo->respawnPoints = both->respawnPoints;
  // This zone's top is at y = -7, well below the racer on the floor, so it plays no part until the
  // racer is dropped.
  world.Holder<CharacterRespawnTrigger>({0, -8, 0}, {40, 2, 40}, {{0, 0, 0}});
  Racer r = world.MakeRacer("A", {0, 0, 0});
  world.players->character = r.character;
  CourseWorld::Start(r);
  // Here the touch comes from the physics, so the world has to step before the checkpoint can
  // count.
  world.Step(2);
  auto* respawn = r.character->GetCharacterRespawn();
  EXPECT_EQ(respawn->GetRespawnZoneIndex(), 1);
  EXPECT_EQ(respawn->GetRespawnCount(), 0);
  // Off the floor it falls into the zone and comes back at the checkpoint's point.
  r.object->GetTransform()->SetPosition({0, -3, 12});
  // The fall begins from rest, whatever speed the racer had on the floor.
  r.body->SetVelocity({});
  // With 64 steps to the second the fall has three seconds to reach the zone before the wait gives
  // up.
  world.host.StepUntil([&] { return respawn->GetRespawnCount() == 1; }, 64 * 3, "the respawn");
  // The tolerance is wider than in the tests that call Respawn directly, because the racer is a
  // moving body here and there is no floor laid for it at z = 30.
  EXPECT_LT(eng::Vector3::Distance(r.Position(), {0, 0, 30}), 0.1f);
}

/// What a checkpoint's calls reach in the test course: a flag that counts its raises.
class FlagCounter : public eng::Component {
 public:
  ENG_COMPONENT(FlagCounter)
  int raised = 0;
  void Raise() { ++raised; }
  // The name given here is the one content uses: "FlagCounter::Raise" in the template below
  // resolves to this method.
  static void DescribeOperations(eng::Operations<FlagCounter>& o) { o("Raise", &FlagCounter::Raise); }
};

TEST(Respawn, APlayersFirstEntryRunsTheCheckpointsCallsFromContentOnceAndABotsNever) {
  CourseWorld world;
  // The type has to be registered before the template that names it is built.
  ENG_REGISTER_COMPONENT(FlagCounter);
  // P lies one below the checkpoint, whose centre is at y = 1, so the respawn point ends up on the
  // ground at (0, 0, 10). The call refers to Flag by name, which makes the test cover the wiring
  // from content as well as the raise.
  const char* json = R"({"name": "Course", "children": [
      {"name": "Flag", "components": [{"$type": "FlagCounter"}]},
      {"name": "Checkpoint", "position": [0, 1, 10], "components": [
          {"$type": "BoxCollider", "isTrigger": true, "size": [10, 4, 1]},
          {"$type": "CharacterCheckpointTrigger", "respawnPoints": [{"$ref": "Checkpoint/P"}],
           "onPlayerChecked": [{"target": {"$ref": "Flag"}, "operation": "FlagCounter::Raise"}]}],
       "children": [{"name": "P", "position": [0, -1, 0]}]}]})";
  auto tpl = eng::Template::FromJson(eng::ParseJson(json, "Course"), "Course.tpl.json");
  eng::GameObject* course = eng::Instantiate(*tpl);
  auto* flag = course->GetComponentInChildren<FlagCounter>();
  auto* checkpoint = course->GetComponentInChildren<CharacterCheckpointTrigger>();
  ASSERT_NE(checkpoint, nullptr);
  // Without this check a call lost in loading would let the bot's expectation of 0 raises pass for
  // the wrong reason.
  ASSERT_EQ(checkpoint->onPlayerChecked.Size(), 1u);
  Racer player = world.MakeRacer("Player", {0, 0, 0});
  Racer bot = world.MakeRacer("Bot", {3, 0, 0});
  world.players->character = player.character;
  // The bot goes first on purpose: its touch must neither run the calls nor use up the player's
  // first entry.
  bot.character->GetCharacterRespawn()->TryAddCheckpointTrigger(*checkpoint);
  EXPECT_EQ(flag->raised, 0);
  // The player enters twice and the flag is raised once, since only the first entry runs the
  // calls.
  for (int i = 0; i < 2; ++i) player.character->GetCharacterRespawn()->TryAddCheckpointTrigger(*checkpoint);
  EXPECT_EQ(flag->raised, 1);
}

TEST(Respawn, AHolderWithoutPointsLogsItsNameAndFallsBackToTheZonesPointsThenToTheStartPose) {
  CourseWorld world;
  auto* bare = world.Holder<CharacterCheckpointTrigger>({0, 1, 10}, {10, 4, 1}, {});
  // The name is set so that the error in the log can be found by it.
  bare->GetGameObject()->SetName("BareCheckpoint");
  auto* zone = world.Holder<CharacterRespawnTrigger>({0, -8, 0}, {40, 2, 40}, {{1, 0, -1}});
  auto* bareZone = world.Holder<CharacterRespawnTrigger>({50, -8, 0}, {10, 2, 10}, {});
  bareZone->GetGameObject()->SetName("BareZone");
  Racer r = world.MakeRacer("A", {2, 0, 3});
  CourseWorld::Start(r);
  auto* respawn = r.character->GetCharacterRespawn();
  respawn->TryAddCheckpointTrigger(*bare);
  // The reached checkpoint has no point to give, so the error is logged and the zone's own point
  // (1, 0, -1) is used.
  respawn->Respawn(*zone);
  EXPECT_LT(eng::Vector3::Distance(r.Position(), {1, 0, -1}), 1e-5f);
  EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "BareCheckpoint"), 1);
  // The reset forgets the bare checkpoint. The next respawn then depends on the bare zone alone,
  // which leaves only the start pose (2, 0, 3).
  GameEvents::AfterGenerationReset.Call();
  respawn->Respawn(*bareZone);
  EXPECT_LT(eng::Vector3::Distance(r.Position(), {2, 0, 3}), 1e-5f);
  EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "BareZone"), 1);
}

TEST(RandomPoints, OnePointAlwaysTwoAlternateAndThreeNeverRepeatWithinACycleNorAcrossItsSeam) {
  CourseWorld world;
  auto* one = world.Holder<CharacterRespawnTrigger>({0, 0, 0}, {1, 1, 1}, {{1, 0, 0}});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(one->GetNextSpawnPoint(), one->respawnPoints[0].Get());
  auto* two = world.Holder<CharacterRespawnTrigger>({0, 0, 0}, {1, 1, 1}, {{1, 0, 0}, {2, 0, 0}});
  // The first draw is made outside the loop to have something to compare with. With two points,
  // never repeating the last one is the same as strict alternation.
  eng::Transform* last = two->GetNextSpawnPoint();
  for (int i = 0; i < 6; ++i) {
    eng::Transform* next = two->GetNextSpawnPoint();
    EXPECT_NE(next, last);
    last = next;
  }
  auto* three = world.Holder<CharacterRespawnTrigger>({0, 0, 0}, {1, 1, 1}, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  // Kept outside the cycles, so the first draw of a cycle is also compared with the last draw of
  // the one before. It starts as null, which no point equals.
  eng::Transform* previous = nullptr;
  for (int cycle = 0; cycle < 5; ++cycle) {
    std::set<eng::Transform*> seen;
    for (int i = 0; i < 3; ++i) {
      eng::Transform* p = three->GetNextSpawnPoint();
      EXPECT_NE(p, previous);
      seen.insert(p);
      previous = p;
    }
    // Three draws giving three different points means that each was used exactly once in the
    // cycle.
    EXPECT_EQ(seen.size(), 3u);
  }
}

// ---- bends ----

struct BlendCase {
  const char* what;
  // The distances to the entry and to the exit, and the blend they give: t = dStart / (dStart +
  // dEnd). A quarter in is 2 / (2 + 6) = 0.25. With both at 0 the division has no value, so the
  // middle is expected.
  float dStart, dEnd, t;
};

TEST(Turns, TheBlendIsTheShareOfTheWayFromTheEntryAndHalfWhenBothEndsCoincideWithTheRacer) {
  const BlendCase cases[] = {
      {"at the entry", 0, 10, 0}, {"at the exit", 10, 0, 1}, {"halfway", 5, 5, 0.5f}, {"a quarter in", 2, 6, 0.25f},
      {"both ends on the racer", 0, 0, 0.5f},
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(Zarvik::Game::CharacterTurnController::TurnBlend(c.dStart, c.dEnd), c.t);
  }
}

TEST(Turns, InsideABendTheDirectionBlendsUnnormalisedOnLeavingItSnapsToTheNearerEndAndRespawnsAndResetsReset) {
  CourseWorld world;
  // The box covers 0 to 10 in x and z, with the entry and the exit at opposite corners. The racer
  // starts outside it at z = -10.
  eng::BoxCollider* box = world.Volume<Zarvik::Game::Turn>({5, 1, 5}, {10, 4, 10});
  auto* turn = box->GetComponent<Zarvik::Game::Turn>();
  // Enters going +z at (0, 0, 0), leaves going +x at (10, 0, 10).
  eng::GameObject* in = world.Child(box->GetGameObject(), "In", {});
  in->GetTransform()->SetPosition({0, 0, 0});
  eng::GameObject* out = world.Child(box->GetGameObject(), "Out", {});
  out->GetTransform()->SetPosition({10, 0, 10});
  // A quarter turn about y swings forward from +z to +x.
  out->GetTransform()->SetRotation(eng::Quaternion::Euler(0, 90, 0));
  turn->startDirection = in->GetTransform();
  turn->endDirection = out->GetTransform();
  Racer r = world.MakeRacer("A", {0, 0, -10});
  r.object->AddComponent<Zarvik::Game::CharacterTurnController>();
  // A kinematic body stays where the test puts it, so no floor is needed and each distance is
  // exact.
  r.body->SetKinematic(true);
  CourseWorld::Start(r);
  world.Step();
  auto* controller = r.character->GetCharacterTurnController();
  ASSERT_NE(controller, nullptr);
  // Halfway between the ends (the middle of the bend, equally far from both).
  r.object->GetTransform()->SetPosition({5, 0, 5});
  world.Step(2);
  ASSERT_TRUE(controller->IsInTurnTrigger());
  // Half of (0, 0, 1) plus half of (1, 0, 0) is (0.5, 0, 0.5), whose length is about 0.707. A
  // normalised direction would have length 1 and fail the check on the magnitude.
  const eng::Vector3 half = controller->GetTurnForwardDirection();
  EXPECT_NEAR(half.x, 0.5f, 1e-5f);
  EXPECT_NEAR(half.z, 0.5f, 1e-5f);
  EXPECT_LT(half.Magnitude(), 0.71f);
  // Out of the volume at equal distances: the exit's forward wins, on the step after leaving.
  r.object->GetTransform()->SetPosition({-5, 0, 15});
  world.Step(3);
  EXPECT_FALSE(controller->IsInTurnTrigger());
  EXPECT_NEAR(controller->GetTurnForwardDirection().x, 1, 1e-5f);
  // Back in, then out near the entry: the entry's forward.
  r.object->GetTransform()->SetPosition({2, 0, 2});
  world.Step(2);
  // The entry is 4 away and the exit about 17, so the entry wins clearly.
  r.object->GetTransform()->SetPosition({0, 0, -4});
  world.Step(3);
  EXPECT_NEAR(controller->GetTurnForwardDirection().z, 1, 1e-5f);
  // A respawn takes the racer's facing; a level build takes world forward.
  r.character->Respawn({0, 0, -10}, eng::Quaternion::Euler(0, -90, 0));
  EXPECT_NEAR(controller->GetTurnForwardDirection().x, -1, 1e-5f);
  GameEvents::AfterGenerationPreReset.Call();
  EXPECT_NEAR(controller->GetTurnForwardDirection().z, 1, 1e-5f);
}

// ---- the frozen look and the shadow ----

TEST(FreezeLook, TheFrozenMaterialIsSwappedInAndOutAndASkinChangedWhileFrozenIsKept) {
  CourseWorld world;
  Racer r = world.MakeRacer("A", {0, 0, 0});
  eng::GameObject* skin = world.Child(r.object, "Skin", {});
  auto* renderer = skin->AddComponent<eng::MeshRenderer>();
  // The test owns the materials through these pointers and hands out plain ones, so they have to
  // live as long as the renderer and the look use them.
  auto normal = std::make_shared<eng::Material>();
  auto frozen = std::make_shared<eng::Material>();
  auto other = std::make_shared<eng::Material>();
  renderer->SetSharedMaterial(normal.get());
  // The skin sleeps while the look is added, so its renderer and frozen material are in place when
  // it becomes active.
  skin->SetActive(false);
  auto* look = skin->AddComponent<Zarvik::Game::CharacterFreezeVisual>();
  look->skinRenderer = renderer;
  look->frozenMaterial = frozen.get();
  skin->SetActive(true);
  CourseWorld::Start(r);
  r.character->Freeze();
  EXPECT_EQ(renderer->GetSharedMaterial(), frozen.get());
  r.character->Unfreeze();
  EXPECT_EQ(renderer->GetSharedMaterial(), normal.get());
  r.character->Freeze();
  // The skin changes under the frozen look. Unfreezing must then leave the new material alone and
  // not bring back the one remembered at the freeze.
  renderer->SetSharedMaterial(other.get());
  r.character->Unfreeze();
  EXPECT_EQ(renderer->GetSharedMaterial(), other.get());
  r.character->Freeze();
  CourseWorld::Start(r);  // a reset thaws the look without an unfreeze
  EXPECT_EQ(renderer->GetSharedMaterial(), other.get());
}

TEST(FallingFloorsShadow, HiddenOutsideTheModeItFollowsTheGroundUnderTheRacerAndDropsAwayOverAGap) {
  CourseWorld world;
  // The floor's top is at y = 2, away from zero, so a shadow left at the world's origin height
  // would be noticed.
  world.Floor(0, 0, 4, 2);
  Racer r = world.MakeRacer("A", {0, 2, 0});
  eng::GameObject* shadow = world.Child(r.object, "Shadow", {0, 0.02f, 0});
  shadow->AddComponent<Zarvik::Game::FallioCharacterShadow>();
  CourseWorld::Start(r);
  world.Step(2);
  EXPECT_FALSE(shadow->IsActiveSelf());
  Zarvik::GameFallio::GameFallioEvents::EnterGameFallioState.Call();
  EXPECT_TRUE(shadow->IsActiveSelf());
  // Gravity would move the racer between placing it and reading the shadow; a kinematic body stays
  // put.
  r.body->SetKinematic(true);
  r.object->GetTransform()->SetPosition({0, 5, 0});
  world.Step();
  // The racer is 3 above the floor. A shadow that merely hung on its parent would be at about 5,
  // so 2 shows that it looks for the ground.
  EXPECT_NEAR(shadow->GetTransform()->GetPosition().y, 2, 1e-3f);
  r.object->GetTransform()->SetPosition({20, 5, 0});
  world.Step();
  // At x = 20 there is no ground below, and the shadow is sent far out of sight while its object
  // remains active.
  EXPECT_FLOAT_EQ(shadow->GetTransform()->GetPosition().y, -100000);
  Zarvik::GameFallio::GameFallioEvents::ExitGameFallioState.Call();
  EXPECT_FALSE(shadow->IsActiveSelf());
}

// ---- fuel pick-ups ----

struct Pickup {
  eng::GameObject* object = nullptr;
  Zarvik::Game::CharacterJetpackFuel* fuel = nullptr;
};

// Builds the pick-up asleep and wakes it last, so the body, the trigger and the fuel amount are
// all set before it can be touched. The kinematic body keeps it hanging at the given place.
Pickup MakePickup(CourseWorld& world, eng::Vector3 at) {
  Pickup p;
  p.object = world.host.GetEngine().CreateGameObject("Fuel");
  p.object->SetActive(false);
  p.object->GetTransform()->SetPosition(at);
  p.object->AddComponent<eng::Rigidbody>()->SetKinematic(true);
  auto* sphere = p.object->AddComponent<eng::SphereCollider>();
  sphere->SetRadius(0.6f);
  sphere->SetTrigger(true);
  p.fuel = p.object->AddComponent<Zarvik::Game::CharacterJetpackFuel>();
  p.fuel->fuelDuration = 2;
  p.object->SetActive(true);
  return p;
}

TEST(FuelPickups, OfTwoRacersTouchingInOneStepTheFirstGetsTheFuelBeforeTheNewsAndTheOtherNothing) {
  CourseWorld world;
  world.Floor(0, 0, 20);
  // The racers stand 0.5 to either side and the sphere's radius is 0.6, so both are already inside
  // it when the first step runs.
  Pickup pickup = MakePickup(world, {0, 0.6f, 0});
  Racer a = world.MakeRacer("A", {-0.5f, 0, 0});
  Racer b = world.MakeRacer("B", {0.5f, 0, 0});
  for (Racer* r : {&a, &b}) {
    CourseWorld::Start(*r);
    // Both get a jetpack with an empty tank of 10 s, so the whole 2 s of the pick-up fits and any
    // fuel found later came from it.
    r->character->TryPickUpJetpack(false, 10, 0);
  }
  std::vector<float> fuelAtNews;
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GameEvents::CharacterPickUpJetpackFuel);
  struct Listener {
    std::vector<float>* out;
    void On(Zarvik::Game::Character* c, Zarvik::Game::CharacterJetpackFuel*) {
      // Reads the tank while the event is being raised. A value of 2 shows that the fuel was in
      // before the listeners heard of it.
      out->push_back(c->GetJetpack()->GetAvailableFuelDuration());
    }
  } listener{&fuelAtNews};
  Kestrin::SubscriptionSet listening;
  listening.Add(GameEvents::CharacterPickUpJetpackFuel, Kestrin::Bind<&Listener::On>(&listener));
  world.Step(2);
  ASSERT_EQ(watch.Raises().size(), 1u);
  ASSERT_NE(pickup.fuel->GetCharacter(), nullptr);
  EXPECT_EQ(fuelAtNews, std::vector<float>{2});
  const float fuelA = a.jetpack->GetAvailableFuelDuration();
  const float fuelB = b.jetpack->GetAvailableFuelDuration();
  // Which racer comes first is left open. The sum shows that the fuel was given once, and the next
  // check that it was not shared.
  EXPECT_FLOAT_EQ(fuelA + fuelB, 2);
  EXPECT_TRUE(fuelA == 0 || fuelB == 0);
}

TEST(FuelPickups, ThePickupFollowsARunningRacerIntoItsJetpackIn0Point435SecondsAndIsPutAway) {
  CourseWorld world;
  world.Floor(0, 10, 40);
  Pickup pickup = MakePickup(world, {0, 0.6f, 2});
  Racer r = world.MakeRacer("A", {0, 0, 0});
  eng::GameObject* point = world.Child(r.object, "JetpackPoint", {0, 1.2f, -0.3f});
  // The point hangs on the racer's back and moves with it, so the pick-up has a moving target.
  r.character->jetpackPoint = point->GetTransform();
  CourseWorld::Start(r);
  r.character->SetDirectionInput({0, 0, 1});
  r.character->SetIsMoving(true);
  world.host.StepUntil([&] { return pickup.fuel->GetCharacter() != nullptr; }, 64 * 2, "the touch");
  // 0.435 s is 27.84 frames, counted from the frame of the touch (its animation moves after that frame's
  // physics): 27 frames in all still on the way, the 28th puts it away.
  world.Step(26);
  ASSERT_TRUE(pickup.object->IsActiveSelf());
  // The racer keeps running during the flight, so being within 0.05 of the point means the pick-up
  // follows it and does not head for where it was at the touch.
  EXPECT_LT(eng::Vector3::Distance(pickup.object->GetTransform()->GetPosition(), point->GetTransform()->GetPosition()), 0.05f);
  EXPECT_GT(r.Position().z, 2) << "the racer ran on meanwhile";
  world.Step(1);
  EXPECT_FALSE(pickup.object->IsActiveSelf());
}

/// A spinner as the tools' Rotator offers it.
class Spin : public Kestrin::Core::Base, public Zarvik::Game::ISpinning {
 public:
  ENG_COMPONENT(Spin)
  eng::Vector3 v{};
  // Hands back whatever was last set, which lets the test see the pick-up stop the spin and
  // restore it.
  eng::Vector3 GetAngularVelocity() const override { return v; }
  void SetAngularVelocity(eng::Vector3 d) override { v = d; }
};

TEST(FuelPickups, ARetrievedPickupHasNoOwnerItsSpinBackAndTheSettingsFuel) {
  CourseWorld world;
  // The tank amount is set before the pick-up is retrieved, since that is when it is expected to
  // be taken over.
  world.settings->gameTrellonSettings.jetpackDurationPerFuel = 1.5f;
  // The spin is remembered when the pick-up is made, so build one with its spinner in place.
  eng::GameObject* g = world.host.GetEngine().CreateGameObject("Fuel2");
  g->SetActive(false);
  auto* spin = g->AddComponent<Spin>();
  spin->v = {0, 90, 0};
  auto* fuel = g->AddComponent<Zarvik::Game::CharacterJetpackFuel>();
  g->SetActive(true);
  EXPECT_EQ(fuel->fuelAngularVelocity.y, 90);
  Racer r = world.MakeRacer("A", {0, 0, 0});
  CourseWorld::Start(r);
  // Starting the animation stops the spin. Its end is not awaited, so the callback is empty, and
  // the retrieval below has to undo a pick-up still under way.
  fuel->AnimatePickUp([] {});
  EXPECT_EQ(spin->v.y, 0);
  fuel->OnRetrievedFromPool();
  EXPECT_EQ(spin->v.y, 90);
  EXPECT_EQ(fuel->GetCharacter(), nullptr);
  EXPECT_FLOAT_EQ(fuel->fuelDuration, 1.5f);
  // No step has run since the retrieval, so the growth is seen at its very start.
  EXPECT_FLOAT_EQ(g->GetTransform()->GetLocalScale().x, 0) << "it grows in again";
}

// ---- fuel indicators ----

struct IndicatorCase {
  const char* what;
  float fuel;  // of a tank of 4 s
  // The gauge's blend shape weight runs from 0 to 100, so 2 s of 4 s gives 50.
  float weight;
  float share;  // along the way from the empty hue to the full one
};

TEST(FuelIndicators, TheGaugeWeightAndTheHueFollowTheTankAtEmptyHalfAndFull) {
  const IndicatorCase cases[] = {{"empty", 0, 0, 0}, {"half", 2, 50, 0.5f}, {"full", 4, 100, 1}};
  for (const IndicatorCase& c : cases) {
    SCOPED_TRACE(c.what);
    CourseWorld world;
    Racer r = world.MakeRacer("A", {0, 0, 0});
    eng::GameObject* gauge = world.Child(r.object, "Gauge", {});
    // The gauge sleeps until its shape and both colours are set, so the indicators find them when
    // they wake.
    gauge->SetActive(false);
    auto* skinned = gauge->AddComponent<eng::SkinnedMeshRenderer>();
    eng::ShapeParameters shape;
    shape.shape = eng::PrimitiveShape::Gauge;
    skinned->SetShape(shape);
    gauge->AddComponent<Zarvik::Game::CharacterJetpackFuelIndicatorBlendShape>();
    auto* tint = gauge->AddComponent<Zarvik::Game::CharacterJetpackFuelIndicator>();
    tint->minFuelColorHue = eng::Color::Red();
    tint->maxFuelColorHue = eng::Color::Blue();
    gauge->SetActive(true);
    CourseWorld::Start(r);
    // The tank holds 4 s and starts with the case's fuel, so the indicators must follow the
    // pick-up itself without a step of the world.
    r.character->TryPickUpJetpack(false, 4, c.fuel);
    EXPECT_FLOAT_EQ(skinned->GetBlendShapeWeight(0), c.weight);
    // The colours are blended first and the hue is taken from the result. Halfway from red to blue
    // is a purple with a hue of about 0.83; blending the hues 0 and 0.67 themselves would give
    // 0.33, a green.
    const float want = Extensions::GetHue01(eng::Color::Lerp(eng::Color::Red(), eng::Color::Blue(), c.share));
    EXPECT_FLOAT_EQ(tint->HueFor(r.jetpack->GetAvailableFuel01()), want);
  }
}

}  // namespace
