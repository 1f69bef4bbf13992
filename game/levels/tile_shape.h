#pragma once
// The shape of a level's tiles, stored and written in content as its integer.

namespace Zarvik::Game {

enum class TileShape : int { Rect = 0, Hexagon = 1 };

}  // namespace Zarvik::Game
