#include "game/racers/finish_pedestal.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"
#include "game/flow/global_game_manager.h"
#include "game/racers/character.h"
#include "game/racers/player_manager.h"

namespace Zarvik::Game {

void FinishPedestal::DescribeFields(eng::Fields<FinishPedestal>& f) {
  f("pedestalPoints1", &FinishPedestal::pedestalPoints1)("pedestalPoints123", &FinishPedestal::pedestalPoints123);
}

void FinishPedestal::OnEnabled() {
  listening.Add(GameEvents::AfterGenerationReset, Kestrin::Bind<&FinishPedestal::OnAfterGenerationReset>(this));
}

void FinishPedestal::OnDisabled() {
  Base::OnDisabled();
  listening.Clear();
}

void FinishPedestal::OnAfterGenerationReset() { characters.clear(); }

int FinishPedestal::GetPlacesCount() const {
  const auto* manager = Global::GlobalGameManager::GetInstance();
  if (manager && manager->IsGameState() && manager->TryGetGameState()->GetGameModeType() == GameModeType::GameTrellon)
    return 1;
  return MaxPlacesCount;
}

bool FinishPedestal::HasPlayerOnPedestal() const { return GetPlayerPlaceIndexOrNone() >= 0; }

bool FinishPedestal::HasAvailablePlaces() const { return static_cast<int>(GetCharacters().size()) < GetPlacesCount(); }

int FinishPedestal::GetPlayerPlaceIndex() const { return std::max(0, GetPlayerPlaceIndexOrNone()); }

int FinishPedestal::GetPlayerPlaceIndexOrNone() const {
  const auto* player = PlayerManager::GetInstance();
  const Character* own = player ? player->character.Get() : nullptr;
  if (!own) return -1;
  const std::vector<Character*> on = GetCharacters();
  const auto it = std::find(on.begin(), on.end(), own);
  return it == on.end() ? -1 : static_cast<int>(it - on.begin());
}

std::vector<Character*> FinishPedestal::GetCharacters() const {
  std::vector<Character*> out;
  for (const auto& c : characters)
    if (Character* live = c.Get()) out.push_back(live);
  return out;
}

bool FinishPedestal::TryTakePlace(Character* character) {
  if (!character || !HasAvailablePlaces()) return false;
  const std::vector<Character*> on = GetCharacters();
  if (std::find(on.begin(), on.end(), character) != on.end()) return false;
  const std::size_t place = on.size();
  characters.emplace_back(character);
  const auto& points = GetPlacesCount() == 1 ? pedestalPoints1 : pedestalPoints123;
  if (place < points.size())
    if (eng::Transform* point = points[place].Get()) {
      character->GetTransform()->SetPosition(point->GetPosition());
      character->GetTransform()->SetRotation(point->GetRotation());
    }
  if (!HasAvailablePlaces()) GameEvents::FinishPedestalLimitReached.Call();
  return true;
}

}  // namespace Zarvik::Game
