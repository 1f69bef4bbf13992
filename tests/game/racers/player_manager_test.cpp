// The player's controller in the flow: the playing state each mode gets, the player's events passed on
// before the controller reacts, the reset's single countdown handler, the joystick turned by the camera
// rig's heading once the race runs, and the fuel race's empty jetpack.
#include "game/racers/player_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "framework/events/events.h"
#include "framework/input/input_manager.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/racers/character.h"
#include "game/racers/character/state_name.h"
#include "game/racers/jetpack/character_jetpack.h"
#include "tests/game/flow/flow_world.h"

namespace {

using flow_test::FlowWorld;
using flow_test::LevelSpec;
using Zarvik::Game::Character;
using Zarvik::Game::GameEvents;
using Zarvik::Game::StateName;

std::string ManagerState(const FlowWorld& w) { return StateName(*w.playerManager->GetCurrentState()); }
std::string RacerState(const FlowWorld& w) { return StateName(*w.player->GetCurrentState()); }

/// In a level of `levelClass`, through the countdown.
void Race(FlowWorld& w, const char* levelClass) {
  LevelSpec spec(levelClass);
  if (std::string(levelClass) == "LevelTrellon") spec.Trellon(1);
  w.LobbyWith("Race", spec);
  w.Play();
  Kestrin::Events::CountdownPreFinish.Call();
}

TEST(PlayerManager, TheCountdownsEndPicksThePlayingStateByMode) {
  struct Case {
    const char* level;
    const char* state;
  };
  const Case cases[] = {
      {"LevelDefault", "PlayerManagerStateGameDefault"},    {"LevelBonus", "PlayerManagerStateGameDefault"},
      {"LevelTipToe", "PlayerManagerStateGameDefault"},     {"LevelDefaultTrivia", "PlayerManagerStateGameDefault"},
      {"LevelTrellon", "PlayerManagerStateGameDefault"},    {"LevelArena", "PlayerManagerStateGameArena"},
      {"LevelPerfectMatch", "PlayerManagerStateGameArena"}, {"LevelFallio", "PlayerManagerStateGameArena"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    FlowWorld w;
    LevelSpec spec(c.level);
    if (std::string(c.level) == "LevelTrellon") spec.Trellon(1);
    w.LobbyWith("Race", spec);
    w.Play();
    EXPECT_EQ(ManagerState(w), "PlayerManagerStateWaitForCountdown");
    EXPECT_EQ(RacerState(w), "CharacterStateStart");
    Kestrin::Events::CountdownPreFinish.Call();
    EXPECT_EQ(ManagerState(w), c.state);
    EXPECT_EQ(RacerState(w), "CharacterStateMove");
  }
}

// The player's events reach the flow while the controller is still playing; the controller then ends the
// race for the player. A loss raised from inside the finish's own report still ends in Finished, because
// the finish raise calls the playing state's handler it began with.
TEST(PlayerManager, ForwardedEventsComeFirstThenTheControllerReacts) {
  struct Case {
    const char* what;
    const char* level;
    std::function<void(FlowWorld&)> act;
    const char* managerAfter;
    const char* racerAfter;
  };
  const std::vector<Case> cases{
      {"arena fall-out", "LevelArena",
       [](FlowWorld& w) { w.player->ChangeState(&w.player->stateFallOut); }, "PlayerManagerStateGameArenaPlayerFallOff",
       "CharacterStateStop"},
      {"arena win", "LevelArena", [](FlowWorld&) { GameEvents::GameSucceed.Call(); },
       "PlayerManagerStateGameArenaPlayerSuccess", "CharacterStateFinishRotateAround"},
      {"arena loss changes nothing", "LevelArena", [](FlowWorld&) { GameEvents::GameLosed.Call(); },
       "PlayerManagerStateGameArena", "CharacterStateMove"},
      {"a race lost while running", "LevelDefault", [](FlowWorld&) { GameEvents::GameLosed.Call(); },
       "PlayerManagerStateGameDefaultPlayerLose", "CharacterStateStop"},
      {"a finish on the podium", "LevelDefault",
       [](FlowWorld& w) {
         w.Podium()->TryTakePlace(w.player);
         w.player->EnterRotateAroundState();
       },
       "PlayerManagerStateGameDefaultPlayerFinished", "CharacterStateFinishRotateAround"},
      // Without a place the flow answers the finish's report with the loss, inside that report.
      {"a finish whose report brings the loss", "LevelDefault",
       [](FlowWorld& w) { w.player->EnterRotateAroundState(); }, "PlayerManagerStateGameDefaultPlayerFinished",
       "CharacterStateStop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlowWorld w;
    Race(w, c.level);
    std::vector<std::string> seen;
    Kestrin::SubscriptionSet listening;
    struct Probe {
      FlowWorld* w;
      std::vector<std::string>* seen;
      void FallOut() { seen->push_back("PlayerFallOut in " + ManagerState(*w)); }
      void Finish() {
        seen->push_back("PlayerFinishRotateAround in " + ManagerState(*w));
      }
    } probe{&w, &seen};
    listening.Add(GameEvents::PlayerFallOut, Kestrin::Callback<>::Of<&Probe::FallOut>(&probe))
        .Add(GameEvents::PlayerFinishRotateAround, Kestrin::Callback<>::Of<&Probe::Finish>(&probe));
    c.act(w);
    EXPECT_EQ(ManagerState(w), c.managerAfter);
    EXPECT_EQ(RacerState(w), c.racerAfter);
    for (const std::string& s : seen)
      EXPECT_NE(s.find(std::string(" in ") + (std::string(c.level) == "LevelArena" ? "PlayerManagerStateGameArena"
                                                                                     : "PlayerManagerStateGameDefault")),
                std::string::npos)
          << s;
  }
}

// Every level reset puts the racer back on the manager's own pose and waits for one countdown end only.
TEST(PlayerManager, TwoResetsLeaveOneCountdownHandlerAndTheRacerOnTheStartPose) {
  FlowWorld w;
  w.LobbyWith("Race", LevelSpec("LevelDefault"));
  w.playerManager->GetTransform()->SetPosition({2, 0, -3});
  const std::size_t before = Kestrin::Events::CountdownPreFinish.SubscriberCount();
  w.Play();
  // The bots the level uses wait for the countdown's end too.
  std::size_t bots = 0;
  for (auto* m : w.botManagers)
    if (m->GetCurrentState() == &m->stateWaitForCountdown) ++bots;
  EXPECT_EQ(Kestrin::Events::CountdownPreFinish.SubscriberCount(), before + bots + 1);
  w.player->GetTransform()->SetPosition({9, 9, 9});
  GameEvents::AfterGenerationReset.Call();
  EXPECT_EQ(Kestrin::Events::CountdownPreFinish.SubscriberCount(), before + bots + 1);
  EXPECT_EQ(w.player->GetTransform()->GetPosition(), (eng::Vector3{2, 0, -3}));
  Kestrin::Events::CountdownPreFinish.Call();
  EXPECT_EQ(Kestrin::Events::CountdownPreFinish.SubscriberCount(), before);
  // After the finish a later loss leaves the racer where its finish put it.
  w.Podium()->TryTakePlace(w.player);
  w.player->EnterRotateAroundState();
  GameEvents::GameLosed.Call();
  EXPECT_EQ(RacerState(w), "CharacterStateFinishRotateAround");
}

// During the countdown the stick reaches the racer as it is; in the race it is turned by the rig's heading,
// and only by its heading, so a camera looking down does not tilt the run.
TEST(PlayerManager, TheJoystickIsTurnedByTheRigsHeadingOnlyOnceTheRaceRuns) {
  FlowWorld w;
  w.LobbyWith("Race", LevelSpec("LevelDefault"));
  w.Play();
  eng::GameObject* rig = eng::CreateGameObject("Rig");
  rig->GetTransform()->SetRotation(eng::Quaternion::Euler(30, 90, 0));
  Kestrin::InputManager::SetHorizontal(0);
  Kestrin::InputManager::SetVertical(1);
  Kestrin::InputManager::SetIsPointerDown(true);
  w.host.Step(1);
  eng::Vector3 in = w.player->GetCharacterMovement()->input;
  EXPECT_NEAR(in.z, 1, 1e-5f);
  EXPECT_NEAR(in.x, 0, 1e-5f);
  Kestrin::Events::CountdownPreFinish.Call();
  w.playerManager->stateGameDefault.cameraFollower = rig->GetTransform();
  w.host.Step(1);
  in = w.player->GetCharacterMovement()->input;
  EXPECT_NEAR(in.x, 1, 1e-5f) << "forward on the stick is the rig's forward";
  EXPECT_NEAR(in.y, 0, 1e-5f) << "no tilt from the rig's pitch";
  EXPECT_NEAR(in.z, 0, 1e-5f);
  EXPECT_TRUE(w.player->GetCharacterMovement()->IsMoving());
  Kestrin::InputManager::SetIsPointerDown(false);
  Kestrin::InputManager::SetVertical(0);
}

// The fuel race hands the player an empty, shown jetpack of the mode's size at every reset; other modes do
// not touch it. Every fuel change reaches the flow, also while the controller is disabled.
TEST(PlayerManager, TheFuelRacesJetpackAndFuelReports) {
  for (const char* level : {"LevelTrellon", "LevelDefault"}) {
    SCOPED_TRACE(level);
    FlowWorld w;
    w.settings->gameTrellonSettings.maxJetpackDuration = 2.5f;
    LevelSpec spec(level);
    const bool trellon = std::string(level) == "LevelTrellon";
    if (trellon) spec.Trellon(1);
    w.List(w.AddTemplate("Race", spec));
    w.BuildScene();
    auto* jetpack = w.player->GetGameObject()->AddComponent<Zarvik::Game::CharacterJetpack>();
    w.Start();
    w.host.Step(1);
    w.Play();
    EXPECT_EQ(StateName(*jetpack->GetCurrentState()), trellon ? "CharacterJetpackStateNoFuel" : "CharacterJetpackStateHidden");
    EXPECT_EQ(jetpack->maxActivatedDuration, trellon ? 2.5f : 0.0f);
    Kestrin::Testing::EventWatcher watch;
    watch.Watch(GameEvents::PlayerJetpackFuelChanged);
    w.player->AddFuelDurationToJetpack(1);
    GameEvents::ExitGameState.Call();
    EXPECT_EQ(ManagerState(w), "PlayerManagerStateDisabled");
    EXPECT_FALSE(w.player->GetGameObject()->IsActiveInHierarchy()) << "hidden while disabled";
    jetpack->SetAvailableActivatedDuration(0.5f);
    const auto raised = watch.Arguments(GameEvents::PlayerJetpackFuelChanged);
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(std::get<0>(raised[0]), 1.0f);
    EXPECT_EQ(std::get<0>(raised[1]), 0.5f);
  }
}

}  // namespace
