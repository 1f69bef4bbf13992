#include "game/economy/leader_board_manager.h"

#include <utility>

namespace Quennet {

void Leaderboard::AnimateInTime(float delay, std::function<void()> onFinished) {
  animateDelays.push_back(delay);
  KillSequence("animate", false);
  DelaySequence(delay, [done = std::move(onFinished)] {
    if (done) done();
  }).SetId("animate");
}

}  // namespace Quennet
