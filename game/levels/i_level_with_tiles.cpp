/*
 * Turns a level's saved points into pooled tiles and records each one twice, in a list in spawn
 * order and in an index by content hash. Creation runs in a fixed order: content overlays are
 * reset, SpawnTiles fills both records, and the islands calculator then reads the finished list.
 * SpawnTiles picks one pooled type for the whole layout and draws a content per point from a
 * lazily built random bag. Missing settings or contents give bare tiles, while a missing pool
 * gives none. CheckContent reports the same gaps when content is validated.
 */
#include "game/levels/i_level_with_tiles.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "framework/pools/pools_manager.h"
#include "game/levels/i_tile.h"
#include "game/levels/tile_content.h"

namespace Zarvik::Game {

namespace {
// Falls back to the language's own type name, so a log line can still name a type that was never
// registered.
std::string TileTypeName(std::type_index type) {
  const eng::TypeInfo* info = eng::TypeRegistry::Find(type);
  return info ? info->Name() : type.name();
}
}  // namespace

void ILevelWithTiles::DescribeFields(eng::Fields<ILevelWithTiles>& f) {
  f.Inherit<ILevel>()("tilesPoints", &ILevelWithTiles::tilesPoints);
}

std::vector<const TileContent*> ILevelWithTiles::GetTilesContent() const {
  const TilesContentSettings* settings = GetTilesContentSettings();
  return settings ? settings->GetTilesContent() : std::vector<const TileContent*>{};
}

const std::vector<ITile*>& ILevelWithTiles::TryGetTilesByContentHash(int hash) const {
  // The shared empty list gives the returned reference something lasting to point at. A reference
  // to a found list is good only until ClearTilesDataStructures empties the map.
  static const std::vector<ITile*> none;
  auto it = tilesByContentDictionary.find(hash);
  return it == tilesByContentDictionary.end() ? none : it->second;
}

// Hashes come out in ascending order, because the map is sorted, not in settings or spawn order.
// Bare tiles add the hash -1.
std::vector<int> ILevelWithTiles::GetSpawnedContentHashes() const {
  std::vector<int> out;
  for (const auto& [hash, list] : tilesByContentDictionary) out.push_back(hash);
  return out;
}

void ILevelWithTiles::OnCreated() {
  ILevel::OnCreated();
  // Contents are settings data that tiles only point to, so overlay values set earlier would
  // otherwise show on the new tiles.
  ResetTilesContentOverlayColorLerp();
  SpawnTiles();
  // The calculator reads the tile positions once, in its constructor, so it must be built after
  // SpawnTiles.
  tileIslandsCalculator = std::make_unique<LevelTileIslandsCalculator>(*this);
}

void ILevelWithTiles::RebuildTileIslands() { tileIslandsCalculator = std::make_unique<LevelTileIslandsCalculator>(*this); }

void ILevelWithTiles::ResetTilesContentOverlayColorLerp() {
  const auto contents = GetTilesContent();
  for (const TileContent* c : contents) c->SetOverlayColorLerp(0);
  for (const TileContent* c : contents) c->SetOverlayMainColorsLerp(0);
}

// Forgets the tiles without returning them to their pools.
void ILevelWithTiles::ClearTilesDataStructures() {
  tiles = {};
  tilesByContentDictionary = {};
}

void ILevelWithTiles::AddTileToDataStructures(ITile* tile) {
  tiles.push_back(tile);
  // The hash is read once, here. A tile whose content changes later stays filed under the hash it
  // was added with, so the content must be set before this call.
  tilesByContentDictionary[tile->GetContentHash()].push_back(tile);
}

const TileContent* ILevelWithTiles::GetNextContentForSpawnedTile() {
  // The bag is built at the first draw and kept afterwards, so a second layout carries on from
  // where the first stopped unless ResetContentBag is called in between.
  if (!randomContent) randomContent.emplace(GetTilesContent());
  return randomContent->GetNext();
}

std::vector<int> ILevelWithTiles::GetContentsProbabilityPercentageList() {
  // These are equal weights rather than shares of 100: three contents give {1, 1, 1}.
  return std::vector<int>(GetTilesContent().size(), 1);
}

ITile* ILevelWithTiles::SpawnTile(const Kestrin::Utils::BasePoint& point, const TileContent* content,
                                  std::type_index tileType) {
  auto* tile = static_cast<ITile*>(Kestrin::PoolsManager::RetrieveElement(tileType, [&](Kestrin::PoolableElement* e) {
    e->GetTransform()->SetPosition(point.position);
    e->GetTransform()->SetRotation(point.rotation);
  }));
  // Set even when null, so a reused tile does not keep the content of its previous lending.
  tile->SetTileContent(content);
  if (content) tile->SetTileSharedMaterial(content->GetTileSharedMaterial());
  // A tile the previous level left vanished comes back solid.
  tile->ActivateCollider();
  return tile;
}

void ILevelWithTiles::SpawnTiles() {
  ClearTilesDataStructures();
  if (tilesPoints.empty()) return;
  const TilesContentSettings* settings = GetTilesContentSettings();
  if (!settings || settings->GetTilesContent().empty()) {
    // Refused when content is loaded; a level made in code without contents still stands on bare tiles.
    eng::Log::Warning("The level " + GetGameObject()->GetName() + " has no tile contents: its tiles stay bare.", this);
  }
  // The settings choose the kind of tile for this shape; without settings the plain kind is used.
  const std::type_index type = settings ? settings->GetPoolableTileType(tileShape) : PoolableTileType(TileKind::Plain, tileShape);
  if (!Kestrin::PoolsManager::FindPool(type)) {
    eng::Log::Error("The level " + GetGameObject()->GetName() + " spawns no tiles: no pooled " +
                        TileTypeName(type) + " template is loaded.",
                    this);
    return;
  }
  // Keeps the bag from being asked for a content when there are none to draw.
  const bool coloured = settings && !settings->GetTilesContent().empty();
  tiles.reserve(tilesPoints.size());
  for (const auto& point : tilesPoints) {
    const TileContent* content = coloured ? GetNextContentForSpawnedTile() : nullptr;
    AddTileToDataStructures(SpawnTile(point, content, type));
  }
}

void ILevelWithTiles::CheckContent(const ILevelWithTiles& level, eng::ContentCheck& check) {
  const TilesContentSettings* settings = level.GetTilesContentSettings();
  try {
    // Called only for its exception: a shape number without a pooled type throws, and the message
    // becomes the refusal.
    PoolableTileType(TileKind::Plain, level.tileShape);
  } catch (const std::invalid_argument& e) {
    check.Refuse("tileShape", std::string(e.what()) + " (0 square, 1 hexagonal)");
  }
  if (!settings)
    check.Refuse("", "a tile level needs its content settings: the colours its tiles are given");
  else if (settings->GetTilesContent().empty())
    check.Refuse("", "the level's content settings " + settings->ResourcePath() + " hold no contents");
  for (std::size_t i = 0; i < level.tilesPoints.size(); ++i) {
    const eng::Quaternion& q = level.tilesPoints[i].rotation;
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Written as a negated comparison so that a length that is not a number is refused too. [0, 0,
    // 0, 0] has length 0 and is refused; [0, 0, 0, 2] has length 2 and passes, since unit length
    // is not required.
    if (!(length > 1e-4f))
      check.Refuse("tilesPoints[" + std::to_string(i) + "].rotation",
                   "a tile's rotation must not be of zero length: write [0, 0, 0, 1] for none");
  }
}

}  // namespace Zarvik::Game
