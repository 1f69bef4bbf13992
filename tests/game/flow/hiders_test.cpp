// State hiders from the start scene on: every marked object starts hidden, found even when saved inactive,
// and appears only in its own state.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "framework/events/callback.h"
#include "framework/events/subscriptions.h"
#include "game/flow/ab_version.h"
#include "game/flow/global_events.h"
#include "game/flow/lobby_events.h"
#include "game/flow/lobby_hider.h"
#include "game/levels/mode_events.h"
#include "game/levels/mode_hiders.h"
#include "meta/orlesk_sdk.h"
#include "start_up_run.h"

namespace start_up_test {
namespace {

using Zarvik::Global::GlobalEvents;
using Zarvik::Lobby::LobbyEvents;

/// A lobby object that counts its creation hook, which runs only when it is first active.
class CountedLobbyHideable : public Zarvik::Lobby::LobbyHideable {
 public:
  ENG_COMPONENT(CountedLobbyHideable)
  int created = 0;

 protected:
  void OnCreated() override {
    LobbyHideable::OnCreated();
    ++created;
  }
};

/// One state's hider and marked objects in the main scene: one saved active, one saved inactive.
struct StateObjects {
  std::string state;
  std::vector<eng::GameObject*> objects;
};

/// Objects of the main scene in creation order, with the active flag each is saved with.
using SavedObjects = std::vector<std::pair<eng::GameObject*, bool>>;

eng::GameObject* MakeInactive(eng::Scene& s, const std::string& name, SavedObjects& saved, bool active) {
  eng::GameObject* g = s.CreateGameObject(name);
  g->SetActive(false);
  saved.emplace_back(g, active);
  return g;
}

template <class Hider, class Hideable>
StateObjects AddState(eng::Scene& s, const std::string& state, SavedObjects& saved) {
  MakeInactive(s, state + " hider", saved, true)->AddComponent<Hider>();
  StateObjects out{state, {}};
  for (const bool active : {true, false}) {
    eng::GameObject* g = MakeInactive(s, state + (active ? " object" : " saved inactive"), saved, active);
    g->AddComponent<Hideable>();
    out.objects.push_back(g);
  }
  return out;
}

/// Every mode's state, with its enter and exit events.
struct ModeState {
  std::string name;
  Kestrin::Event<>* enter;
  Kestrin::Event<>* exit;
};

const std::vector<ModeState>& Modes() {
  using namespace Zarvik;
  static const std::vector<ModeState> modes = {
      {"GameDefault", &GameDefault::GameDefaultEvents::EnterGameDefaultState, &GameDefault::GameDefaultEvents::ExitGameDefaultState},
      {"GameArena", &GameArena::GameArenaEvents::EnterGameArenaState, &GameArena::GameArenaEvents::ExitGameArenaState},
      {"GameBonus", &GameBonus::GameBonusEvents::EnterGameBonusState, &GameBonus::GameBonusEvents::ExitGameBonusState},
      {"GamePerfectMatch", &PerfectMatch::GamePerfectMatchEvents::EnterGamePerfectMatchState,
       &PerfectMatch::GamePerfectMatchEvents::ExitGamePerfectMatchState},
      {"GameTipToe", &TipToe::GameTipToeEvents::EnterGameTipToeState, &TipToe::GameTipToeEvents::ExitGameTipToeState},
      {"GameDefaultTrivia", &GameDefaultTrivia::GameDefaultTriviaEvents::EnterGameDefaultTriviaState,
       &GameDefaultTrivia::GameDefaultTriviaEvents::ExitGameDefaultTriviaState},
      {"GameFallio", &GameFallio::GameFallioEvents::EnterGameFallioState, &GameFallio::GameFallioEvents::ExitGameFallioState},
      {"GameTrellon", &GameTrellon::GameTrellonEvents::EnterGameTrellonState,
       &GameTrellon::GameTrellonEvents::ExitGameTrellonState},
      {"GameChoiceBonus", &GameChoiceBonus::GameChoiceBonusEvents::EnterGameChoiceBonusState,
       &GameChoiceBonus::GameChoiceBonusEvents::ExitGameChoiceBonusState},
  };
  return modes;
}

class HidersTest : public ::testing::Test {
 protected:
  void StartUp(std::optional<int> abMeta = std::nullopt) {
    run = std::make_unique<StartUpRun>(StartUpOptions{.abMeta = abMeta, .buildMain = [this](eng::Scene& s) { BuildMain(s); }});
    probe.listening.Add(GlobalEvents::ScenePostLoadedAfterSplash, Kestrin::Callback<>::Of<&Probe::OnPostLoaded>(&probe));
    run->host.AdvanceSeconds(4);
    ASSERT_TRUE(run->MainLoaded());
  }

