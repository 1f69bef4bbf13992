/*
 * Chooses the point a racer steers to in the tiles race, beside two helpers that ignore height. No
 * state is kept between calls: the answer follows from the arguments and the level's present tiles
 * and finish.
 */
#include "game/racers/bots/bot_rules.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "framework/utils/extensions.h"
#include "game/levels/i_level.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/i_tile.h"
#include "game/levels/tile_content.h"

namespace Zarvik::Game::BotRules {

eng::Vector3 HorizontalDirection(eng::Vector3 from, eng::Vector3 target) {
  const eng::Vector3 v{target.x - from.x, 0, target.z - from.z};
  const float m = v.Magnitude();
  // Dividing by a length of zero would give NaN, so near-zero lengths yield no direction.
  return m > 0.00001f ? eng::Vector3{v.x / m, 0, v.z / m} : eng::Vector3{0, 0, 0};
}

float HorizontalDistance(eng::Vector3 a, eng::Vector3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

eng::Vector3 CorrectMovePoint(ILevel* level, const TileContent* content, eng::Vector3 position,
                              eng::Vector3 trackDirection, float stopOffsetToTargetPoint) {
  // With no level the finish becomes the position itself: d is zero, the cast below gives null,
  // and the position comes back unchanged.
  const eng::Vector3 finish = level ? level->GetLevelFinishPosition() : position;
  const eng::Vector3 toFinish = finish - position;
  const float finishDistance = toFinish.Magnitude();
  const eng::Vector3 d = finishDistance > 0.00001f ? toFinish * (1.0f / finishDistance) : eng::Vector3{0, 0, 0};
  auto* tiled = dynamic_cast<ILevelWithTiles*>(level);
  const ITile* nearest = nullptr;
  float nearestDistance = 0;
  if (content && tiled) {
    const eng::Quaternion r = eng::Quaternion::LookRotation(trackDirection);
    const float ahead = 2 * stopOffsetToTargetPoint;
    for (const ITile* tile : tiled->TryGetTilesByContentHash(content->GetContentHash())) {
      const eng::Vector3 at = tile->GetTransform()->GetPosition();
      // An offset of 0.3 asks for more than 0.6 ahead, so a tile at 0.5 is skipped however near it
      // is.
      if (Extensions::WorldToLocal(at, position, r).z <= ahead) continue;
      const float distance = eng::Vector3::Distance(position, at);
      if (!nearest || distance < nearestDistance) {
        nearest = tile;
        nearestDistance = distance;
      }
    }
  }
  if (nearest && nearestDistance <= finishDistance) return nearest->GetTransform()->GetPosition();
  // From z 4 with the finish at z 10, d is (0, 0, 1) and the target is z 11.5.
  return finish + d * 1.5f;
}

}  // namespace Zarvik::Game::BotRules
