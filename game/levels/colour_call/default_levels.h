#pragma once
// The default mode's two kinds of level: LevelDefault colours its tiles from a bag weighted per content;
// LevelDefaultWithPredefinedColors gives every saved point the content chosen for it when the layout was
// saved. Both weight the colour call per content and pay coins for the first place.
#include <optional>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "framework/utils/exclusive_random.h"
#include "game/economy/in_game_currency_type.h"
#include "game/levels/colour_call/level_with_disappear_tiles.h"

namespace Zarvik::Game {

/// Whether colour-call weights give the call something to pick: all equal (every content in turn) or at
/// least one above 0.
bool CallWeightsCanPick(const std::vector<int>& weights);
/// The first place's coin reward times `multiplier`, halves to even; 0 without a reward list.
int FirstPlaceRewardTimes(float multiplier);

class LevelDefault : public LevelWithDisappearTiles {
 public:
  ENG_COMPONENT(LevelDefault)

  struct ContentProbabilityInfo {
    /// Share of the level's tiles that carry this content: entries per bag cycle.
    int tilesCountOnLevelRatio = 1;
    /// This content's weight in the colour call.
    int contentShowOnNextCountdownRatio = 1;
    static void DescribeFields(eng::Fields<ContentProbabilityInfo>& f);
  };

  /// One per content of the settings, in the same order.
  std::vector<ContentProbabilityInfo> contentProbabilityInfos;

  GameModeType GetGameMode() const override { return GameModeType::GameDefault; }
  InGameCurrencyType GetRewardCurrencyType() const { return InGameCurrencyType::coins; }
  int GetMaxRewardAmount(float multiplier) const { return FirstPlaceRewardTimes(multiplier); }
  /// Index i of the contents as many times as its tile ratio, drawn from a bag filled at the first tile.
  /// A bag the ratios leave empty (refused at load) is logged and the plain content bag used instead.
  const TileContent* GetNextContentForSpawnedTile() override;
  /// The call weights, in entry order.
  std::vector<int> GetContentsProbabilityPercentageList() override;
  /// One entry per content: (1, 1) appended while short, the last removed while long.
  void OnEditorValidate() override;
  /// Reorders the saved points at random, each drawn once.
  void ShuffleTilesPositions();

  static void DescribeFields(eng::Fields<LevelDefault>& f);
  /// Refuses ratio lists of another length than the contents, ratios that colour no tile and call weights
  /// that pick nothing.
  static void CheckContent(const LevelDefault& level, eng::ContentCheck& check);

 protected:
  /// The editor's validation first, so a level written in code or with a short list still has an entry
  /// per content.
  void OnCreated() override;

 private:
  std::optional<Kestrin::Utils::ExclusiveRandom<int>> randomIndexListIndex;
};

class TilePredefinedColorEditorHelper;

class LevelDefaultWithPredefinedColors : public LevelWithDisappearTiles {
 public:
  ENG_COMPONENT(LevelDefaultWithPredefinedColors)

  /// The content index of the tile at each saved point, in point order (written by the layout save).
  std::vector<int> tilesContentIndex;
  /// The colour-call weights, one per content.
  std::vector<int> nextCountdownContentRatio;

  GameModeType GetGameMode() const override { return GameModeType::GameDefault; }
  InGameCurrencyType GetRewardCurrencyType() const { return InGameCurrencyType::coins; }
  int GetMaxRewardAmount(float multiplier) const { return FirstPlaceRewardTimes(multiplier); }
  /// The content of the next point's index. A point without a valid index (refused at load) is logged and
  /// takes the plain content bag's next content.
  const TileContent* GetNextContentForSpawnedTile() override;
  /// The weight list itself.
  std::vector<int> GetContentsProbabilityPercentageList() override { return nextCountdownContentRatio; }
  void OnEditorValidate() override { ValidateNextCountdownContentRatio(); }
  /// One weight per content: 1 appended while short, the last removed while long.
  void ValidateNextCountdownContentRatio();
  int GetTilesContentCount_EditorOnly() const { return static_cast<int>(nextCountdownContentRatio.size()); }

  void OnTileForEditorSpawned(ITile* tile, int tileIndex) override;
  void OnTilePositionSaved(ITile* tile, int tileIndex) override;
  /// Trims the index list to the points and logs when not every content is used.
  void OnTilesPositionsSaveFinished() override;

  /// The save's last step on any index list: trimmed to `points` entries, then the error "Only {0} of {1}
  /// content used. All tile content should be used." when the distinct indexes are not `weights` many.
  /// Returns whether every content is used.
  static bool FinishContentIndexSave(std::vector<int>& indexes, std::size_t points, std::size_t weights);

  static void DescribeFields(eng::Fields<LevelDefaultWithPredefinedColors>& f);
  /// Refuses an index list of another length than the points or with an index outside the contents, a
  /// weight list of another length than the contents, and weights that pick nothing.
  static void CheckContent(const LevelDefaultWithPredefinedColors& level, eng::ContentCheck& check);

 protected:
  void OnCreated() override;

 private:
  int nextTileIndex = 0;
};

/// The editor's choice of colour on a tile of a predefined-colour layout; no effect in play.
class TilePredefinedColorEditorHelper : public eng::Component {
 public:
  ENG_COMPONENT(TilePredefinedColorEditorHelper)

  eng::Ref<LevelDefaultWithPredefinedColors> level;
  int contentIndex = 0;

  /// With a level, clamps the index into 0 .. the level's weights - 1.
  void OnEditorValidate();

  static void DescribeFields(eng::Fields<TilePredefinedColorEditorHelper>& f);
};

}  // namespace Zarvik::Game
