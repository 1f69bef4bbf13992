#include "game/racers/freeze/freeze_bots_manager.h"

#include <algorithm>

#include "engine/core/time.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"
#include "game/racers/bots_managers.h"
#include "game/racers/character.h"
#include "game/racers/player_manager.h"
#include "game/skins/power_up_skin_events.h"

namespace Zarvik::Game {

using PowerUpSkin::PowerUpSkinEvents;

void FreezeBotsManager::OnCreated() {
  BaseSingleton::OnCreated();
  const auto stop = Kestrin::Bind<&FreezeBotsManager::TryStopFreeze>(this);
  listening.Add(GameEvents::GameSucceed, stop)
      .Add(GameEvents::GameLosed, stop)
      .Add(GameEvents::AfterGenerationReset, stop)
      .Add(GameEvents::ExitGameState, stop);
}

void FreezeBotsManager::OnDestroyed() {
  listening.Clear();
  BaseSingleton::OnDestroyed();
}

std::vector<Character*> FreezeBotsManager::GetCharactersToFreeze(const Character* characterThatRunFreeze) const {
  std::vector<Character*> characters;
  if (const auto* bots = BotsManagers::GetInstance()) characters = bots->GetActiveBots();
  if (const auto* players = PlayerManager::GetInstance())
    if (Character* player = players->GetCharacter()) characters.push_back(player);
  const auto runner = std::find(characters.begin(), characters.end(), characterThatRunFreeze);
  if (runner != characters.end()) characters.erase(runner);
  return characters;
}

bool FreezeBotsManager::TryRunFreeze(Character* character, float seconds) {
  if (IsFreezeRunning()) return false;
  charactersThatRunFreeze.emplace_back(character);
  PowerUpSkinEvents::PowerUpActivated.Call(character, PowerUpType::freeze);
  for (Character* c : GetCharactersToFreeze(character)) c->Freeze();
  duration = seconds;
  // Marked as running before the routine's first step: a freeze of no length ends inside that step, and its
  // stop must find the freeze to end, or the racers would stay frozen with no freeze to thaw them.
  freezeRoutine = eng::RoutineHandle{};
  const eng::RoutineHandle handle = StartRoutine(FreezeRoutine());
  if (freezeRoutine) freezeRoutine = handle;
  return true;
}

void FreezeBotsManager::AddFreezeDuration(float seconds) {
  duration = duration - passedTime + seconds;
  passedTime = 0;
}

eng::Routine FreezeBotsManager::FreezeRoutine() {
  passedTime = 0;
  Character* runner = charactersThatRunFreeze.empty() ? nullptr : charactersThatRunFreeze.back().Get();
  // The first report is made at once and already holds this frame's time; the share is left unclamped, so
  // the last one is negative when the last frame overshoots.
  while (passedTime < duration) {
    passedTime += eng::Time::deltaTime();
    PowerUpSkinEvents::PowerUpProgressChanged.Call(runner, PowerUpType::freeze, 1 - passedTime / duration);
    co_await eng::NextFrame{};
  }
  TryStopFreeze();
}

void FreezeBotsManager::TryStopFreeze() {
  if (!freezeRoutine) return;
  Character* runner = nullptr;
  if (!charactersThatRunFreeze.empty()) {
    runner = charactersThatRunFreeze.back().Get();
    charactersThatRunFreeze.pop_back();
  }
  StopRoutine(*freezeRoutine);
  // Asked again: a bot that left the race meanwhile is not thawed here (its reset clears it).
  for (Character* c : GetCharactersToFreeze(runner)) c->Unfreeze();
  PowerUpSkinEvents::PowerUpDeactivated.Call(runner, PowerUpType::freeze);
  freezeRoutine.reset();
}

}  // namespace Zarvik::Game
