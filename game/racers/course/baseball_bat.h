#pragma once
// The bat power-up is a count of bat pushes; the bomb thrower a count of bombs. The Character spends them.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"
#include "game/racers/character/callback_list.h"

namespace eng {
class Transform;
}  // namespace eng

namespace Zarvik::Game {

class Character;

class BaseballBat : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(BaseballBat)
  int pushesCount = 0;
  int totalPushesCount = 0;
  CallbackList<> onReset, onActivated, onDeactivated;

  void SetPushesCount(int count) { pushesCount = totalPushesCount = count; }
  void ResetBaseballBat();
  void ActivateBaseballBat();
  bool HasAvailablePushes() const { return pushesCount > 0; }
  /// One push used; the display hears the share left (none of none when the bat was given no pushes).
  void DecreasePushesCount();

  static void DescribeFields(eng::Fields<BaseballBat>& f);

 private:
  Character* Owner() const;
};

class BombThrower : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(BombThrower)
  eng::Ref<eng::Transform> throwPoint;
  int currentBombsCount = 0;
  int totalBombsCount = 0;

  void SetBombsCount(int count) { currentBombsCount = totalBombsCount = count; }
  void ResetBombThrower() { currentBombsCount = totalBombsCount = 0; }
  bool HasBombsToThrow() const { return currentBombsCount > 0; }
  void InitThrowing();
  /// One bomb fewer; the bombs themselves are not part of the game yet.
  void ThrowBomb();
  void StopThrowing();

  static void DescribeFields(eng::Fields<BombThrower>& f);

 private:
  Character* Owner() const;
};

}  // namespace Zarvik::Game
