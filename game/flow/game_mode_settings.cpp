/*
 * Ties the display entries to their asset fields, finds an entry by mode and checks at load that
 * no needed mode lacks one. CheckContent collects the needed modes from the game settings the
 * index loads, looks each up with GetGameModeInfoOfType, and last renames the entries through
 * OnValidate.
 */
#include "game/flow/game_mode_settings.h"

#include <map>
#include <string>

#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "game/flow/game_settings.h"
#include "game/levels/i_level.h"
#include "game/levels/level_game_choice_bonus.h"

namespace Zarvik::Game {

void GameModeInfo::DescribeFields(eng::Fields<GameModeInfo>& f) {
  f("name", &GameModeInfo::name)("gameModeType", &GameModeInfo::gameModeType)
      .Range(0, 9)("rewardMultiplier", &GameModeInfo::rewardMultiplier)("gameModeRules", &GameModeInfo::gameModeRules)(
          "tileLobbySharedMaterial", &GameModeInfo::tileLobbySharedMaterial)("gameModeInfoSprite",
                                                                             &GameModeInfo::gameModeInfoSprite)(
          "gameModeRulesSprite", &GameModeInfo::gameModeRulesSprite)("gameModeRulesSpriteSize",
                                                                     &GameModeInfo::gameModeRulesSpriteSize);
}

void GameModeInfo::OnValidate() { name = std::string(GameModeTypeName(gameModeType)); }

void GameModeSettings::DescribeFields(eng::Fields<GameModeSettings>& f) { f("gameModes", &GameModeSettings::gameModes); }

// The result points into gameModes, so it goes stale if the vector is changed. Of two entries for
// one mode the later is never returned.
const GameModeInfo* GameModeSettings::GetGameModeInfoOfType(Game::GameModeType type) const {
  for (const GameModeInfo& info : gameModes)
    if (info.gameModeType == type) return &info;
  return nullptr;
}

void GameModeSettings::OnValidate() {
  for (GameModeInfo& info : gameModes) info.OnValidate();
}

void GameModeSettings::CheckContent(GameModeSettings& settings, eng::ContentCheck& check) {
  // The modes players see: the world map's last tile, and every mode the levels play or offer, with the
  // first settings file that lists a level of it.
  std::map<GameModeType, std::string> needed{{GameModeType::RandomInfo, ""}};
  // Without an index there are no level lists to read, and only RandomInfo is checked.
  if (const eng::Resources* index = check.Index()) {
    for (const GameSettings* game : index->LoadAll<GameSettings>()) {
      for (const auto& group : game->levelSettingsGroups)
        for (const eng::Template* tpl : group.levels) {
          // Reads the level component from the prototype, so no level is spawned. Null entries are
          // skipped here; GameSettings::CheckContent refuses them.
          const ILevel* level = tpl ? tpl->Prototype(index).GetComponent<ILevel>() : nullptr;
          if (!level) continue;
          // emplace leaves a mode that is already in the map alone, so RandomInfo keeps its empty
          // path even when a level plays it, and its message then names no settings file.
          needed.emplace(level->GetGameMode(), game->GetPath());
          if (const auto* choice = dynamic_cast<const LevelGameChoiceBonus*>(level))
            for (const auto& offer : choice->gameModes) needed.emplace(offer.gameModeType, game->GetPath());
        }
    }
  }
  for (const auto& [mode, listedIn] : needed) {
    if (settings.GetGameModeInfoOfType(mode)) continue;
    std::string problem = "has no entry for " + std::string(GameModeTypeName(mode));
    if (!listedIn.empty()) problem += ", which the levels of " + listedIn + " play";
    check.Refuse("gameModes", problem);
  }
  // Can come last because the search above compares gameModeType, not the name.
  settings.OnValidate();
}

}  // namespace Zarvik::Game
