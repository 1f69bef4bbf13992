/*
 * Reads and writes the player's name in the engine's key-value store, falling back to the default
 * name when there is no engine.
 */
#include "game/economy/player_name/fake_player_name_manager.h"

#include "engine/core/engine.h"
#include "engine/core/key_value_store.h"
#include "framework/events/events.h"

namespace Plinsey {

std::string FakePlayerNameManager::GetPlayerName() {
  auto* engine = eng::Engine::Current();
  if (!engine || !engine->Store().HasKey(FakePlayerNameKey)) return DefaultPlayerName;
  return engine->Store().GetString(FakePlayerNameKey, DefaultPlayerName);
}

void FakePlayerNameManager::SetPlayerName(const std::string& name) {
  if (auto* engine = eng::Engine::Current()) engine->Store().SetString(FakePlayerNameKey, name);
  // Carries no name, so listeners read it back; raised even for an unchanged name.
  Kestrin::Events::FakePlayerNameChanged.Call();
}

}  // namespace Plinsey