  void BuildMain(eng::Scene& s) {
    using namespace Zarvik;
    // As a scene file does it: every object made inactive first, then each given its saved flag in order, so a
    // hider sees the objects after it, not yet active.
    SavedObjects saved;
    states.push_back(AddState<Lobby::LobbyHider, CountedLobbyHideable>(s, "Lobby", saved));
    states.push_back(AddState<GameDefault::GameDefaultHider, GameDefault::GameDefaultHideable>(s, "GameDefault", saved));
    states.push_back(AddState<GameArena::GameArenaHider, GameArena::GameArenaHideable>(s, "GameArena", saved));
    states.push_back(AddState<GameBonus::GameBonusHider, GameBonus::GameBonusHideable>(s, "GameBonus", saved));
    states.push_back(AddState<PerfectMatch::GamePerfectMatchHider, PerfectMatch::GamePerfectMatchHideable>(s, "GamePerfectMatch", saved));
    states.push_back(AddState<TipToe::GameTipToeHider, TipToe::GameTipToeHideable>(s, "GameTipToe", saved));
    states.push_back(AddState<GameDefaultTrivia::GameDefaultTriviaHider, GameDefaultTrivia::GameDefaultTriviaHideable>(
        s, "GameDefaultTrivia", saved));
    states.push_back(AddState<GameFallio::GameFallioHider, GameFallio::GameFallioHideable>(s, "GameFallio", saved));
    states.push_back(AddState<GameTrellon::GameTrellonHider, GameTrellon::GameTrellonHideable>(s, "GameTrellon", saved));
    states.push_back(AddState<GameChoiceBonus::GameChoiceBonusHider, GameChoiceBonus::GameChoiceBonusHideable>(
        s, "GameChoiceBonus", saved));
    for (auto [g, active] : saved) g->SetActive(active);
  }

  /// The states whose objects are active now, each named once.
  std::vector<std::string> ShownStates() const {
    std::vector<std::string> shown;
    for (const auto& st : states) {
      int active = 0;
      for (auto* g : st.objects) active += g->IsActiveSelf() ? 1 : 0;
      if (active == static_cast<int>(st.objects.size())) shown.push_back(st.state);
      else if (active != 0) shown.push_back(st.state + " (partly)");
    }
    return shown;
  }

  struct Probe {
    HidersTest* test;
    std::vector<std::string> shownAtPostLoaded{"not raised"};
    Kestrin::SubscriptionSet listening{};
    void OnPostLoaded() { shownAtPostLoaded = test->ShownStates(); }
  } probe{this};

  std::vector<StateObjects> states;
  std::unique_ptr<StartUpRun> run;
};

TEST_F(HidersTest, EveryMarkedObjectHasBeenActiveOnceAndIsHiddenBeforeTheLastStartUpEvent) {
  StartUp();
  EXPECT_EQ(probe.shownAtPostLoaded, std::vector<std::string>{});
  for (auto* g : states[0].objects) {
    SCOPED_TRACE(g->GetName());
    EXPECT_EQ(g->GetComponent<CountedLobbyHideable>()->created, 1) << "inactive ones are found and created too";
  }
}

TEST_F(HidersTest, EachStateShowsItsOwnObjectsFromItsEnterToItsExit) {
  StartUp();
  LobbyEvents::EnterLobbyStartState.Call();
  EXPECT_EQ(ShownStates(), std::vector<std::string>{"Lobby"});
  LobbyEvents::ExitLobbyStartState.Call();
  EXPECT_EQ(ShownStates(), std::vector<std::string>{});
  for (const auto& mode : Modes()) {
    SCOPED_TRACE(mode.name);
    mode.enter->Call();
    EXPECT_EQ(ShownStates(), std::vector<std::string>{mode.name});
    mode.exit->Call();
    EXPECT_EQ(ShownStates(), std::vector<std::string>{});
  }
}

TEST_F(HidersTest, BackFromTheMetaRoomsTheLobbyObjectsReturnInTheMetaBranchOnly) {
  using Orlesk::Meta::OrleskSDK;
  for (const int abMeta : {1, 0}) {
    SCOPED_TRACE(abMeta);
    states.clear();
    StartUp(abMeta);
    // In the control branch the meta is never started by the game; start it by hand to see that the lobby
    // hider is not listening.
    OrleskSDK::Api.Initialize();
    LobbyEvents::EnterLobbyStartState.Call();
    LobbyEvents::ExitLobbyStartState.Call();  // the lobby hides as the meta rooms open
    OrleskSDK::Api.OpenMeta();
    OrleskSDK::Api.CloseMeta();
    EXPECT_EQ(ShownStates(), abMeta == 1 ? std::vector<std::string>{"Lobby"} : std::vector<std::string>{});
    EXPECT_EQ(run->host.Logs().Count(eng::LogType::Error), 0);
    run.reset();
  }
}

}  // namespace
}  // namespace start_up_test
