#pragma once
// A development aid for headless play-throughs: it steers the player's racer by the bots' own choice of a
// target, through the same stick and press a finger gives the joystick. In the tiles race and trivia, at
// every colour call it heads for the nearest tile of the called colour ahead (now and then, as a player
// errs, it stays where it is), walks the navigation path there, stands a moment and chooses again while
// the call runs. In the other modes it leaves the racer alone. Seeded from the run: one seed, one race.
#include <optional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/random.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "game/levels/game_mode_type.h"

namespace Zarvik::Game {
class Character;
class TileContent;
}  // namespace Zarvik::Game

namespace Tools {

class Autopilot : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(Autopilot)

  /// Chance of heading for a right tile at a choice; otherwise the racer stays for the stand.
  float probabilityToSelectRightTile = 0.9f;
  /// Arrival distance at a path corner; twice it is the least distance ahead of a chosen tile.
  float stopOffsetToTargetPoint = 0.3f;
  /// Least and greatest seconds the racer stands before its next choice.
  eng::Vector2 timeStandingOnTile{0.1f, 0.4f};

  /// Whether it steers now (a tiles race or trivia is running and undecided, the racer can run).
  bool IsSteering() const { return racing; }
  /// Choices made since it was created (for tests and logs).
  int ChoicesCount() const { return choices; }
  /// The modes it plays.
  static bool PlaysMode(Zarvik::Game::GameModeType mode);

  static void DescribeFields(eng::Fields<Autopilot>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnLateFrame() override;

 private:
  enum class Phase { Idle, Walk, Stand };

  void OnCountdownPreFinish();
  void OnStop();
  void OnCallStart(const Zarvik::Game::TileContent* content);
  void Choose();
  /// Writes the stick (in the camera rig's frame, as the joystick gives it) and the press.
  void Steer(eng::Vector3 worldDirection, bool press);
  Zarvik::Game::Character* Player() const;
  bool CallRunning() const;

  Kestrin::SubscriptionSet listening;
  eng::Random random;
  bool racing = false;
  Phase phase = Phase::Idle;
  std::vector<eng::Vector3> path;
  int corner = 0;
  float standTimer = 0;
  int choices = 0;
};

}  // namespace Tools
