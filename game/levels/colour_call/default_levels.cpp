/*
 * Decides which content, and so which colour, each tile of a level gets, and how likely each
 * content is at the colour call. LevelDefault draws contents at random by ratio, while
 * LevelDefaultWithPredefinedColors reads a saved index per point, which its editor hooks write
 * back through a helper component on each tile. Both keep per-content lists parallel to the
 * contents of the tile settings, even out their lengths before the base class is created, and have
 * a CheckContent that refuses bad data.
 */
#include "game/levels/colour_call/default_levels.h"

#include <cmath>
#include <set>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "framework/core/scriptable_manager.h"
#include "game/flow/game_settings.h"
#include "game/levels/i_tile.h"
#include "game/levels/tile_content.h"

namespace Zarvik::Game {

// Equal weights pass whatever their value, so {0, 0} is accepted and so is {0, 3}, while {0, -1}
// is not: its weights differ and none is above 0. An empty list fails.
bool CallWeightsCanPick(const std::vector<int>& weights) {
  if (weights.empty()) return false;
  bool allEqual = true;
  bool anyAbove0 = false;
  for (int w : weights) {
    allEqual = allEqual && w == weights.front();
    anyAbove0 = anyAbove0 || w > 0;
  }
  return allEqual || anyAbove0;
}

int FirstPlaceRewardTimes(float multiplier) {
  const auto& rewards = Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>().rewardSettings.rewardsForPlace;
  if (rewards.empty()) return 0;
  // nearbyint in the default rounding mode sends halves to the even neighbour.
  return static_cast<int>(std::nearbyint(static_cast<float>(rewards.front()) * multiplier));
}

namespace {

std::string Count(std::size_t n, const char* what) { return std::to_string(n) + " " + what; }

void CheckCallWeights(const std::vector<int>& weights, const char* field, eng::ContentCheck& check) {
  // An empty list is passed over here; the callers compare the list's size with the contents
  // themselves.
  if (!weights.empty() && !CallWeightsCanPick(weights))
    check.Refuse(field, "the colour-call weights differ but none is above 0: the call would have no colour to pick");
}

}  // namespace

// ---- LevelDefault ----

void LevelDefault::ContentProbabilityInfo::DescribeFields(eng::Fields<ContentProbabilityInfo>& f) {
  f("tilesCountOnLevelRatio", &ContentProbabilityInfo::tilesCountOnLevelRatio)(
      "contentShowOnNextCountdownRatio", &ContentProbabilityInfo::contentShowOnNextCountdownRatio);
}

void LevelDefault::DescribeFields(eng::Fields<LevelDefault>& f) {
  f.Inherit<LevelWithDisappearTiles>()("contentProbabilityInfos", &LevelDefault::contentProbabilityInfos);
}

void LevelDefault::OnCreated() {
  // Evens out the list first, so the base class's creation already finds one entry per content.
  OnEditorValidate();
  LevelWithDisappearTiles::OnCreated();
}

// Missing entries are added as {1, 1} and surplus ones cut from the end: 2 entries for 4 contents
// keep their values and gain two of {1, 1}. Without settings or contents the list stays as it is,
// so authored ratios are not wiped.
void LevelDefault::OnEditorValidate() {
  LevelWithDisappearTiles::OnEditorValidate();
  const TilesContentSettings* settings = GetTilesContentSettings();
  if (!settings) return;
  const std::size_t contents = settings->GetTilesContent().size();
  if (contents == 0) return;
  while (contentProbabilityInfos.size() < contents) contentProbabilityInfos.push_back({1, 1});
  while (contentProbabilityInfos.size() > contents) contentProbabilityInfos.pop_back();
}

const TileContent* LevelDefault::GetNextContentForSpawnedTile() {
  // The bag is filled on the first request and kept, so later changes to the ratios do not reach
  // it.
  if (!randomIndexListIndex) {
    randomIndexListIndex.emplace();
    // Each content index goes in as often as its ratio says: ratios {2, 1, 0} fill the bag with 0,
    // 0, 1, and content 2 gets no tile from it. A negative ratio adds nothing, like 0.
    for (std::size_t i = 0; i < contentProbabilityInfos.size(); ++i)
      for (int k = 0; k < contentProbabilityInfos[i].tilesCountOnLevelRatio; ++k)
        randomIndexListIndex->AddElement(static_cast<int>(i));
    if (!randomIndexListIndex->HasNext())
      eng::Log::Error("The level " + GetGameObject()->GetName() +
                          " gives no content a tile ratio above 0: its tiles take the contents in turn.",
                      this);
  }
  const auto contents = GetTilesContent();
  // Tested on every call, not just after filling, because an empty bag has nothing to draw; the
  // base class then picks.
  if (randomIndexListIndex->GetOriginalArray().empty()) return ILevelWithTiles::GetNextContentForSpawnedTile();
  const auto index = static_cast<std::size_t>(randomIndexListIndex->GetNext());
  // The bag's indexes come from the ratio list, so one may lie past the contents if the two
  // lengths differ.
  return index < contents.size() ? contents[index] : ILevelWithTiles::GetNextContentForSpawnedTile();
}

// Gives the colour-call weights in content order; the tile ratios in the same entries play no part
// here.
std::vector<int> LevelDefault::GetContentsProbabilityPercentageList() {
  std::vector<int> weights;
  weights.reserve(contentProbabilityInfos.size());
  for (const auto& info : contentProbabilityInfos) weights.push_back(info.contentShowOnNextCountdownRatio);
  return weights;
}

// Reorders the points by drawing their indexes from a bag. It relies on the bag giving each index
// once before any comes back; otherwise some points would be doubled and others lost. The number
// of points stays the same.
void LevelDefault::ShuffleTilesPositions() {
  std::vector<int> indexes;
  for (std::size_t i = 0; i < tilesPoints.size(); ++i) indexes.push_back(static_cast<int>(i));
  Kestrin::Utils::ExclusiveRandom<int> bag(indexes);
  std::vector<Kestrin::Utils::BasePoint> shuffled;
  shuffled.reserve(tilesPoints.size());
  for (std::size_t i = 0; i < tilesPoints.size(); ++i) shuffled.push_back(tilesPoints[static_cast<std::size_t>(bag.GetNext())]);
  tilesPoints = std::move(shuffled);
}

void LevelDefault::CheckContent(const LevelDefault& level, eng::ContentCheck& check) {
  const TilesContentSettings* settings = level.GetTilesContentSettings();
  if (!settings) return;  // refused by the tile level's own check
  const std::size_t contents = settings->GetTilesContent().size();
  const auto& infos = level.contentProbabilityInfos;
  // Refused even though OnEditorValidate would pad or cut the list, since entries filled in that
  // way were not chosen by anyone writing the level.
  if (infos.size() != contents)
    check.Refuse("contentProbabilityInfos", "holds " + Count(infos.size(), "entries") + " for " +
                                                Count(contents, "contents") + " of " + settings->ResourcePath() +
                                                ": write one {tilesCountOnLevelRatio, contentShowOnNextCountdownRatio} per content");
  bool anyTile = false;
  for (const auto& info : infos) anyTile = anyTile || info.tilesCountOnLevelRatio > 0;
  // An empty list is left out, as it has no ratios to judge and the size comparison above covers
  // it.
  if (!infos.empty() && !anyTile)
    check.Refuse("contentProbabilityInfos", "no tilesCountOnLevelRatio is above 0: no tile could get a colour");
  std::vector<int> weights;
  for (const auto& info : infos) weights.push_back(info.contentShowOnNextCountdownRatio);
  CheckCallWeights(weights, "contentProbabilityInfos", check);
}

// ---- LevelDefaultWithPredefinedColors ----

void LevelDefaultWithPredefinedColors::DescribeFields(eng::Fields<LevelDefaultWithPredefinedColors>& f) {
  f.Inherit<LevelWithDisappearTiles>()("tilesContentIndex", &LevelDefaultWithPredefinedColors::tilesContentIndex)(
      "nextCountdownContentRatio", &LevelDefaultWithPredefinedColors::nextCountdownContentRatio);
}

void LevelDefaultWithPredefinedColors::OnCreated() {
  OnEditorValidate();
  // Reset before the base class is created, so that tiles requested from there on start at point
  // 0.
  nextTileIndex = 0;
  LevelWithDisappearTiles::OnCreated();
}

// Keeps one colour-call weight per content: new contents get weight 1, and surplus weights are cut
// from the end. Without settings or contents nothing changes.
void LevelDefaultWithPredefinedColors::ValidateNextCountdownContentRatio() {
  const TilesContentSettings* settings = GetTilesContentSettings();
  if (!settings) return;
  const std::size_t contents = settings->GetTilesContent().size();
  if (contents == 0) return;
  while (nextCountdownContentRatio.size() < contents) nextCountdownContentRatio.push_back(1);
  while (nextCountdownContentRatio.size() > contents) nextCountdownContentRatio.pop_back();
}

// The n-th call serves the n-th point, so tiles must be requested in the order of the saved
// points. With indexes {2, 0, 1} the first tile gets content 2.
const TileContent* LevelDefaultWithPredefinedColors::GetNextContentForSpawnedTile() {
  // Counts up even when the lookup fails, so one bad index does not shift the contents of the
  // points after it.
  const int point = nextTileIndex++;
  const auto contents = GetTilesContent();
  if (point < static_cast<int>(tilesContentIndex.size())) {
    const int index = tilesContentIndex[static_cast<std::size_t>(point)];
    if (index >= 0 && index < static_cast<int>(contents.size())) return contents[static_cast<std::size_t>(index)];
    eng::Log::Error("The level " + GetGameObject()->GetName() + " gives point " + std::to_string(point) +
                        " the content index " + std::to_string(index) + ", outside its " +
                        Count(contents.size(), "contents") + ".",
                    this);
  } else {
    eng::Log::Error("The level " + GetGameObject()->GetName() + " has no content index for point " +
                        std::to_string(point) + ".",
                    this);
  }
  // Both error cases end here, so the tile takes the base class's pick instead of going without
  // one.
  return ILevelWithTiles::GetNextContentForSpawnedTile();
}

void LevelDefaultWithPredefinedColors::OnTileForEditorSpawned(ITile* tile, int tileIndex) {
  if (!tile) return;
  eng::GameObject* object = tile->GetGameObject();
  auto* helper = object->GetComponent<TilePredefinedColorEditorHelper>();
  // An existing helper is reused, so spawning again on the same object does not stack components.
  if (!helper) helper = object->AddComponent<TilePredefinedColorEditorHelper>();
  helper->level = this;
  // A point without a saved index leaves the helper's contentIndex as it was.
  if (tileIndex >= 0 && tileIndex < static_cast<int>(tilesContentIndex.size()))
    helper->contentIndex = tilesContentIndex[static_cast<std::size_t>(tileIndex)];
}

// Known points are overwritten and others appended at the end, so new tiles must be saved in
// ascending order without gaps: with 3 indexes stored, the next new tile has to be number 3. A
// tile without a helper changes nothing.
void LevelDefaultWithPredefinedColors::OnTilePositionSaved(ITile* tile, int tileIndex) {
  const auto* helper = tile ? tile->GetGameObject()->GetComponent<TilePredefinedColorEditorHelper>() : nullptr;
  if (!helper || tileIndex < 0) return;
  if (tileIndex < static_cast<int>(tilesContentIndex.size()))
    tilesContentIndex[static_cast<std::size_t>(tileIndex)] = helper->contentIndex;
  else
    tilesContentIndex.push_back(helper->contentIndex);
}

void LevelDefaultWithPredefinedColors::OnTilesPositionsSaveFinished() {
  // The weight count stands in for the number of contents, as that list is kept at one entry per
  // content.
  FinishContentIndexSave(tilesContentIndex, tilesPoints.size(), nextCountdownContentRatio.size());
}

// Cuts indexes left over from removed points, then compares the number of distinct ones with the
// weights. For 3 weights, {0, 2, 2, 1} uses 3 contents and passes, while {0, 0, 2} uses 2, is
// logged and returns false. The cut stays in either case.
bool LevelDefaultWithPredefinedColors::FinishContentIndexSave(std::vector<int>& indexes, std::size_t points,
                                                              std::size_t weights) {
  while (indexes.size() > points) indexes.pop_back();
  // Counted after the cut, so a content used only by removed points does not count as used.
  const std::size_t used = std::set<int>(indexes.begin(), indexes.end()).size();
  if (used == weights) return true;
  eng::Log::Error("Only " + std::to_string(used) + " of " + std::to_string(weights) +
                  " content used. All tile content should be used.");
  return false;
}

void LevelDefaultWithPredefinedColors::CheckContent(const LevelDefaultWithPredefinedColors& level,
                                                    eng::ContentCheck& check) {
  const TilesContentSettings* settings = level.GetTilesContentSettings();
  if (!settings) return;
  const std::size_t contents = settings->GetTilesContent().size();
  if (level.tilesContentIndex.size() != level.tilesPoints.size())
    check.Refuse("tilesContentIndex", "holds " + Count(level.tilesContentIndex.size(), "indexes") + " for " +
                                          Count(level.tilesPoints.size(), "saved points") +
                                          ": save the layout again so every point has its content");
  // Each bad index is refused under its own position, so one check reports them all. With 4
  // contents, 0 to 3 are accepted.
  for (std::size_t i = 0; i < level.tilesContentIndex.size(); ++i) {
    const int index = level.tilesContentIndex[i];
    if (index < 0 || index >= static_cast<int>(contents))
      check.Refuse("tilesContentIndex[" + std::to_string(i) + "]",
                   std::to_string(index) + " is not a content index of " + settings->ResourcePath() + " (0 to " +
                       std::to_string(static_cast<int>(contents) - 1) + ")");
  }
  if (level.nextCountdownContentRatio.size() != contents)
    check.Refuse("nextCountdownContentRatio", "holds " + Count(level.nextCountdownContentRatio.size(), "weights") +
                                                  " for " + Count(contents, "contents") + " of " +
                                                  settings->ResourcePath() + ": write one colour-call weight per content");
  CheckCallWeights(level.nextCountdownContentRatio, "nextCountdownContentRatio", check);
}

// ---- TilePredefinedColorEditorHelper ----

void TilePredefinedColorEditorHelper::DescribeFields(eng::Fields<TilePredefinedColorEditorHelper>& f) {
  f("level", &TilePredefinedColorEditorHelper::level)("contentIndex", &TilePredefinedColorEditorHelper::contentIndex);
}

void TilePredefinedColorEditorHelper::OnEditorValidate() {
  const LevelDefaultWithPredefinedColors* owner = level.Get();
  if (!owner) return;
  const int last = owner->GetTilesContentCount_EditorOnly() - 1;
  // Written out: with no weights the upper end is below the lower one.
  if (contentIndex > last) contentIndex = last;
  // Must come after the upper limit: with no contents last is -1, the line above gives -1 and this
  // one raises it to 0. In the other order the index would end at -1.
  if (contentIndex < 0) contentIndex = 0;
}

}  // namespace Zarvik::Game
