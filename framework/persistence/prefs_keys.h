#pragma once
// Store keys the framework itself owns. The texts are the keys of every installed game: never change one,
// misspellings included, or players lose what was kept under it.

namespace Kestrin {

/// Keys of the framework's own settings and tutorial flags. Plain `const char*` so a key passes to any
/// string parameter; compare keys as strings, never as pointers.
class PrefsKeys {
 public:
  PrefsKeys() = delete;

  /// Boolean: sound on.
  static constexpr const char* SoundKey = "sound";
  /// Integer: the player's leaderboard place.
  static constexpr const char* LeaderboardKey = "lebod";
  /// Integer: the player's leaderboard score.
  static constexpr const char* LeaderboardPlayerValueKey = "lebod.val";
  /// Integer: location experience.
  static constexpr const char* LocationExperienceKey = "location.xp_v2";
  /// Boolean: the choice-of-three power-up tutorial was shown.
  static constexpr const char* PowerUpChoiceOf3TutorialKey = "tut.powup.choic3";
  /// Boolean: the finish tutorial was shown.
  static constexpr const char* ShowFinishTutorialKey = "tut.show.finish";
  /// Boolean: the fuel tutorial was shown.
  static constexpr const char* ShowFuelTutorialKey = "tut.show.fuel";
  /// Boolean: the countdown tutorial was shown.
  static constexpr const char* ShowCountdownTutorialKey = "tut.show.countdwon";
  /// Boolean: the pushes tutorial was shown.
  static constexpr const char* ShowPushesTutorialKey = "tut.show.pushes";
  /// Boolean: the Trellon move-forward tutorial was shown.
  static constexpr const char* ShowTrellonMoveForwardTutorialKey = "tut.move.fwd.trellon";
};

/// Keys of the balances and switches shared by every mode of the game.
class PrefsKeysGlobal {
 public:
  PrefsKeysGlobal() = delete;

  /// Integer: coins balance.
  static constexpr const char* CoinsCountKey = "coins";
  /// Integer: gems balance.
  static constexpr const char* GemsCountKey = "gems";
  /// Integer: bricks balance.
  static constexpr const char* BricksCountKey = "bricks";
  /// Integer: vibration is on when it holds 1.
  static constexpr const char* VibrationKey = "vibro";
};

}  // namespace Kestrin
