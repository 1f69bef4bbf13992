// The racer's finish and power-up states on real physics: podium places in arrival order with the limit
// before the jump, the jump and the turn-around, the one place of the fuel race, and the giant, run ball and
// pogo stick on a fixed clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/racers/character.h"
#include "game/racers/character/course_triggers.h"
#include "game/racers/finish_pedestal.h"
#include "game/skins/power_up_skin_events.h"
#include "tests/game/flow/flow_world.h"
#include "tests/game/racers/course_world.h"

namespace {

using racers_test::CourseWorld;
using racers_test::Racer;
using Zarvik::Game::Character;
using Zarvik::Game::GameEvents;
using Zarvik::PowerUpSkin::PowerUpSkinEvents;
using Zarvik::PowerUpType;

// A power of two, so frame times add up exactly in a float and whole seconds can be compared
// without drift: 128 frames are exactly 2 s.
constexpr float kStep = 1.0f / 64;

/// Finishes, jumps, turns and podium limits as they happen, by racer name.
class FinishLog {
 public:
  // The limit is a global event, so it is bound once here, while jumps and turns belong to a racer
  // and need a Watch call each. All of them write to the one list, which is what makes their
  // relative order testable.
  FinishLog() {
    listening.Add(GameEvents::FinishPedestalLimitReached, Kestrin::Bind<&FinishLog::OnLimit>(this));
  }
  // The handlers keep this log's address, so the log must stay where it is while a watched racer
  // can still raise an event. The name is copied into each handler and may be a temporary.
  void Watch(Character& c, const std::string& who) {
    c.onFinishedOnPedestalStartJump.Add([this, who] { events.push_back(who + " jump"); });
    c.onFinishedRotateAround.Add([this, who] { events.push_back(who + " turn"); });
  }
  std::vector<std::string> events;

 private:
  void OnLimit() { events.push_back("limit"); }
  Kestrin::SubscriptionSet listening;
};

// ---- the podium ----

TEST(FinishPodium, FinishersTakePlacesInArrivalOrderTheLastPlaceRaisesTheLimitBeforeItsJumpAndLaterOnesTurnAround) {
  // A and B start level, C 3 m and D 6 m behind them, all running along +z at the finish volume.
  // Three places for four racers leave D without one.
  CourseWorld world;
  world.Floor(0, 4, 40);
  world.Volume<Zarvik::Game::CharacterFinishTrigger>({0, 1, 4}, {20, 4, 1});
  Zarvik::Game::FinishPedestal* podium = world.Podium({0, 0, 12});
  // A and B abreast reach the line in the same step; C and D follow.
  std::vector<Racer> racers{world.MakeRacer("A", {-1, 0, 0}), world.MakeRacer("B", {1, 0, 0}),
                            world.MakeRacer("C", {3, 0, -3}), world.MakeRacer("D", {-3, 0, -6})};
  FinishLog log;
  // Each racer is watched before it is started, so no event can slip past the log.
  for (Racer& r : racers) {
    log.Watch(*r.character, r.object->GetName());
    CourseWorld::Start(r);
    r.character->SetDirectionInput({0, 0, 1});
    r.character->SetIsMoving(true);
  }
  // -1 stands for not finished yet. Only the first step in which a racer reports finished is kept,
  // because IsFinished stays looked at for all 256 steps.
  std::vector<int> finishStep(racers.size(), -1);
  for (int step = 0; step < 64 * 4; ++step) {
    world.Step();
    for (std::size_t i = 0; i < racers.size(); ++i)
      if (finishStep[i] < 0 && racers[i].character->IsFinished()) finishStep[i] = step;
  }
  // Guards the setup rather than the podium: if the pair crossed in different steps, the rest
  // would no longer cover two arrivals in one step.
  ASSERT_EQ(finishStep[0], finishStep[1]) << "A and B were meant to cross in one step";
  // The list is in arrival order. Only C's index is fixed; which of A and B comes first within
  // their shared step is left open, here and in the jump order below.
  const std::vector<Character*> on = podium->GetCharacters();
  ASSERT_EQ(on.size(), 3u);
  EXPECT_EQ(on[2], racers[2].character);
  EXPECT_FALSE(podium->ContainsCharacterOnPedestal(racers[3].character));
  // The first two jumps are the pair's; C's arrival fills the podium, so the limit comes before its jump.
  const auto& e = log.events;
  ASSERT_GE(e.size(), 2u);
  EXPECT_TRUE((e[0] == "A jump" && e[1] == "B jump") || (e[0] == "B jump" && e[1] == "A jump"));
  // The search result is checked first, since stepping past it is valid only when it is not the
  // end. The entry after the limit must then exist before it is read.
  const auto limit = std::find(e.begin(), e.end(), "limit");
  ASSERT_NE(limit, e.end());
  ASSERT_NE(limit + 1, e.end());
  EXPECT_EQ(*(limit + 1), "C jump");
  // D finds the podium full. Its arrival must not raise the limit a second time, and it turns
  // without a jump.
  EXPECT_EQ(std::count(e.begin(), e.end(), "limit"), 1);
  EXPECT_EQ(std::count(e.begin(), e.end(), "D jump"), 0);
  EXPECT_EQ(std::count(e.begin(), e.end(), "D turn"), 1);
  EXPECT_EQ(racers[3].CharacterState(), "CharacterStateFinishRotateAround");
  // Everyone on a place ends turned around on its own point.
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(racers[i].object->GetName());
    // Places are looked up by arrival index, not by racer. With the podium at z = 12, C as third
    // arrival belongs on (2, 0.5, 12).
    const eng::Vector3 place = podium->pedestalPoints123.points[i].Get()->GetPosition();
    const Character* who = on[i];
    EXPECT_LT(eng::Vector3::Distance(who->GetTransform()->GetPosition(), place), 1e-4f);
    EXPECT_EQ(Zarvik::Game::StateName(*who->GetCurrentState()), "CharacterStateFinishRotateAround");
  }
}

