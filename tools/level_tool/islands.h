#pragma once
// Islands of a layout, grouped as the level groups its spawned tiles when it is created, so the designer
// sees the islands the game will see: which gaps split the course and in which order the islands come.
#include <span>
#include <vector>

#include "engine/math/vector.h"

namespace LevelTool {

/// Two tiles less than this far apart (full 3D distance) are on one island; exactly this far apart is a gap.
inline constexpr float kMaxDistanceBetweenTiles = 4.0f;

/// The islands as lists of indexes into `positions`. A first pass puts each tile, in order, on the first
/// island holding a tile in reach, or on a new one; then, from island 0 each time, the earliest island
/// touching another absorbs the earliest one it touches, its tiles following. Islands therefore come in
/// the order of their first tiles.
std::vector<std::vector<int>> CalculateTileIslands(std::span<const eng::Vector3> positions);

}  // namespace LevelTool
