#pragma once
// What a quest counts, stored in the quest record as its integer.
namespace Zarvik {

enum class QuestType : int {
  CollectCoins = 0,
  CollectCrystals = 1,
  CollectPowerUps = 2,
  SkinsUnlock = 3,
  NewLocationPass = 4,
  CompleteLevelWithoutFalling = 5,
  CompleteLevelFirst = 6,
  CompleteLevel = 7,
  Jump = 8,
  Fall = 9,
  ContactObstacle = 10,
  DropDownEnemies = 11,
  BuildConstructions = 12,
  FinishACity = 13,
};

}  // namespace Zarvik