TEST(FinishPodium, TheJumpPeaksAtHalfTimeLandsOnThePlaceAndFacesItWithinTheFirstFifth) {
  CourseWorld world;
  // Half a second puts the middle of the jump at step 16 and the landing at step 32, both on whole
  // steps.
  world.Tuning().jumpTimeOnPedestal = 0.5f;  // 32 steps
  world.Floor(0, 0, 40);
  // The podium stands off the racer's axis so that facing it takes a real turn. From the origin to
  // (4, 1.5, 6) the level direction is about (0.555, 0, 0.832).
  Zarvik::Game::FinishPedestal* podium = world.Podium({4, 0, 6});
  Racer r = world.MakeRacer("A", {0, 0, 0});
  CourseWorld::Start(r);
  world.Step();
  const eng::Vector3 place = podium->pedestalPoints123.points[0].Get()->GetPosition();
  // The decision state is entered directly, so no finish volume is needed. It must pick the podium
  // and stop the physics movement within this call, as the next check runs before any step.
  r.character->ChangeState(&r.character->stateFinishPedestalDecision);
  EXPECT_EQ(r.MovementState(), "CharacterMovementStateKinematicZeroVelocity");
  float highest = -1e9f;
  int highestStep = -1;
  // Eight steps more than the jump takes, so the racer must also have gone on to the turn and
  // stayed on its place.
  for (int step = 1; step <= 40; ++step) {
    world.Step();
    const eng::Vector3 at = r.Position();
    // The small margin keeps rounding noise near the top from moving the recorded step; the first
    // step at the peak is the one kept.
    if (at.y > highest + 1e-6f) {
      highest = at.y;
      highestStep = step;
    }
    // Step 6 is at 0.094 s, still inside the first fifth; step 7 is at 0.109 s and the first one
    // past it.
    if (step == 7) {  // just past 0.2 x 0.5 s: already facing the place, horizontally
      const eng::Vector3 f = r.object->GetTransform()->Forward();
      const eng::Vector3 want = eng::Vector3{place.x, 0, place.z}.Normalized();
      EXPECT_NEAR(f.x, want.x, 1e-3f);
      EXPECT_NEAR(f.z, want.z, 1e-3f);
    }
  }
  // The peak is measured from the place, not from the ground: 1.5 + 0.35 = 1.85 m here.
  EXPECT_NEAR(highest, place.y + 0.35f, 1e-4f);
  EXPECT_EQ(highestStep, 16);
  EXPECT_LT(eng::Vector3::Distance(r.Position(), place), 1e-4f);
  EXPECT_EQ(r.CharacterState(), "CharacterStateFinishRotateAround");
}

