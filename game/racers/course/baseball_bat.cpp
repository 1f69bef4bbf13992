/*
 * Counts the uses left of two racer power-ups, a bat and thrown bombs, and announces each change
 * through shared events that carry the owner, the kind of power-up and the share left. The bat
 * also raises callbacks of its own, and ends itself when its count runs out. Bombs are taken from
 * a pool and sent flying one per call, and end only when throwing is stopped from outside.
 */
#include "game/racers/course/baseball_bat.h"

#include <stdexcept>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "framework/pools/pools_manager.h"
#include "game/racers/character.h"
#include "game/racers/power_up_visuals/bomb.h"
#include "game/skins/power_up_skin_events.h"

namespace Zarvik::Game {

using PowerUpSkin::PowerUpSkinEvents;

namespace {
// The casts keep the division from being done in integers: 2 left of 4 gives 0.5, not 0. A total
// of 0 gives 0 instead of a division by zero.
float Share(int left, int total) { return total > 0 ? static_cast<float>(left) / static_cast<float>(total) : 0.0f; }
}  // namespace

void BaseballBat::DescribeFields(eng::Fields<BaseballBat>& f) {
  f("pushesCount", &BaseballBat::pushesCount)("totalPushesCount", &BaseballBat::totalPushesCount);
}

Character* BaseballBat::Owner() const { return GetComponentInParent<Character>(true); }

void BaseballBat::ResetBaseballBat() {
  pushesCount = 0;
  onReset.Invoke();
}

// Only announces the start; pushesCount is not filled here, so it has to be set separately.
void BaseballBat::ActivateBaseballBat() {
  onActivated.Invoke();
  PowerUpSkinEvents::PowerUpActivated.Call(Owner(), PowerUpType::baseball_bat);
}

void BaseballBat::DecreasePushesCount() {
  --pushesCount;
  PowerUpSkinEvents::PowerUpProgressChanged.Call(Owner(), PowerUpType::baseball_bat, Share(pushesCount, totalPushesCount));
  // The last push raises both events in order: with 1 push left of 3, progress 0 goes out first
  // and the deactivation follows.
  if (pushesCount <= 0) {
    onDeactivated.Invoke();
    PowerUpSkinEvents::PowerUpDeactivated.Call(Owner(), PowerUpType::baseball_bat);
  }
}

void BombThrower::DescribeFields(eng::Fields<BombThrower>& f) {
  f("throwPoint", &BombThrower::throwPoint)("currentBombsCount", &BombThrower::currentBombsCount)(
      "totalBombsCount", &BombThrower::totalBombsCount);
}

Character* BombThrower::Owner() const { return GetComponent<Character>(); }

void BombThrower::InitThrowing() { PowerUpSkinEvents::PowerUpActivated.Call(Owner(), PowerUpType::bombs_throw); }

void BombThrower::ThrowBomb() {
  try {
    Bomb* bomb = Kestrin::PoolsManager::RetrieveElement<Bomb>();
    const eng::Transform* own = GetTransform();
    // Without a throw point the bomb starts at the thrower's own position.
    const eng::Vector3 start = throwPoint ? throwPoint->GetPosition() : own->GetPosition();
    // The landing point lies at the height of the thrower's feet.
    const eng::Vector3 end = own->GetPosition() + own->Forward() * bomb->BombTuning().throwDistance;
    bomb->GetTransform()->SetPosition(start);
    bomb->StartFlight(start, end);
  } catch (const std::out_of_range& e) {
    eng::Log::Error(std::string("BombThrower: no Bomb template to throw: ") + e.what(), GetGameObject());
  }
  // Stands after the catch, so a throw that found no template still uses up a bomb and reports
  // progress. Reaching 0 does not announce the end here as it does for the bat; StopThrowing does
  // that.
  --currentBombsCount;
  PowerUpSkinEvents::PowerUpProgressChanged.Call(Owner(), PowerUpType::bombs_throw,
                                                 Share(currentBombsCount, totalBombsCount));
}

void BombThrower::StopThrowing() {
  // Drops the bombs that are left, so throwing can be ended before the count has run out.
  currentBombsCount = 0;
  PowerUpSkinEvents::PowerUpDeactivated.Call(Owner(), PowerUpType::bombs_throw);
}

}  // namespace Zarvik::Game
