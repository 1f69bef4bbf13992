#include "tools/race_driver/play_through.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/key_value_store.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/lobby_events.h"
#include "game/levels/mode_events.h"
#include "tools/race_driver/autopilot.h"
#include "tools/race_driver/race_driver.h"

namespace Tools {

PlayThrough::PlayThrough(int levelsToPlay, Print printLine) : levels(levelsToPlay), print(std::move(printLine)) {
  // The player's racer is steered for the whole run, across scene loads.
  if (eng::Engine::Current()) {
    eng::GameObject* pilot = eng::CreateGameObject("Autopilot");
    eng::KeepAcrossLoads(pilot);
    pilot->AddComponent<Autopilot>();
  }
  // The state is set before its enter events, so each of them can name it.
  listening.Add(Zarvik::Lobby::LobbyEvents::EnterLobbyStartState, Kestrin::Bind<&PlayThrough::OnEnterLobby>(this))
      .Add(Zarvik::Lobby::LobbyEvents::PostEnterLobbyStartState, Kestrin::Bind<&PlayThrough::OnPostEnterLobby>(this))
      .Add(Zarvik::Game::GameEvents::EnterGameState, Kestrin::Bind<&PlayThrough::OnEnterGame>(this))
      .Add(Zarvik::GameChoiceBonus::GameChoiceBonusEvents::EnterGameChoiceBonusState,
           Kestrin::Bind<&PlayThrough::OnEnterChoice>(this));
}

void PlayThrough::PrintState() {
  auto* manager = Zarvik::Global::GlobalGameManager::GetInstance();
  if (manager && manager->GetCurrentState()) print(std::string("state ") + manager->GetCurrentState()->GetStateName());
}

void PlayThrough::OnEnterLobby() {
  PrintState();
  // The driver plays by itself from the first lobby on, until the lobby that ends the last level; it acts on
  // the lobby's next event, in this same switch.
  const bool last = played + (away ? 1 : 0) >= levels;
  if (auto* engine = eng::Engine::Current())
    if (auto* driver = engine->FindObjectOfType<RaceDriver>()) driver->autoPlay = !last;
}

void PlayThrough::OnPostEnterLobby() {
  if (away) ++played;
  away = false;
}

void PlayThrough::OnEnterGame() {
  away = true;
  PrintState();
}

void PlayThrough::OnEnterChoice() {
  away = true;
  PrintState();
}

std::vector<std::string> PlayThrough::StoredLines(const eng::KeyValueStore& store) {
  std::vector<std::string> lines;
  for (const char* key : {"level", "coins", "bricks"})
    lines.push_back(std::string("stored ") + key + " " + std::to_string(store.GetInt(key, 0)));
  return lines;
}

}  // namespace Tools