TEST(FinishPodium, WithoutAPodiumTheFinisherIsOnlyStoppedAndTurnsAroundAtTheStartOfATurnOf0Point3Seconds) {
  CourseWorld world;
  world.Floor(0, 0, 40);
  Racer r = world.MakeRacer("A", {0, 0, 0});
  CourseWorld::Start(r);
  FinishLog log;
  log.Watch(*r.character, "A");
  world.Step();
  r.character->EnterRotateAroundState();
  // No step has run since the call, so the event comes from entering the turn and not from
  // completing it.
  EXPECT_EQ(log.events, std::vector<std::string>{"A turn"});
  EXPECT_FALSE(r.body->IsKinematic());
  world.Step(8);  // an eighth of a second: still turning
  EXPECT_GT(r.object->GetTransform()->Forward().z, -0.99f);
  // Twenty steps are 0.3125 s, the first whole count beyond 0.3 s; nineteen would be 0.297 s and
  // leave the turn unfinished.
  world.Step(12);  // 0.3 s in all
  const eng::Vector3 f = r.object->GetTransform()->Forward();
  EXPECT_NEAR(f.z, -1, 1e-4f);
  EXPECT_NEAR(f.x, 0, 1e-4f);
}

// An index of 0 has two meanings, first place or no place at all, so each case also states whether
// the player is on the podium.
struct PlaceCase {
  const char* what;
  int botsBefore;  // bots on the podium before the player
  bool player;     // the player arrives at all
  int index;
  bool onPodium;
};

TEST(FinishPodium, ThePlayersPlaceIndexIsZeroForTheFirstPlaceAndForNoPlace) {
  const PlaceCase cases[] = {
      {"empty podium", 0, false, 0, false},
      {"player first", 0, true, 0, true},
      {"player third", 2, true, 2, true},
      {"bots only", 3, false, 0, false},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    CourseWorld world;
    Zarvik::Game::FinishPedestal* podium = world.Podium({0, 0, 0});
    Racer player = world.MakeRacer("Player", {0, 0, -5});
    // The podium tells the player from the bots through the player manager, so the character has
    // to be set there before the places are asked about.
    world.players->character = player.character;
    for (int i = 0; i < c.botsBefore; ++i)
      podium->AddCharacterOnPedestal(world.MakeRacer("Bot", {float(i), 0, -8}).character);
    // Racers are put on the podium by hand and no step runs, so their start positions do not
    // matter. After two bots the player gets index 2; after three bots and no player the index is
    // 0 again.
    if (c.player) podium->AddCharacterOnPedestal(player.character);
    EXPECT_EQ(podium->GetPlayerPlaceIndex(), c.index);
    EXPECT_EQ(podium->HasPlayerOnPedestal(), c.onPodium);
  }
}

