#include "game/levels/i_level_with_tiles.h"

#include <typeindex>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "framework/pools/pools_manager.h"
#include "game/levels/i_tile.h"

namespace Zarvik::Game {

void ILevelWithTiles::DescribeFields(eng::Fields<ILevelWithTiles>& f) {
  f.Inherit<ILevel>()("tilesPoints", &ILevelWithTiles::tilesPoints);
}

void ILevelWithTiles::OnCreated() {
  ILevel::OnCreated();
  SpawnTiles();
  tileIslandsCalculator = std::make_unique<LevelTileIslandsCalculator>(*this);
}

void ILevelWithTiles::SpawnTiles() {
  tiles.clear();
  if (tilesPoints.empty()) return;
  const std::type_index type = tileShape == TileShape::Hexagon ? std::type_index(typeid(TileHex)) : std::type_index(typeid(TileRect));
  if (!Kestrin::PoolsManager::FindPool(type)) {
    eng::Log::Error(std::string("The level ") + GetGameObject()->GetName() + " spawns no tiles: no pooled " +
                        (tileShape == TileShape::Hexagon ? "TileHex" : "TileRect") + " template is loaded.",
                    this);
    return;
  }
  tiles.reserve(tilesPoints.size());
  for (const auto& point : tilesPoints) {
    auto* tile = static_cast<ITile*>(Kestrin::PoolsManager::RetrieveElement(type, [&](Kestrin::PoolableElement* e) {
      e->GetTransform()->SetPosition(point.position);
      e->GetTransform()->SetRotation(point.rotation);
    }));
    tiles.push_back(tile);
  }
}

}  // namespace Zarvik::Game
