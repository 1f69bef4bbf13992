#pragma once
// The tiles race's choice of a target, as a free function of a racer's position and track direction, so
// that anything steering a racer by the bots' rules (a development autopilot for the player, a test) makes
// the same choice a bot makes.
#include "engine/math/vector.h"

namespace Zarvik::Game {

class ILevel;
class TileContent;

namespace BotRules {

/// The horizontal unit direction from `from` to `target`; zero when the target is straight above or below.
eng::Vector3 HorizontalDirection(eng::Vector3 from, eng::Vector3 target);
float HorizontalDistance(eng::Vector3 a, eng::Vector3 b);

/// The tiles race's right-tile choice (the bots' own). The nearest tile carrying `content` ahead of `position` (seen along `trackDirection`, farther than
/// 2 x `stopOffsetToTargetPoint`), unless the finish is nearer; else a point 1.5 past the finish. Without a
/// content, a tiled level or a tile carrying it, there is no candidate. Ties keep the level's tile order.
eng::Vector3 CorrectMovePoint(ILevel* level, const TileContent* content, eng::Vector3 position,
                              eng::Vector3 trackDirection, float stopOffsetToTargetPoint);

}  // namespace BotRules
}  // namespace Zarvik::Game
