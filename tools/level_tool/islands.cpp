#include "tools/level_tool/islands.h"

#include <cstddef>

namespace LevelTool {

namespace {

using Island = std::vector<int>;

bool InReach(eng::Vector3 a, eng::Vector3 b) { return eng::Vector3::Distance(a, b) < kMaxDistanceBetweenTiles; }

int FirstIslandInReach(const std::vector<Island>& islands, std::span<const eng::Vector3> positions,
                       eng::Vector3 point) {
  for (std::size_t i = 0; i < islands.size(); ++i)
    for (int tile : islands[i])
      if (InReach(positions[static_cast<std::size_t>(tile)], point)) return static_cast<int>(i);
  return -1;
}

bool IsOneIsland(const Island& first, const Island& second, std::span<const eng::Vector3> positions) {
  for (int a : first)
    for (int b : second)
      if (InReach(positions[static_cast<std::size_t>(a)], positions[static_cast<std::size_t>(b)])) return true;
  return false;
}

// One absorption per round, each round from island 0, until no two islands touch.
void MergeIslands(std::vector<Island>& islands, std::span<const eng::Vector3> positions) {
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t a = 0; a < islands.size() && !merged; ++a) {
      for (std::size_t b = 0; b < islands.size() && !merged; ++b) {
        if (a == b || !IsOneIsland(islands[a], islands[b], positions)) continue;
        islands[a].insert(islands[a].end(), islands[b].begin(), islands[b].end());
        islands.erase(islands.begin() + static_cast<std::ptrdiff_t>(b));
        merged = true;
      }
    }
  }
}

}  // namespace

std::vector<std::vector<int>> CalculateTileIslands(std::span<const eng::Vector3> positions) {
  std::vector<Island> islands;
  for (std::size_t tile = 0; tile < positions.size(); ++tile) {
    const int found = FirstIslandInReach(islands, positions, positions[tile]);
    if (found >= 0) {
      islands[static_cast<std::size_t>(found)].push_back(static_cast<int>(tile));
    } else {
      islands.push_back({static_cast<int>(tile)});
    }
  }
  MergeIslands(islands, positions);
  return islands;
}

}  // namespace LevelTool
