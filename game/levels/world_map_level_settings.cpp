/*
 * Gives out level templates by mode and index or at random, and validates the lists they come
 * from. A lookup by mode finds the first matching list and leaves the choice of level to that
 * list. A missing mode or an empty list yields null, so callers must test the result. CheckContent
 * also rewrites each entry's label, which is why it takes the settings as non-const.
 */
#include "game/levels/world_map_level_settings.h"

#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "framework/utils/extensions.h"
#include "game/levels/colour_call/level_with_disappear_tiles.h"
#include "game/levels/i_level.h"

namespace Zarvik::WorldMap {

void WorldMapLevelSettings::GameMode::DescribeFields(eng::Fields<GameMode>& f) {
  f("name", &GameMode::name)("gameModeType", &GameMode::gameModeType).Range(0, 9)("levels", &GameMode::levels);
}

void WorldMapLevelSettings::DescribeFields(eng::Fields<WorldMapLevelSettings>& f) {
  f("gameModes", &WorldMapLevelSettings::gameModes);
}

const eng::Template* WorldMapLevelSettings::GameMode::GetLevelTemplateAtIndex(int index) const {
  if (levels.empty()) {
    eng::Log::Error("The world-map level list of " + std::string(Game::GameModeTypeName(gameModeType)) +
                    " is empty: it has no level to give.");
    return nullptr;
  }
  // The index may run past either end: with three levels, 3 comes back to level 0 and -1 to level
  // 2. The empty list has to be turned away first, as it has no position to wrap to.
  return levels[static_cast<std::size_t>(Extensions::CalculateCircleIndex(levels, index))];
}

const eng::Template* WorldMapLevelSettings::GameMode::GetRandomLevelTemplate() const {
  // Goes through the indexed lookup so that an empty list logs the same error and gives null, and
  // no element is drawn from nothing.
  if (levels.empty()) return GetLevelTemplateAtIndex(0);
  return Extensions::GetRandomElement(levels);
}

const WorldMapLevelSettings::GameMode* WorldMapLevelSettings::FindGameMode(Game::GameModeType mode) const {
  // The first match wins, so a second list of the same mode is not reached by mode. The returned
  // pointer refers into gameModes and must not be kept across a change to that vector.
  for (const GameMode& entry : gameModes)
    if (entry.gameModeType == mode) return &entry;
  return nullptr;
}

const eng::Template* WorldMapLevelSettings::GetLevelTemplateAtIndex(Game::GameModeType mode, int index) const {
  const GameMode* entry = FindGameMode(mode);
  return entry ? entry->GetLevelTemplateAtIndex(index) : nullptr;
}

const eng::Template* WorldMapLevelSettings::GetRandomLevelTemplate() const {
  std::vector<const GameMode*> candidates;
  for (const GameMode& entry : gameModes)
    if (entry.gameModeType != Game::GameModeType::GameBonus) candidates.push_back(&entry);
  if (candidates.empty()) return nullptr;
  // The draw is uniform over lists, not over levels. With one list of 1 level and one of 9, the
  // lone level comes up half the time and each of the others one time in eighteen. An empty list
  // can be drawn too and then gives null.
  return Extensions::GetRandomElement(candidates)->GetRandomLevelTemplate();
}

void WorldMapLevelSettings::CheckContent(WorldMapLevelSettings& settings, eng::ContentCheck& check) {
  for (std::size_t i = 0; i < settings.gameModes.size(); ++i) {
    GameMode& entry = settings.gameModes[i];
    const std::string at = "gameModes[" + std::to_string(i) + "]";
    // The label is refreshed before any refusal, so it shows the true level count even for an
    // entry that is refused.
    entry.SetNameInInspector(std::string(Game::GameModeTypeName(entry.gameModeType)) + ", levels = " +
                             std::to_string(entry.levels.size()));
    if (!Game::HasGameState(entry.gameModeType))
      check.Refuse(at + ".gameModeType", "names " + std::string(Game::GameModeTypeName(entry.gameModeType)) +
                                             ", which no game state plays; a bonus list is of one of the eight playable modes");
    if (entry.levels.empty()) check.Refuse(at + ".levels", "is empty: a mode's list needs at least one level");
    for (std::size_t k = 0; k < entry.levels.size(); ++k) {
      const eng::Template* tpl = entry.levels[k];
      // A null entry and a template without a level on its root both end as null here and share
      // one refusal.
      const Game::ILevel* level = tpl ? tpl->Prototype(check.Index()).GetComponent<Game::ILevel>() : nullptr;
      const std::string field = at + ".levels[" + std::to_string(k) + "]";
      // Each level gets at most one refusal, the first that applies. The mode comparison is
      // skipped when the entry's own mode has no game state, since that was refused above and
      // would otherwise be repeated for each level.
      if (!level) {
        check.Refuse(field, "names no template with a level (ILevel) on its root");
      } else if (Game::HasGameState(entry.gameModeType) && level->GetGameMode() != entry.gameModeType) {
        // A file on another mode's class would be built and played by the wrong rules.
        check.Refuse(field, "names " + tpl->ResourcePath() + ", whose level class plays " +
                                std::string(Game::GameModeTypeName(level->GetGameMode())) + "; a list of " +
                                std::string(Game::GameModeTypeName(entry.gameModeType)) + " holds levels of that mode's class");
      } else if (const auto* colourCall = dynamic_cast<const Game::LevelWithDisappearTiles*>(level);
                 colourCall && colourCall->GetTilesContent().size() == 1) {
        // As in the level list: the colour board would hide at its reset and stay hidden for the run.
        check.Refuse(field, "names " + tpl->GetName() +
                                ", a colour-call level with a single tile content: its colour board would hide for "
                                "the rest of the run; give it two contents or more");
      }
    }
  }
}

}  // namespace Zarvik::WorldMap
