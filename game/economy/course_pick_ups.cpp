/*
 * Places pooled pick-ups on the course and settles who takes them. A spawner that passes its test
 * borrows one element per point from the pool; a racer entering the trigger is then sorted into
 * player or bot, and an accepted touch sends the element back to the pool. The `taken` flag spans
 * one lending: it is cleared on retrieval and set on the first accepted touch.
 */
#include "game/economy/course_pick_ups.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "framework/core/scriptable_manager.h"
#include "framework/pools/pools_manager.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/flow/ab_version.h"
#include "game/flow/game_settings.h"
#include "game/flow/global_events.h"
#include "game/flow/levels_manager.h"
#include "game/racers/bot_settings_manager.h"
#include "game/racers/character.h"
#include "game/racers/player_manager.h"

namespace Zarvik::Game {

void ICoursePickUp::OnRetrieved() {
  PoolableElement::OnRetrieved();
  // Pooled objects are reused, so without this reset a pick-up taken once would ignore every touch
  // in its next lending.
  taken = false;
}

void ICoursePickUp::OnTriggerEntered(eng::Collider& other) {
  // A second collider of the same racer, or another racer, in the step that took it: paid already.
  if (taken || !IsLent()) return;
  Character* character = other.GetGameObject()->GetComponent<Character>();
  // A refused touch leaves `taken` false, so a bot that may not collect passes through and the
  // player can still take the pick-up later.
  if (!character || !TryInteractWithCharacter(*character)) return;
  taken = true;
  Kestrin::PoolsManager::ReturnElement(this);
}

bool ICoursePickUp::TryInteractWithCharacter(Character& character) {
  const PlayerManager* player = PlayerManager::GetInstance();
  // The player is recognised by identity with the manager's character. Without a PlayerManager,
  // each racer falls under the bot rule.
  if (player && player->character.Get() == &character) return TryInteractWithPlayer(character);
  return IsTakenByBot(character);
}

bool ICoursePickUp::TryInteractWithBot(Character& /*character*/) { return BotSettingsManager::CanBotPickUpGems(); }

bool ICoursePickUp::TryInteractWithPlayer(Character& /*character*/) {
  ISoftCurrencyManager* manager = GetManager();
  if (manager) manager->IncreaseCoinsWithoutNotify(1);
  // Read after the credit, so the event carries the new total. With no manager the balance is 0,
  // yet the event and the vibration still go out and the pick-up still counts as taken.
  const int balance = manager ? manager->GetCoinsCount() : 0;
  // The position is read here, while the pick-up still lies on the course; OnTriggerEntered
  // returns it to the pool only afterwards.
  RaisePickUp(GetPosition(), balance);
  Global::GlobalEvents::RequestContiniousRigidVibration.Call();
  return true;
}

ISoftCurrencyManager* Gem::GetManager() const { return GemsManager::GetInstance(); }
void Gem::RaisePickUp(eng::Vector3 position, int balance) {
  Global::GlobalEvents::RequestInGameGemPickUpAnimation.Call(position, balance);
}

ISoftCurrencyManager* Brick::GetManager() const { return BricksManager::GetInstance(); }
void Brick::RaisePickUp(eng::Vector3 position, int balance) {
  Global::GlobalEvents::RequestInGameBrickPickUpAnimation.Call(position, balance);
}

void ICoursePickUpSpawner::OnCreated() {
  if (!CanSpawn()) return;
  // A copy: lending runs hooks that could touch the list.
  const std::vector<Kestrin::Utils::BaseEulerPoint> points = spawnPoints;
  for (const auto& point : points) SpawnCoin(point);
}

bool ICoursePickUpSpawner::IsLevelReached() {
  LevelsManager* levels = LevelsManager::GetInstance();
  // Without a LevelsManager the level is unknown and nothing is spawned.
  if (!levels) return false;
  const auto& settings = Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>();
  // The threshold level itself counts: with showGemsFromLevel at 3, levels 3 and up qualify.
  // Bricks use this same gem setting.
  return levels->GetLevel() >= settings.gemsSettings.showGemsFromLevel;
}

namespace {
// T selects the pool to borrow from. The parent is set before the position and rotation, so that
// the point's values have the last word over whatever reparenting does to the pose. The lambda
// holds `point` by reference, so it must run before this call returns.
template <class T>
void Place(eng::Component& spawner, const Kestrin::Utils::BaseEulerPoint& point) {
  eng::Transform* parent = spawner.GetTransform();
  Kestrin::PoolsManager::RetrieveElement<T>([parent, &point](T* element) {
    element->SetParent(parent);
    element->SetPosition(point.position);
    element->SetRotation(eng::Quaternion::Euler(point.eulerRotation));
  });
}
}  // namespace

bool GemsSpawner::CanSpawn() const {
  // The branch test here and the one in BricksSpawner exclude each other, so of two such spawners
  // on one template at most one places anything.
  return Global::ABVersion::branch == Global::ABBranch::control && IsLevelReached();
}
void GemsSpawner::SpawnCoin(const Kestrin::Utils::BaseEulerPoint& point) { Place<Gem>(*this, point); }
void GemsSpawner::DescribeFields(eng::Fields<GemsSpawner>& f) {
  f("spawnPoints", &GemsSpawner::spawnPoints)("randomGemsCount", &GemsSpawner::randomGemsCount);
}

bool BricksSpawner::CanSpawn() const {
  return Global::ABVersion::branch == Global::ABBranch::metaBranch && IsLevelReached();
}
void BricksSpawner::SpawnCoin(const Kestrin::Utils::BaseEulerPoint& point) { Place<Brick>(*this, point); }
void BricksSpawner::DescribeFields(eng::Fields<BricksSpawner>& f) {
  f("spawnPoints", &BricksSpawner::spawnPoints)("randomBricksCount", &BricksSpawner::randomBricksCount);
}

}  // namespace Zarvik::Game
