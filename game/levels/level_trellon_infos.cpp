/*
 * Names the saved fields of a fuel-race level's own data and bounds both counts to 0 to 1000.
 */
#include "game/levels/level_trellon_infos.h"

#include "engine/assets/fields.h"

namespace Zarvik::Game {

void LevelTrellonInfos::DescribeFields(eng::Fields<LevelTrellonInfos>& f) {
  f("canBotsPushPlayer", &LevelTrellonInfos::canBotsPushPlayer)("botsCount", &LevelTrellonInfos::botsCount).Range(0, 1000)("tikCount", &LevelTrellonInfos::tikCount).Range(0, 1000);
}

}  // namespace Zarvik::Game