TEST(FinishPodium, AResetEmptiesThePodiumAndShowsOnlyTheThreePlaceModelOutsideAGame) {
  CourseWorld world;
  Zarvik::Game::FinishPedestal* podium = world.Podium({0, 0, 0});
  EXPECT_TRUE(podium->HasAvailablePlaces());
  EXPECT_EQ(podium->GetNextAvailablePlacePoint(), podium->pedestalPoints123.points[0].Get());
  podium->AddCharacterOnPedestal(world.MakeRacer("A", {0, 0, -5}).character);
  // The podium hears of the reset through the global event; nothing is called on it directly.
  GameEvents::AfterGenerationReset.Call();
  EXPECT_TRUE(podium->GetCharacters().empty());
  EXPECT_TRUE(world.three->IsActiveSelf());
  EXPECT_FALSE(world.one->IsActiveSelf());
}

TEST(FinishPodium, TheFuelRaceOffersOnePlaceItsFirstFinisherRaisesTheLimitAtOnceAndShowsTheOnePlaceModel) {
  flow_test::FlowWorld world;
  world.LobbyWith("Trellon", flow_test::LevelSpec("LevelTrellon").Trellon(3));
  world.Play();
  Zarvik::Game::FinishPedestal* podium = world.Podium();
  ASSERT_NE(podium, nullptr);
  EXPECT_TRUE(podium->IsOnly1PlaceToWin());
  EXPECT_EQ(podium->GetPlacesCount(), 1);
  Kestrin::Testing::EventWatcher watch;
  // Watching starts only after the game is under way, so the single raise expected below can come
  // only from the finisher added next.
  watch.Watch(GameEvents::FinishPedestalLimitReached);
  ASSERT_TRUE(podium->HasAvailablePlaces());
  // The first arrival already fills this podium, and the limit must be raised inside the call,
  // since no step follows before the check.
  podium->AddCharacterOnPedestal(world.bots[0]);
  EXPECT_EQ(watch.Raises(), std::vector<std::string>{"FinishPedestalLimitReached"});
  EXPECT_FALSE(podium->HasAvailablePlaces());
}

// ---- power-ups ----

/// The power-up hub's and the character's giant events, in order, with progress shares.
class PowerUpLog {
 public:
  // The hub's events are global and their character argument is ignored, so the log is meant for
  // worlds with one powered-up racer. Hub and character events share one list, which shows how the
  // two interleave.
  explicit PowerUpLog(Character& c) {
    listening.Add(PowerUpSkinEvents::PowerUpActivated, Kestrin::Bind<&PowerUpLog::OnActivated>(this))
        .Add(PowerUpSkinEvents::PowerUpDeactivated, Kestrin::Bind<&PowerUpLog::OnDeactivated>(this))
        .Add(PowerUpSkinEvents::PowerUpProgressChanged,
             Kestrin::Bind<&PowerUpLog::OnProgress>(this));
    c.onEnterGiantState.Add([this] { Add("enter"); });
    c.onEnterGiantStateScaleFinished.Add([this] { Add("grown"); });
    c.onExitGiantStateScaleFinished.Add([this] { Add("shrunk"); });
    c.onExitGiantState.Add([this] { Add("exit"); });
  }
  /// Named events with the frame they came in; progress events only counted.
  std::vector<std::string> events;
  std::vector<float> progress;
  // The log does not advance this itself. A test that wants real frame stamps sets it before each
  // step; otherwise every entry ends in "@0".
  int frame = 0;

 private:
  void Add(const std::string& what) { events.push_back(what + "@" + std::to_string(frame)); }
  void OnActivated(Character*, PowerUpType) { Add("activated"); }
  void OnDeactivated(Character*, PowerUpType) { Add("deactivated"); }
  void OnProgress(Character*, PowerUpType, float r) { progress.push_back(r); }
  Kestrin::SubscriptionSet listening;
};

