#pragma once
// Gems (control branch) and bricks (meta branch) lying on the course from a set level on, placed by the
// spawners of a level template. The player's touch credits one and flies an icon into the counter; bots
// leave bricks alone and sweep gems where the level lets them.
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "framework/pools/poolable_element.h"
#include "framework/utils/base_point.h"

namespace eng {
class Collider;
}

namespace Zarvik::Game {

class Character;
class ISoftCurrencyManager;

/// What the twins Gem and Brick share: the trigger that takes them and the player's credit.
class ICoursePickUp : public Kestrin::PoolableElement {
 public:
  /// The player's: credit and true; a bot's: the bot rule.
  bool TryInteractWithCharacter(Character& character);
  /// Always true: one of the currency, silently, then its in-game pick-up event with the new balance, then
  /// a haptic pulse.
  bool TryInteractWithPlayer(Character& character);
  /// The level's bot settings: CanBotPickUpGems.
  bool TryInteractWithBot(Character& character);

  void OnRetrieved() override;

 protected:
  virtual ISoftCurrencyManager* GetManager() const = 0;
  /// Whether a bot's touch takes this pick-up (without paying anyone).
  virtual bool IsTakenByBot(Character& character) = 0;
  virtual void RaisePickUp(eng::Vector3 position, int balance) = 0;
  /// A racer that touches it may take it; once taken, further touches in the same step do nothing.
  void OnTriggerEntered(eng::Collider& other) override;

 private:
  bool taken = false;
};

class Gem : public ICoursePickUp {
 public:
  ENG_COMPONENT(Gem)

 protected:
  /// As the level's bot settings say.
  bool IsTakenByBot(Character& character) override { return TryInteractWithBot(character); }
  ISoftCurrencyManager* GetManager() const override;
  void RaisePickUp(eng::Vector3 position, int balance) override;
};

class Brick : public ICoursePickUp {
 public:
  ENG_COMPONENT(Brick)

 protected:
  /// Never: bricks are the player's alone.
  bool IsTakenByBot(Character& /*character*/) override { return false; }
  ISoftCurrencyManager* GetManager() const override;
  void RaisePickUp(eng::Vector3 position, int balance) override;
};

/// Places the pick-ups of a level template when the level object is built.
class ICoursePickUpSpawner : public eng::Component {
 public:
  /// One pick-up per point, in spawn order.
  std::vector<Kestrin::Utils::BaseEulerPoint> spawnPoints;

  /// The level and branch test of this spawner's pick-ups.
  virtual bool CanSpawn() const = 0;
  /// Lends one pick-up, placed at `point` under this spawner.
  virtual void SpawnCoin(const Kestrin::Utils::BaseEulerPoint& point) = 0;

 protected:
  /// The spawn test, then every point in order.
  void OnCreated() override;
  /// Whether the current level has reached the settings' `showGemsFromLevel`.
  static bool IsLevelReached();
};

class GemsSpawner : public ICoursePickUpSpawner {
 public:
  ENG_COMPONENT(GemsSpawner)
  /// How many points the level tool draws; also the bonus level's largest gem reward.
  int randomGemsCount = 0;

  /// From `showGemsFromLevel` on, in the control branch.
  bool CanSpawn() const override;
  void SpawnCoin(const Kestrin::Utils::BaseEulerPoint& point) override;
  static void DescribeFields(eng::Fields<GemsSpawner>& f);
};

class BricksSpawner : public ICoursePickUpSpawner {
 public:
  ENG_COMPONENT(BricksSpawner)
  int randomBricksCount = 0;

  /// From `showGemsFromLevel` on, in the meta branch.
  bool CanSpawn() const override;
  void SpawnCoin(const Kestrin::Utils::BaseEulerPoint& point) override;
  static void DescribeFields(eng::Fields<BricksSpawner>& f);
};

}  // namespace Zarvik::Game
