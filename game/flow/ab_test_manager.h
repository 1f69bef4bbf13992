#pragma once
// The game's fixed feature switches. "_Deprecated" switches are kept at the value the shipped game runs with.
namespace Zarvik {

class ABTestManager {
 public:
  ABTestManager() = delete;

  static constexpr bool IsOnly1PlaceToWin_Deprecated() { return false; }
  static constexpr bool IsSuccessAfterFallOnGemsLevel_Deprecated() { return false; }
  static constexpr bool IsShowSingleMissionInGame() { return false; }
  static constexpr bool IsPowerUpsChoiceOf3() { return false; }
  static constexpr bool IsPushesOnlyByBaseballBat() { return false; }
  static constexpr bool IsRandomBotSkinFromPlayerStore_Deprecaated() { return true; }
  static constexpr bool IsLoyalLeaderboard_Deprecated() { return true; }
};

}  // namespace Zarvik
