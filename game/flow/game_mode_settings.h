#pragma once
// The display data of each game mode: the lobby's level badge, the world-map tile's material, the rules of the
// bonus-choice card.
#include <string>
#include <vector>

#include "engine/assets/content_validation.h"
#include "engine/assets/fields_fwd.h"
#include "engine/math/vector.h"
#include "framework/core/scriptable_manager.h"
#include "game/levels/game_mode_type.h"

namespace eng {
class Material;
class Sprite;
}  // namespace eng

namespace Zarvik::Game {

struct GameModeInfo {
  /// The mode's enumerator name; rewritten at load.
  std::string name;
  Game::GameModeType gameModeType = Game::GameModeType::GameDefault;
  float rewardMultiplier = 1;
  std::string gameModeRules;
  const eng::Material* tileLobbySharedMaterial = nullptr;
  const eng::Sprite* gameModeInfoSprite = nullptr;
  const eng::Sprite* gameModeRulesSprite = nullptr;
  eng::Vector2 gameModeRulesSpriteSize{};

  Game::GameModeType GameModeType() const { return gameModeType; }
  const std::string& GetGameModeRules() const { return gameModeRules; }
  const eng::Material* TileLobbySharedMaterial() const { return tileLobbySharedMaterial; }
  const eng::Sprite* GameModeInfoSprite() const { return gameModeInfoSprite; }
  const eng::Sprite* GetGameModeRulesSprite() const { return gameModeRulesSprite; }
  eng::Vector2 GetGameModeRulesSpriteSize() const { return gameModeRulesSpriteSize; }
  float GetRewardMultiplier() const { return rewardMultiplier; }

  /// The editor's rule: the name follows the mode.
  void OnValidate();
  static void DescribeFields(eng::Fields<GameModeInfo>& f);
};

class GameModeSettings : public Kestrin::IAutoLoadableScriptable {
 public:
  std::vector<GameModeInfo> gameModes;

  /// The first entry of `type`, or none.
  const GameModeInfo* GetGameModeInfoOfType(Game::GameModeType type) const;
  /// The editor's rule of every entry.
  void OnValidate();

  static void DescribeFields(eng::Fields<GameModeSettings>& f);
  /// Refuses settings without an entry for RandomInfo (the world map's last tile) or for a mode the level
  /// list plays or offers, then names the entries as the editor did.
  static void CheckContent(GameModeSettings& settings, eng::ContentCheck& check);
};

}  // namespace Zarvik::Game