TEST(PowerUps, AGiantGrowsFor0Point2SecondsReportsItsShareDownTowardsZeroShrinksAndEndsInMove) {
  CourseWorld world;
  world.Tuning().shieldsScale = 2;
  world.Floor(0, 0, 40);
  Racer r = world.MakeRacer("A", {0, 0, 0});
  // The racer's own capsule doubles as the giant's, so the change to radius 0.8 and back to 0.4
  // can be read from one collider.
  eng::CapsuleCollider* giant = r.capsule;
  r.character->giantCapsuleCollider = giant;
  r.character->capsuleColliderShieldRadius = 0.8f;
  CourseWorld::Start(r);
  world.Step();
  PowerUpLog log(*r.character);
  // Called while the log's frame is still 0, which is why activation and entry carry "@0": both
  // happen inside the call.
  ASSERT_TRUE(r.character->TryMakeGiant(0.5f));
  float largest = 0;
  for (log.frame = 1; log.frame <= 64; ++log.frame) {
    world.Step();
    largest = std::max(largest, r.object->GetTransform()->GetLocalScale().x);
  }
  // 0.2 s of growth is 13 frames of 1/64 s; the active phase is 32 frames; the shrinking 13 again.
  EXPECT_EQ(log.events, (std::vector<std::string>{"activated@0", "enter@0", "grown@13", "shrunk@58", "deactivated@58",
                                                  "exit@58"}));
  // The count is asserted first because front and back need a non-empty list. Shares run from 1
  // down to 1/32 in steps of 1/32; a share of 0 is not reported.
  ASSERT_EQ(log.progress.size(), 32u);
  EXPECT_FLOAT_EQ(log.progress.front(), 1);
  EXPECT_FLOAT_EQ(log.progress.back(), 1.0f / 32);
  // Thirteen frames are slightly more than 0.2 s, so an exact 2 also shows that the growth does
  // not overshoot.
  EXPECT_FLOAT_EQ(largest, 2);
  EXPECT_FLOAT_EQ(r.object->GetTransform()->GetLocalScale().x, 1);
  EXPECT_FLOAT_EQ(giant->GetRadius(), 0.4f);
  EXPECT_EQ(r.CharacterState(), "CharacterStateMove");
}

TEST(PowerUps, ASecondGiantReplacesTheDurationAndKeepsTheCountAndAnExtensionAddsToTheTimeLeftWithAFullBar) {
  CourseWorld world;
  world.Floor(0, 0, 40);
  Racer r = world.MakeRacer("A", {0, 0, 0});
  CourseWorld::Start(r);
  world.Step();
  PowerUpLog log(*r.character);
  // A reference into the character, so the checks below read the live state and not a copy taken
  // now.
  auto& giant = r.character->stateMoveGiant;
  r.character->TryMakeGiant(10);
  world.Step(13 + 128);  // grown, then 2 s of the active phase
  EXPECT_FLOAT_EQ(giant.powerUpPassedDuration, 2);
  // The new length replaces the old one while the 2 s already run still count, which leaves 4 s of
  // the 6.
  ASSERT_TRUE(r.character->TryMakeGiant(6));
  EXPECT_FLOAT_EQ(giant.powerUpDuration, 6);
  EXPECT_FLOAT_EQ(giant.powerUpPassedDuration, 2);
  r.character->TryMakeGiant(10);
  // At this point the length is 10 s with 2 s run, so 8 s are left; adding 5 gives a new length of
  // 13 s counted from 0.
  r.character->AddDurationToGiant(5);
  EXPECT_FLOAT_EQ(giant.powerUpDuration, 13);
  EXPECT_FLOAT_EQ(giant.powerUpPassedDuration, 0);
  // Dropping the earlier shares makes the front of the list the first report after the extension.
  log.progress.clear();
  world.Step();
  // The count starts again from a full bar: the next report is one frame into the new 13 s.
  ASSERT_FALSE(log.progress.empty());
  EXPECT_FLOAT_EQ(log.progress.front(), 1 - kStep / 13);
  EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "activated@0"), 1);
}

