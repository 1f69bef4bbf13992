#pragma once
// Level templates per mode, from which an accepted bonus choice takes its level, each mode's list walked in
// order across wins and wrapping round. The world map's own use of it comes with the world map.
#include <string>
#include <vector>

#include "engine/assets/content_validation.h"
#include "engine/assets/fields_fwd.h"
#include "framework/core/scriptable_manager.h"
#include "game/levels/game_mode_type.h"

namespace eng {
class Template;
}  // namespace eng

namespace Zarvik::WorldMap {

class WorldMapLevelSettings : public Kestrin::IAutoLoadableScriptable {
 public:
  struct GameMode {
    /// The editor's label, "<mode>, levels = <count>"; rewritten at load.
    std::string name;
    Game::GameModeType gameModeType = Game::GameModeType::GameBonus;
    /// Level templates in play order.
    std::vector<const eng::Template*> levels;

    Game::GameModeType ModeType() const { return gameModeType; }
    int LevelsCount() const { return static_cast<int>(levels.size()); }
    /// The level at `index` wrapped round the list (a negative index too); none (logged) for an empty list.
    const eng::Template* GetLevelTemplateAtIndex(int index) const;
    /// A level drawn uniformly; none (logged) for an empty list.
    const eng::Template* GetRandomLevelTemplate() const;
    void SetNameInInspector(std::string label) { name = std::move(label); }
    static void DescribeFields(eng::Fields<GameMode>& f);
  };

  std::vector<GameMode> gameModes;

  /// The level at `index` (wrapped round) of the first list of `mode`; none when no list has the mode, and
  /// none (logged) when that list is empty.
  const eng::Template* GetLevelTemplateAtIndex(Game::GameModeType mode, int index) const;
  /// The first list of `mode`; none when there is none.
  const GameMode* FindGameMode(Game::GameModeType mode) const;
  /// A list drawn uniformly among those not of GameBonus, then a level of it; none when there is no such list.
  const eng::Template* GetRandomLevelTemplate() const;

  static void DescribeFields(eng::Fields<WorldMapLevelSettings>& f);
  /// Refuses an empty list (no index wraps into it), a template without a level and a level on another
  /// mode's class; relabels the lists.
  static void CheckContent(WorldMapLevelSettings& settings, eng::ContentCheck& check);
};

}  // namespace Zarvik::WorldMap
