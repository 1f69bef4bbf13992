#pragma once
// The central tuning of the game: characters, bombs, tiles, currencies, rewards, gems, experience, the
// memorise and fuel-race modes, and the level list. Loaded once at start, read-only afterwards.
#include <vector>

#include "engine/assets/content_validation.h"
#include "engine/assets/fields_fwd.h"
#include "engine/math/curve.h"
#include "framework/core/scriptable_manager.h"
#include "game/economy/in_game_currency_type.h"

namespace eng {
class Material;
class Mesh;
class Sprite;
class Template;
class Texture2D;
}  // namespace eng

namespace Zarvik::Game {

class GameSettings : public Kestrin::IAutoLoadableScriptable {
 public:
  class CharacterSettings {
   public:
    struct OtherCharactersDetection {
      float detectCharactersLength = 1;
      float detectCharactersRadius = 0.5f;
      static void DescribeFields(eng::Fields<OtherCharactersDetection>& f);
    };
    float rotationLerp = 10;
    float moveSpeed = 5;
    float moveSpeedGiant = 5;
    float jumpMoveSpeed = 4;
    float fallMoveSpeed = 2;
    float jetpackMoveSpeed = 6;
    float jumpTipToeSpeedFrom = 4;
    float jumpTipToeSpeedTo = 2;
    float jumpTipToeSpeedDuration = 0.3f;
    float ragdollTime = 1.5f;
    float ragdollTransitionToNormalStateTime = 0.5f;
    float jumpUpSpeed = 6;
    float jumpUpSpeedSecondFloor = 8;
    float jumpNotCheckGroundTime = 0.2f;
    float pogoJumpSpeed = 6;
    float pogoJumpJumpSpeed = 9;
    float jumpTimeOnPedestal = 0.5f;
    OtherCharactersDetection defaultCharactersDetection;
    OtherCharactersDetection baseballBatCharactersDetection;
    float pushForceByCharacter = 5;
    float pushForceByBaseballBat = 10;
    float shieldsScale = 1;
    /// The bots' random looks.
    std::vector<const eng::Mesh*> botMeshes;
    static void DescribeFields(eng::Fields<CharacterSettings>& f);
  };

  class BombSettings {
   public:
    float explosionRadius = 2;
    /// The layers an explosion hits, one bit per layer.
    int explosionLayerMask = 0;
    float characterPushSpeed = 5;
    float throwDistance = 6;
    /// Flight time is the distance over this speed.
    float speed = 10;
    eng::AnimationCurve ballisticCurve;
    static void DescribeFields(eng::Fields<BombSettings>& f);
  };

  class TilesSettings {
   public:
    const eng::Material* sourceMaterial = nullptr;
    const eng::Material* sharedTransparentMaterial = nullptr;
    /// Seconds the wrong tiles stay away at a colour call.
    float hideTileTime = 2;
    /// The colour call's delay before the first tick, and per tick.
    float preTikDelay = 1;
    float tikDelay = 1;
    int defaultTikCount = 3;
    static void DescribeFields(eng::Fields<TilesSettings>& f);
  };

  class CurrencySettings {
   public:
    struct CurrencyInfo {
      InGameCurrencyType currencyType = InGameCurrencyType::coins;
      const eng::Sprite* currencySprite = nullptr;
      static void DescribeFields(eng::Fields<CurrencyInfo>& f);
    };
    /// A currency's icon is the sprite of its first entry.
    std::vector<CurrencyInfo> currencies;
    static void DescribeFields(eng::Fields<CurrencySettings>& f);
  };

  class RewardSettings {
   public:
    int rewardPerPush = 0;
    /// Coins by podium place index.
    std::vector<int> rewardsForPlace;
    /// Bricks by podium place index.
    std::vector<int> brickRewardForPlace;
    static void DescribeFields(eng::Fields<RewardSettings>& f);
  };

  class GemsSettings {
   public:
    /// The first level number on which gems (control branch) or bricks (meta branch) are placed.
    int showGemsFromLevel = 1;
    static void DescribeFields(eng::Fields<GemsSettings>& f);
  };

  class ExperienceSettings {
   public:
    struct Reward {
      int loseReward = 0;
      int winReward = 0;
      float leaderboardLoseProgress = 0;
      float leaderboardWinProgress = 0;
      static void DescribeFields(eng::Fields<Reward>& f);
    };
    float experienceVisualMultiplier = 1;
    std::vector<Reward> experiencePerStage;
    static void DescribeFields(eng::Fields<ExperienceSettings>& f);
  };

  class GamePerfectMatchSettings {
   public:
    float beforeTikForMemoriseDelay = 1;
    float afterTikForMemoriseDelay = 1;
    int tikCountForMemorise = 3;
    float tikDuration = 1;
    const eng::Texture2D* tileQuestionTexture = nullptr;
    static void DescribeFields(eng::Fields<GamePerfectMatchSettings>& f);
  };

  class GameTrellonSettings {
   public:
    float maxJetpackDuration = 3;
    float jetpackDurationPerFuel = 1;
    /// The template the fuel pool copies; its root carries a CharacterJetpackFuel.
    const eng::Template* jetpackFuelTemplate = nullptr;
    static void DescribeFields(eng::Fields<GameTrellonSettings>& f);
  };

  class LevelSettings {
   public:
    /// The 1-based level number from which the list repeats.
    int loopLevelsFromLevel = 1;
    /// Level templates in play order; each root carries an ILevel.
    std::vector<const eng::Template*> levels;
    /// The editor's rule: a loop start of 0 or less becomes 1, one past the list's end becomes its length.
    void OnValidate();
    static void DescribeFields(eng::Fields<LevelSettings>& f);
  };

  CharacterSettings characterSettings;
  BombSettings bombSettings;
  TilesSettings tileSettings;
  CurrencySettings currencySettings;
  RewardSettings rewardSettings;
  GemsSettings gemsSettings;
  ExperienceSettings experienceSettings;
  GamePerfectMatchSettings gamePerfectMatchSettings;
  GameTrellonSettings gameTrellonSettings;
  std::vector<LevelSettings> levelSettingsGroups;

  /// Entry 0 of levelSettingsGroups, the only group the game plays; std::out_of_range without one.
  const LevelSettings& levelSettings() const;
  /// The colour-call ticks of the running level: the fuel race's own count from its LevelTrellonInfos,
  /// otherwise defaultTikCount. Only inside a game state (the state machine's exception otherwise).
  int tikCount() const;
  /// Writes to the information log the name of every listed level template with more than one power-up
  /// pick-up spawn point among its children. An authoring check; nothing in the game calls it.
  void CheckBooster() const;
  /// The editor's rule of every group.
  void OnValidate();

  static void DescribeFields(eng::Fields<GameSettings>& f);
  /// Refuses what the game cannot play (no level list, a loop start outside the list, an entry without a
  /// level, rewards for fewer places than the podium has), then mends as the editor did.
  static void CheckContent(GameSettings& settings, eng::ContentCheck& check);
};

}  // namespace Zarvik::Game
