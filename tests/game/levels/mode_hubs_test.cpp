// The nine mode hubs hold their events in their fixed order, and a mode's hideables stay shown until the
// mode's exit: an accepted bonus card is announced while the choice screen's objects are still up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "framework/testing/event_watcher.h"
#include "game/levels/i_level.h"
#include "game/levels/mode_events.h"
#include "game/levels/mode_hiders.h"
#include "game/levels/world_map_level_settings.h"
#include "tests/game/flow/flow_world.h"

namespace {

using Strings = std::vector<std::string>;

// Copies the names in the list's own order, so comparing two results also compares the order.
Strings Names(const std::vector<Kestrin::IEvent*>& events) {
  Strings names;
  for (const auto* e : events) names.emplace_back(e->Name());
  return names;
}

// The events common to the game modes, in hub order: SixOf("GameTipToe") starts with
// "EnterGameTipToeState", "ExitGameTipToeState", "GameTipToeReset".
Strings SixOf(const std::string& mode) {
  return {"Enter" + mode + "State", "Exit" + mode + "State", mode + "Reset",
          mode + "Started",         mode + "Succeed",        mode + "Losed"};
}

TEST(ModeHubs, EveryHubHoldsItsEventsInFieldOrder) {
  using namespace Zarvik;
  Strings trellon = SixOf("GameTrellon");
  // Position 1 puts the extra event between Enter and Exit; the two memorise extras go after all
  // six instead.
  trellon.insert(trellon.begin() + 1, "PostEnterGameTrellonState");
  Strings memorise = SixOf("GamePerfectMatch");
  memorise.insert(memorise.end(), {"MemoriseTimeLeftTik", "AllTilesForMemoriseFinished"});
  // Each row compares whole lists, so a missing, added or swapped event fails and the trace names
  // the hub. The choice hub shares just the Enter and Exit pattern and is written out in full.
  const struct {
    const char* hub;
    Strings names, expected;
  } cases[] = {
      {"GameDefaultEvents", Names(GameDefault::GameDefaultEvents::AllEvents()), SixOf("GameDefault")},
      {"GameArenaEvents", Names(GameArena::GameArenaEvents::AllEvents()), SixOf("GameArena")},
      {"GameBonusEvents", Names(GameBonus::GameBonusEvents::AllEvents()), SixOf("GameBonus")},
      {"GamePerfectMatchEvents", Names(PerfectMatch::GamePerfectMatchEvents::AllEvents()), memorise},
      {"GameTipToeEvents", Names(TipToe::GameTipToeEvents::AllEvents()), SixOf("GameTipToe")},
      {"GameDefaultTriviaEvents", Names(GameDefaultTrivia::GameDefaultTriviaEvents::AllEvents()),
       SixOf("GameDefaultTrivia")},
      {"GameFallioEvents", Names(GameFallio::GameFallioEvents::AllEvents()), SixOf("GameFallio")},
      {"GameTrellonEvents", Names(GameTrellon::GameTrellonEvents::AllEvents()), trellon},
      {"GameChoiceBonusEvents", Names(GameChoiceBonus::GameChoiceBonusEvents::AllEvents()),
       {"EnterGameChoiceBonusState", "ExitGameChoiceBonusState", "GameChoiceBonusAccepted"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hub);
    EXPECT_EQ(c.names, c.expected);
  }
}

// A choice between two offers, the choice screen's object marked for the choice's hider and a tip-toe
// object for the tip-toe hider, both saved inactive.
TEST(ModeHubs, AnAcceptedCardIsAnnouncedBeforeTheChoiceObjectsHideAndTheModesObjectsShow) {
  // The world plays into the choice mode and accepts its offer, while a probe records visibility
  // in the middle of the change, since the end state alone would not show the order.
  flow_test::FlowWorld world;
  const std::string choice = R"({"name": "Choice", "components": [{"$type": "LevelGameChoiceBonus",
      "gameModes": [{"price": 0, "gameModeType": 5}]}]})";
  world.List(world.resources.AddForTests("Levels/Choice",
                                         eng::Template::FromJson(eng::ParseJson(choice, "Choice"), "Choice.tpl.json")));
  auto* lists = world.resources.AddForTests("Settings/WorldMapLevelSettings",
                                            std::make_unique<Zarvik::WorldMap::WorldMapLevelSettings>());
  // The tip-toe list holds this one template, so the level spawned after accepting must be named
  // "Path".
  lists->gameModes.push_back({"", flow_test::GameModeType::GameTipToe,
                              {world.AddTemplate("Path", flow_test::LevelSpec("LevelTipToe").NoPodium())}});
  auto& engine = world.host.GetEngine();
  eng::GameObject* screen = engine.CreateGameObject("Choice screen");
  screen->AddComponent<Zarvik::GameChoiceBonus::GameChoiceBonusHideable>();
  screen->SetActive(false);
  eng::GameObject* path = engine.CreateGameObject("Tip-toe sign");
  path->AddComponent<Zarvik::TipToe::GameTipToeHideable>();
  path->SetActive(false);
  // The hiders get an object of their own that stays active, apart from the two objects they
  // switch.
  eng::GameObject* hiders = engine.CreateGameObject("Hiders");
  hiders->AddComponent<Zarvik::GameChoiceBonus::GameChoiceBonusHider>();
  hiders->AddComponent<Zarvik::TipToe::GameTipToeHider>();
  world.BuildScene();
  Zarvik::Global::GlobalEvents::ScenePreLoadedAfterSplash.Call();
  world.Start();
  // Still hidden after Start, so showing it must come from entering the choice mode in Play.
  EXPECT_FALSE(screen->IsActiveSelf());
  world.Play();
  ASSERT_TRUE(screen->IsActiveSelf()) << "a hideable saved inactive is still found and shown in its mode";

  Strings seen;
  // Each handler reads an object at the moment its event arrives: the choice screen on acceptance
  // and on entering tip-toe, the tip-toe sign on leaving the choice.
  struct Probe {
    Strings* seen;
    eng::GameObject* screen;
    eng::GameObject* path;
    void OnAccepted(Zarvik::Game::GameModeType) {
      seen->push_back(std::string("accepted, screen ") + (screen->IsActiveSelf() ? "shown" : "hidden"));
    }
    void OnExit() { seen->push_back(std::string("exit, tip-toe ") + (path->IsActiveSelf() ? "shown" : "hidden")); }
    void OnEnter() { seen->push_back(std::string("enter, screen ") + (screen->IsActiveSelf() ? "shown" : "hidden")); }
  } probe{&seen, screen, path};
  // Declared after `probe`, so it is destroyed first and does not outlive the object its handlers
  // are bound to.
  Kestrin::SubscriptionSet listening;
  namespace Choice = Zarvik::GameChoiceBonus;
  listening.Add(Choice::GameChoiceBonusEvents::GameChoiceBonusAccepted, Kestrin::Bind<&Probe::OnAccepted>(&probe))
      .Add(Choice::GameChoiceBonusEvents::ExitGameChoiceBonusState, Kestrin::Bind<&Probe::OnExit>(&probe))
      .Add(Zarvik::TipToe::GameTipToeEvents::EnterGameTipToeState, Kestrin::Bind<&Probe::OnEnter>(&probe));
  // No step follows, so acceptance, exit and entry all happen inside this call; the screen becomes
  // hidden between the acceptance and the tip-toe entry.
  world.manager->GetGameChoiceBonusState()->AcceptGameModeByIndex(0);
  EXPECT_EQ(seen, (Strings{"accepted, screen shown", "exit, tip-toe hidden", "enter, screen hidden"}));
  EXPECT_FALSE(screen->IsActiveSelf());
  EXPECT_TRUE(path->IsActiveSelf());
  EXPECT_EQ(world.generation->TryGetSpawnedLevel()->GetGameObject()->GetName(), "Path");
}

}  // namespace