TEST(PowerUps, AGiantEndedEarlyRaisesNoEndEventsShrinksIn0Point2SecondsAndGetsItsRadiusBackAtOnce) {
  CourseWorld world;
  world.Tuning().shieldsScale = 2;
  world.Floor(0, 0, 40);
  Racer r = world.MakeRacer("A", {0, 0, 0});
  r.character->giantCapsuleCollider = r.capsule;
  r.character->capsuleColliderShieldRadius = 0.8f;
  CourseWorld::Start(r);
  world.Step();
  PowerUpLog log(*r.character);
  r.character->TryMakeGiant(5);
  // Thirteen frames of growth and seven of the active phase, so the giant is at full size with
  // most of its 5 s left.
  world.Step(20);
  // Leaving the state restores the radius inside the call, but the scale is still 2 and shrinks
  // over the next 13 frames, while the racer is already stopped.
  r.character->EnterStopState();
  EXPECT_FLOAT_EQ(r.capsule->GetRadius(), 0.4f);
  EXPECT_FLOAT_EQ(r.object->GetTransform()->GetLocalScale().x, 2);
  world.Step(13);
  EXPECT_FLOAT_EQ(r.object->GetTransform()->GetLocalScale().x, 1);
  // Neither "shrunk" nor "deactivated" appears; only the exit is reported. The frame is never
  // advanced here, hence "@0" throughout.
  EXPECT_EQ(log.events, (std::vector<std::string>{"activated@0", "enter@0", "grown@0", "exit@0"}));
}

TEST(PowerUps, TheRunBallAndThePogoRunForTheirTimeThePogoOnlyFromMove) {
  CourseWorld world;
  world.Floor(0, 0, 40);
  Racer r = world.MakeRacer("A", {0, 0, 0});
  auto* ball = r.object->AddComponent<eng::SphereCollider>();
  ball->SetEnabled(false);
  r.character->runballCollider = ball;
  // A reset without a start leaves the racer outside Move, the case in which the pogo is refused
  // and the ball accepted.
  r.character->OnReset(r.Position(), r.object->GetTransform()->GetRotation());
  EXPECT_FALSE(r.character->TryPickUpPogoJump(1)) << "not in Move yet";
  EXPECT_TRUE(r.character->TryPickUpRunball(0.25f)) << "the ball starts from Start too";
  EXPECT_TRUE(ball->IsEnabled());
  // 0.25 s are 16 steps: after 15 the ball is still on, and the next one ends it.
  world.Step(15);
  EXPECT_TRUE(r.character->IsRunBallActivated());
  world.Step(1);
  EXPECT_EQ(r.CharacterState(), "CharacterStateMove");
  EXPECT_FALSE(ball->IsEnabled());
  ASSERT_TRUE(r.character->TryPickUpPogoJump(0.25f));
  EXPECT_EQ(r.MovementState(), "CharacterMovementStatePogoJump");
  world.Step(40);
  EXPECT_EQ(r.CharacterState(), "CharacterStateMove");
  EXPECT_NE(r.MovementState(), "CharacterMovementStatePogoJump");
}

TEST(PowerUps, AGiantOrBallCrossingTheFinishGoesStraightToThePodiumWithoutItsEndEvent) {
  CourseWorld world;
  world.Floor(0, 4, 40);
  world.Volume<Zarvik::Game::CharacterFinishTrigger>({0, 1, 3}, {20, 4, 1});
  world.Podium({0, 0, 12});
  Racer r = world.MakeRacer("A", {0, 0, 0});
  CourseWorld::Start(r);
  PowerUpLog log(*r.character);
  // Thirty seconds cannot run out within the 3 s allowed for reaching the finish, so the giant can
  // end only by crossing the line.
  r.character->TryMakeGiant(30);
  r.character->SetDirectionInput({0, 0, 1});
  r.character->SetIsMoving(true);
  world.host.StepUntil([&] { return r.character->IsFinished(); }, 64 * 3, "the finish");
  // Entries carry a frame suffix, so the name is matched as a prefix.
  EXPECT_EQ(std::count_if(log.events.begin(), log.events.end(),
                          [](const std::string& e) { return e.rfind("deactivated", 0) == 0; }),
            0);
  EXPECT_EQ(r.CharacterState(), "CharacterStateFinishPedestal");
}

}  // namespace
