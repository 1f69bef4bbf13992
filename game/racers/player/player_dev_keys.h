#pragma once
// Development keys for trying the player's racer in the window: one knocks it over, one gives it a
// jetpack, one a bat, one each the giant, the run ball and the pogo stick, and one runs the freeze power-up
// for the player, freezing the bots (pressed again while it runs, it ends it).
// They act only while the racer runs, as the power-ups and pushes of a race would.
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"

namespace Zarvik::Game {

class PlayerDevKeys : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(PlayerDevKeys)
  /// Key names as eng::KeyName writes them.
  std::string knockOverKey = "Left";
  std::string jetpackKey = "Right";
  std::string giantKey = "G";
  std::string runBallKey = "B";
  std::string pogoKey = "J";
  std::string freezeKey = "F";
  /// Seconds of flight the jetpack key gives.
  float jetpackDuration = 3;
  std::string batKey = "K";
  int batPushes = 3;
  /// Seconds the giant, the run ball, the pogo stick and the freeze last.
  float powerUpDuration = 5;

  /// The player's racer pushed over backwards, as a rival's push would; false when it cannot be.
  bool KnockOver();
  /// A power-up jetpack of jetpackDuration seconds for the player's racer.
  bool GiveJetpack();
  /// A bat of batPushes pushes for the player's racer, as the power-up would give.
  bool GiveBaseballBat();
  bool GiveGiant();
  bool GiveRunBall();
  bool GivePogo();
  /// The player runs a freeze of powerUpDuration seconds, or ends the one running; false without the
  /// scene's FreezeBotsManager or a player.
  bool ToggleFreeze();

  static void DescribeFields(eng::Fields<PlayerDevKeys>& f);

 protected:
  void OnFrame() override;
};

}  // namespace Zarvik::Game
