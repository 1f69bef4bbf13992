// The game's hubs: every event exists once under its field's name, in the declared order, and carries the
// parameters its raisers and handlers agree on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/events/callback.h"
#include "game/economy/quest_type.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/lobby_events.h"
#include "game/levels/mode_events.h"
#include "game/testing/game_host.h"

namespace {

// Copies each event's name into its own string in the order given, so a hub's list can be
// compared, indexed and searched for duplicates without touching the events again.
std::vector<std::string> Names(const std::vector<Kestrin::IEvent*>& events) {
  std::vector<std::string> names;
  for (const auto* e : events) names.emplace_back(e->Name());
  return names;
}

// Builds one row per hub and checks its size, its two end names and the uniqueness of its names.
// The order in between is not compared, so swapping two middle events would pass; adding or
// removing an event means updating the row's count.
TEST(GameHubs, EachHubHoldsItsEventsOnceInDeclarationOrder) {
  struct Case {
    const char* hub;
    std::vector<std::string> names;
    std::size_t count;
    std::string first, last;
  };
  const std::vector<Case> cases = {
      {"GlobalEvents", Names(Zarvik::Global::GlobalEvents::AllEvents()), 44, "RequestGlobalQuestsShow",
       "RequestSuccessVibro"},
      {"GameEvents", Names(Zarvik::Game::GameEvents::AllEvents()), 48, "OnQuestProgression",
       "FinishTrackNextTileWithContent"},
      {"LobbyEvents", Names(Zarvik::Lobby::LobbyEvents::AllEvents()), 5, "EnterLobbyStartState",
       "StartLobbyScreenHidden"},
      {"GameDefaultEvents", Names(Zarvik::GameDefault::GameDefaultEvents::AllEvents()), 6, "EnterGameDefaultState",
       "GameDefaultLosed"},
      {"GameTrellonEvents", Names(Zarvik::GameTrellon::GameTrellonEvents::AllEvents()), 7, "EnterGameTrellonState",
       "GameTrellonLosed"},
      {"GamePerfectMatchEvents", Names(Zarvik::PerfectMatch::GamePerfectMatchEvents::AllEvents()), 8,
       "EnterGamePerfectMatchState", "AllTilesForMemoriseFinished"},
      {"GameChoiceBonusEvents", Names(Zarvik::GameChoiceBonus::GameChoiceBonusEvents::AllEvents()), 3,
       "EnterGameChoiceBonusState", "GameChoiceBonusAccepted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hub);
    // The size must be an ASSERT: it leaves the test on a mismatch, so front() and back() below
    // are not reached with an empty list, where they would be undefined.
    ASSERT_EQ(c.names.size(), c.count);
    EXPECT_EQ(c.names.front(), c.first);
    EXPECT_EQ(c.names.back(), c.last);
    // A set drops repeats, so with 44 names of which two are equal it would hold 43 and miss the
    // count.
    EXPECT_EQ(std::set<std::string>(c.names.begin(), c.names.end()).size(), c.count) << "a name is used twice";
  }
  // The fuel race is the one mode with a post-enter event, right after its enter event.
  EXPECT_EQ(Zarvik::GameTrellon::GameTrellonEvents::PostEnterGameTrellonState.Name(), "PostEnterGameTrellonState");
  // Index 1 is within range because the loop above has already asserted seven names for this hub.
  EXPECT_EQ(Names(Zarvik::GameTrellon::GameTrellonEvents::AllEvents())[1], "PostEnterGameTrellonState");
}

// Turns each call into a line of text in one shared list, so a single comparison checks the
// parameter values, the number of calls and their order across both events.
struct Listener {
  std::vector<std::string> heard;
  void OnQuest(Zarvik::QuestType type, int amount) {
    heard.push_back("quest " + std::to_string(static_cast<int>(type)) + " " + std::to_string(amount));
  }
  void OnAccepted(Zarvik::Game::GameModeType type) {
    heard.push_back("accepted " + std::string(Zarvik::Game::GameModeTypeName(type)));
  }
};

TEST(GameHubs, EventsCarryTheirParametersToTheHandlers) {
  Zarvik::Testing::GameHost host;
  Listener listener;
  Zarvik::Game::GameEvents::OnQuestProgression += Kestrin::Bind<&Listener::OnQuest>(&listener);
  Zarvik::GameChoiceBonus::GameChoiceBonusEvents::GameChoiceBonusAccepted +=
      Kestrin::Bind<&Listener::OnAccepted>(&listener);
  int covered = 0;
  // Raised with a callback as its argument but no receiver in this test; the counter would show it
  // if raising the event ran the action itself.
  Zarvik::Global::GlobalEvents::RequestSplashTransitionToAction.Call([&] { ++covered; });

  Zarvik::Game::GameEvents::OnQuestProgression.Call(Zarvik::QuestType::Jump, 2);
  Zarvik::GameChoiceBonus::GameChoiceBonusEvents::GameChoiceBonusAccepted.Call(
      Zarvik::Game::GameModeType::GameArena);

  // The quest type is written as its number, so Jump must stay 8: Jump with amount 2 gives "quest
  // 8 2". Renumbering the enum breaks this line.
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"quest 8 2", "accepted GameArena"}));
  EXPECT_EQ(covered, 0) << "with no fade on the scene the action is never run";
  // The events are static and outlive this test, while the listener is a local. Left subscribed,
  // its handlers would point at a dead object the next time either event is raised. A fresh Bind
  // with the same method and object names the handler to remove.
  Zarvik::Game::GameEvents::OnQuestProgression -= Kestrin::Bind<&Listener::OnQuest>(&listener);
  Zarvik::GameChoiceBonus::GameChoiceBonusEvents::GameChoiceBonusAccepted -=
      Kestrin::Bind<&Listener::OnAccepted>(&listener);
}

}  // namespace
