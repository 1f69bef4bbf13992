#pragma once
// The lesson on crossing to the next island, in the fuel race's first level: it is asked for the first time
// the player has fuel enough to fly the gap while still before the first checkpoint. The lesson lifts the
// second island's tiles in front of the darkened view. Once a later level of the mode has been reset the
// lesson can no longer come in this run of the scene, so the manager stops listening for good.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"
#include "framework/events/subscriptions.h"
#include "game/flow/tutorials/i_tutorial_manager.h"

namespace Quennet::Game {

class TrellonMoveForwardTutorialManager : public Kestrin::BaseSingleton<TrellonMoveForwardTutorialManager>,
                                          public ITutorialManager {
 public:
  ENG_COMPONENT(TrellonMoveForwardTutorialManager)

  /// Seconds of jetpack flight that cross from the first island to the second.
  float neededFuelToMoveForward = 0;

  bool IsTutorialShown() override;
  /// Stops listening, then stores "tut.move.fwd.trellon".
  void OnTutorialShown() override;
  void Subscribe();
  void Unsubscribe();
  bool IsSubscribed() const { return listening.Count() > 0; }
  /// The flight time over the gap between island 0's far end and island 1's near end, with 5 % to spare;
  /// +infinity, logged, when the level has no second island to cross to.
  float CalculateFuelNeededToMoveForwardUtil();
  /// Lifts every tile of island 1 during the lesson (one switch per tile).
  void AddFirstPersonCameraLayerToTiles();
  bool IsNeedToStartTutorial(float available);
  /// Asks for the lesson's screen, stops listening and stores the flag.
  void StartTutorial();
  bool IsTrellon();

  static void DescribeFields(eng::Fields<TrellonMoveForwardTutorialManager>& f);

 protected:
  void OnFirstFrame() override;

 private:
  void OnAfterGenerationReset();
  void OnPlayerJetpackFuelChanged(float available);

  Kestrin::SubscriptionSet listening;
};

}  // namespace Quennet::Game
