/*
 * Records finishers in arrival order and matches them to the place points of the variant in use.
 * The list charactersOnPedestal is the shared state: its size is both the number of places taken
 * and the index of the next free point. The variant is chosen again on each query, so a change of
 * game mode takes effect without being stored here. A reset empties the list and then switches the
 * models to match.
 */
#include "game/racers/finish_pedestal.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"
#include "game/flow/global_game_manager.h"
#include "game/racers/character.h"
#include "game/racers/player_manager.h"

namespace Zarvik::Game {

void FinishPedestal::PedestalInfo::DescribeFields(eng::Fields<PedestalInfo>& f) {
  f("mesh", &PedestalInfo::mesh)("points", &PedestalInfo::points);
}

void FinishPedestal::PedestalInfo::Show() {
  if (eng::GameObject* m = mesh.Get()) m->SetActive(true);
}

void FinishPedestal::PedestalInfo::Hide() {
  if (eng::GameObject* m = mesh.Get()) m->SetActive(false);
}

void FinishPedestal::DescribeFields(eng::Fields<FinishPedestal>& f) {
  f("pedestalPoints1", &FinishPedestal::pedestalPoints1)("pedestalPoints123", &FinishPedestal::pedestalPoints123);
}

void FinishPedestal::OnCreated() {
  Base::OnCreated();
  listening.Add(GameEvents::AfterGenerationReset, Kestrin::Bind<&FinishPedestal::ResetCharactersOnPedestal>(this));
}

void FinishPedestal::OnDestroyed() {
  // Dropped before the base teardown so that a later level reset cannot call into a destroyed
  // podium.
  listening.Clear();
  Base::OnDestroyed();
}

bool FinishPedestal::IsOnly1PlaceToWin() const {
  const auto* manager = Global::GlobalGameManager::GetInstance();
  // The state test comes before the state is dereferenced; without a manager or a game state the
  // answer is false, which selects the three-place variant.
  return manager && manager->IsGameState() &&
         manager->TryGetGameState()->GetGameModeType() == GameModeType::GameTrellon;
}

const FinishPedestal::PedestalInfo& FinishPedestal::GetCurrentPedestalInfo() const {
  return IsOnly1PlaceToWin() ? pedestalPoints1 : pedestalPoints123;
}

const std::vector<eng::Ref<eng::Transform>>& FinishPedestal::GetCurrentCharacterPoints() const {
  return GetCurrentPedestalInfo().points;
}

int FinishPedestal::GetPlacesCount() const { return static_cast<int>(GetCurrentCharacterPoints().size()); }

bool FinishPedestal::HasAvailablePlaces() const {
  return static_cast<int>(charactersOnPedestal.size()) < GetPlacesCount();
}

eng::Transform* FinishPedestal::GetNextAvailablePlacePoint() const {
  const auto& points = GetCurrentCharacterPoints();
  const std::size_t next = charactersOnPedestal.size();
  // With one racer already placed, next is 1, the second point. A full podium gives null instead
  // of reading past the list.
  return next < points.size() ? points[next].Get() : nullptr;
}

void FinishPedestal::AddCharacterOnPedestal(Character* character) {
  charactersOnPedestal.emplace_back(character);
  // Tested for equality, so with three places only the third arrival raises the event. Neither
  // capacity nor duplicates are checked here; callers must do that first.
  if (static_cast<int>(charactersOnPedestal.size()) == GetPlacesCount()) GameEvents::FinishPedestalLimitReached.Call();
}

bool FinishPedestal::ContainsCharacterOnPedestal(const Character* character) const {
  return std::find(charactersOnPedestal.begin(), charactersOnPedestal.end(), character) != charactersOnPedestal.end();
}

bool FinishPedestal::HasPlayerOnPedestal() const { return GetPlayerPlaceIndexOrNone() >= 0; }

// Folds the -1 of an absent player into 0.
int FinishPedestal::GetPlayerPlaceIndex() const { return std::max(0, GetPlayerPlaceIndexOrNone()); }

int FinishPedestal::GetPlayerPlaceIndexOrNone() const {
  const auto* player = PlayerManager::GetInstance();
  const Character* own = player ? player->character.Get() : nullptr;
  if (!own) return -1;
  const auto it = std::find(charactersOnPedestal.begin(), charactersOnPedestal.end(), own);
  return it == charactersOnPedestal.end() ? -1 : static_cast<int>(it - charactersOnPedestal.begin());
}

std::vector<Character*> FinishPedestal::GetCharacters() const {
  std::vector<Character*> out;
  for (const auto& c : charactersOnPedestal)
    if (Character* live = c.Get()) out.push_back(live);
  return out;
}

void FinishPedestal::ResetCharactersOnPedestal() {
  charactersOnPedestal.clear();
  ShowPedestalForABTest();
}

void FinishPedestal::ShowPedestalForABTest() {
  // The two variants may share a model: hide first so that the active one ends shown.
  if (IsOnly1PlaceToWin()) {
    pedestalPoints123.Hide();
    pedestalPoints1.Show();
  } else {
    pedestalPoints1.Hide();
    pedestalPoints123.Show();
  }
}

bool FinishPedestal::TryTakePlace(Character* character) {
  if (!character || !HasAvailablePlaces() || ContainsCharacterOnPedestal(character)) return false;
  // Read before the racer is added, because adding moves the next index on by one.
  eng::Transform* point = GetNextAvailablePlacePoint();
  // A place whose point is unset is still taken; the racer just stays where it is.
  if (point) {
    character->GetTransform()->SetPosition(point->GetPosition());
    character->GetTransform()->SetRotation(point->GetRotation());
  }
  AddCharacterOnPedestal(character);
  return true;
}

}  // namespace Zarvik::Game
