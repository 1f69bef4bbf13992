#pragma once
// Bots that never choose a wrong tile and always walk. The shipped tuning lets bots ahead of the player err
// often, and a fall sends a racer back to the start, so with an idle player a level may last for minutes;
// with these the level's flow, not its tuning, is under test (or under the clock).
#include <memory>
#include <utility>
#include <vector>

#include "game/racers/bots/bot_manager.h"
#include "game/racers/bots/bot_settings.h"

namespace bots_test {

/// Copies of each manager's settings made sure-footed; they must outlive the level they are used in.
inline std::vector<std::unique_ptr<Zarvik::Game::BotSettings>> SureFooted(
    const std::vector<Zarvik::Game::BotManager*>& managers) {
  std::vector<std::unique_ptr<Zarvik::Game::BotSettings>> sure;
  for (Zarvik::Game::BotManager* m : managers) {
    const Zarvik::Game::BotSettings& shipped = m->Settings();
    auto s = std::make_unique<Zarvik::Game::BotSettings>();
    s->teleportSettings = shipped.teleportSettings;
    s->relativeDistanceAfterPlayer = shipped.relativeDistanceAfterPlayer;
    s->distanceToFinish = shipped.distanceToFinish;
    s->jumpPassDistance = shipped.jumpPassDistance;
    s->stopOffsetToTargetPoint = shipped.stopOffsetToTargetPoint;
    s->navMeshErrorWaitTime = shipped.navMeshErrorWaitTime;
    for (auto [to, from] : {std::pair{&s->beforePlayer, &shipped.beforePlayer},
                            std::pair{&s->afterPlayer, &shipped.afterPlayer}, std::pair{&s->nearFinish, &shipped.nearFinish}}) {
      *to = *from;
      to->probabilityToSelectRightTile = 1;
      to->probabilityToFinishRunToRightTileBeforeCountdown = 0;
    }
    sure.push_back(std::move(s));
  }
  return sure;
}

/// Puts the managers on `sure` for the running level (the next wait for a countdown picks the shipped ones).
inline void UseSettings(const std::vector<Zarvik::Game::BotManager*>& managers,
                        const std::vector<std::unique_ptr<Zarvik::Game::BotSettings>>& sure) {
  for (std::size_t i = 0; i < managers.size() && i < sure.size(); ++i) managers[i]->settings = sure[i].get();
}

}  // namespace bots_test
