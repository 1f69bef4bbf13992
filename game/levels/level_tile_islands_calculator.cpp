#include "game/levels/level_tile_islands_calculator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/transform.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/i_tile.h"

namespace Zarvik::Game {
namespace {

bool Near(eng::Vector3 a, eng::Vector3 b) {
  const eng::Vector3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z <
         LevelTileIslandsCalculator::MaxDistanceBetweenTiles * LevelTileIslandsCalculator::MaxDistanceBetweenTiles;
}

bool AnyNear(const std::vector<eng::Vector3>& island, eng::Vector3 point) {
  return std::any_of(island.begin(), island.end(), [&](eng::Vector3 p) { return Near(p, point); });
}

bool IsFinite(eng::Vector3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Lists of ints by key, packed in one array: the items of key k are items[start[k] .. start[k + 1]), in the
// order they were given.
struct Packed {
  std::vector<int> start;
  std::vector<int> items;

  template <class KeyOf, class ItemOf>
  Packed(std::size_t keys, std::size_t count, KeyOf keyOf, ItemOf itemOf) : start(keys + 1, 0), items(count) {
    for (std::size_t i = 0; i < count; ++i) ++start[static_cast<std::size_t>(keyOf(i)) + 1];
    for (std::size_t k = 0; k < keys; ++k) start[k + 1] += start[k];
    std::vector<int> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
      int& slot = next[static_cast<std::size_t>(keyOf(i))];
      items[static_cast<std::size_t>(slot++)] = itemOf(i);
    }
  }
  std::span<const int> Of(int key) const {
    const auto k = static_cast<std::size_t>(key);
    return {items.data() + start[k], items.data() + start[k + 1]};
  }
};

// Every pair of tiles in reach, as (lower index, higher index). The tiles are cut into strips along x one
// reach wide and sorted by z in each strip: a pair in reach lies in one strip or two neighbouring ones and
// less than the reach apart in z, so only those are measured. Tiles that are not finite are never in reach
// (their distances are not numbers) and stay out.
std::vector<std::pair<int, int>> PairsInReach(std::span<const eng::Vector3> positions) {
  constexpr float kReach = LevelTileIslandsCalculator::MaxDistanceBetweenTiles;
  struct Sorted {
    std::int64_t strip;
    eng::Vector3 at;
    int index;
  };
  std::vector<Sorted> tiles;
  tiles.reserve(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (!IsFinite(positions[i])) continue;
    // Far-out strips share one: they are measured against each other, never missed.
    constexpr double kFarthestStrip = 1e15;
    const double strip =
        std::clamp(std::floor(static_cast<double>(positions[i].x) / kReach), -kFarthestStrip, kFarthestStrip);
    tiles.push_back({static_cast<std::int64_t>(strip), positions[i], static_cast<int>(i)});
  }
  std::sort(tiles.begin(), tiles.end(), [](const Sorted& a, const Sorted& b) {
    return a.strip != b.strip ? a.strip < b.strip : a.at.z < b.at.z;
  });
  std::vector<std::pair<int, int>> pairs;
  pairs.reserve(positions.size() * 4);
  auto measure = [&](const Sorted& a, const Sorted& b) {
    if (Near(a.at, b.at)) pairs.emplace_back(std::min(a.index, b.index), std::max(a.index, b.index));
  };
  for (std::size_t begin = 0; begin < tiles.size();) {
    std::size_t end = begin;
    while (end < tiles.size() && tiles[end].strip == tiles[begin].strip) ++end;
    std::size_t nextEnd = end;
    if (end < tiles.size() && tiles[end].strip == tiles[begin].strip + 1)
      while (nextEnd < tiles.size() && tiles[nextEnd].strip == tiles[end].strip) ++nextEnd;
    std::size_t low = end;  // the first tile of the next strip that may still be in reach in z
    for (std::size_t a = begin; a < end; ++a) {
      const float z = tiles[a].at.z;
      for (std::size_t b = a + 1; b < end && tiles[b].at.z - z < kReach; ++b) measure(tiles[a], tiles[b]);
      while (low < nextEnd && z - tiles[low].at.z >= kReach) ++low;
      for (std::size_t b = low; b < nextEnd && tiles[b].at.z - z < kReach; ++b) measure(tiles[a], tiles[b]);
    }
    begin = end;
  }
  return pairs;
}

}  // namespace

LevelTileIslandsCalculator::LevelTileIslandsCalculator(ILevelWithTiles& owner) : level(&owner) { CalculateIslands(); }

std::vector<std::vector<int>> LevelTileIslandsCalculator::GroupIntoIslands(std::span<const eng::Vector3> positions) {
  const auto pairs = PairsInReach(positions);
  const std::size_t tiles = positions.size();
  // First pass: a tile joins the lowest island among the earlier tiles in its reach.
  const Packed earlier(tiles, pairs.size(), [&](std::size_t i) { return pairs[i].second; },
                       [&](std::size_t i) { return pairs[i].first; });
  std::vector<int> islandOf(tiles, -1);
  int firstPassIslands = 0;
  for (std::size_t tile = 0; tile < tiles; ++tile) {
    int found = -1;
    for (int other : earlier.Of(static_cast<int>(tile))) {
      const int island = islandOf[static_cast<std::size_t>(other)];
      if (found < 0 || island < found) found = island;
    }
    islandOf[tile] = found >= 0 ? found : firstPassIslands++;
  }
  const auto islandCount = static_cast<std::size_t>(firstPassIslands);
  const Packed members(islandCount, tiles, [&](std::size_t i) { return islandOf[i]; },
                       [](std::size_t i) { return static_cast<int>(i); });
  // Which first-pass islands touch, each touch listed under both islands.
  std::vector<std::pair<int, int>> touches;
  for (const auto& [a, b] : pairs) {
    const int ia = islandOf[static_cast<std::size_t>(a)], ib = islandOf[static_cast<std::size_t>(b)];
    if (ia == ib) continue;
    touches.emplace_back(ia, ib);
    touches.emplace_back(ib, ia);
  }
  const Packed touching(islandCount, touches.size(), [&](std::size_t i) { return touches[i].first; },
                        [&](std::size_t i) { return touches[i].second; });
  // The merges: from island 0 each time, the earliest island with a neighbour absorbs its earliest one. An
  // island passed over has no neighbour and gains none, so each island in turn absorbs, earliest first, the
  // islands touching what it holds so far until none is left, and the search moves on.
  std::vector<std::vector<int>> result;
  std::vector<char> absorbed(islandCount, 0);
  std::vector<int> frontier;  // a min-heap of islands touching the growing one; absorbed ones are skipped
  for (int a = 0; a < firstPassIslands; ++a) {
    if (absorbed[static_cast<std::size_t>(a)]) continue;
    absorbed[static_cast<std::size_t>(a)] = 1;
    auto& island = result.emplace_back(members.Of(a).begin(), members.Of(a).end());
    auto reach = [&](int from) {
      for (int b : touching.Of(from))
        if (!absorbed[static_cast<std::size_t>(b)]) {
          frontier.push_back(b);
          std::push_heap(frontier.begin(), frontier.end(), std::greater<>());
        }
    };
    reach(a);
    while (!frontier.empty()) {
      std::pop_heap(frontier.begin(), frontier.end(), std::greater<>());
      const int b = frontier.back();
      frontier.pop_back();
      if (absorbed[static_cast<std::size_t>(b)]) continue;
      absorbed[static_cast<std::size_t>(b)] = 1;
      island.insert(island.end(), members.Of(b).begin(), members.Of(b).end());
      reach(b);
    }
  }
  return result;
}

void LevelTileIslandsCalculator::CalculateIslands() {
  const auto& tiles = level->GetAllTiles();
  std::vector<eng::Vector3> at;
  at.reserve(tiles.size());
  for (ITile* tile : tiles) at.push_back(tile->GetTransform()->GetPosition());
  for (const auto& island : GroupIntoIslands(at)) {
    auto& islandTiles = tileIslands.emplace_back();
    auto& islandPositions = positions.emplace_back();
    islandTiles.reserve(island.size());
    islandPositions.reserve(island.size());
    for (int tile : island) {
      islandTiles.push_back(tiles[static_cast<std::size_t>(tile)]);
      islandPositions.push_back(at[static_cast<std::size_t>(tile)]);
    }
  }
}

int LevelTileIslandsCalculator::TryGetTilesIslandIndex(eng::Vector3 point) const {
  for (std::size_t i = 0; i < positions.size(); ++i)
    if (AnyNear(positions[i], point)) return static_cast<int>(i);
  return -1;
}

const std::vector<ITile*>* LevelTileIslandsCalculator::TryGetTilesIsland(eng::Vector3 point) const {
  const int found = TryGetTilesIslandIndex(point);
  return found < 0 ? nullptr : &tileIslands[static_cast<std::size_t>(found)];
}

const std::vector<ITile*>& LevelTileIslandsCalculator::GetTilesIsland(int islandIndex) const {
  if (islandIndex < 0 || islandIndex >= IslandsCount())
    throw std::out_of_range("there is no tile island " + std::to_string(islandIndex) + " (the level has " +
                            std::to_string(IslandsCount()) + ")");
  return tileIslands[static_cast<std::size_t>(islandIndex)];
}

float LevelTileIslandsCalculator::GetIslandMaxPointZ(int islandIndex) const {
  GetTilesIsland(islandIndex);
  const auto& island = positions[static_cast<std::size_t>(islandIndex)];
  return std::max_element(island.begin(), island.end(), [](eng::Vector3 a, eng::Vector3 b) { return a.z < b.z; })->z;
}

float LevelTileIslandsCalculator::GetIslandMinPointZ(int islandIndex) const {
  GetTilesIsland(islandIndex);
  const auto& island = positions[static_cast<std::size_t>(islandIndex)];
  return std::min_element(island.begin(), island.end(), [](eng::Vector3 a, eng::Vector3 b) { return a.z < b.z; })->z;
}

bool LevelTileIslandsCalculator::IsOneIsland(const std::vector<ITile*>& first, const std::vector<ITile*>& second) const {
  for (ITile* a : first)
    for (ITile* b : second)
      if (Near(a->GetTransform()->GetPosition(), b->GetTransform()->GetPosition())) return true;
  return false;
}

}  // namespace Zarvik::Game
