#pragma once
// The start-of-level power-up lessons: how to pick one (shown with the choice panel) and, once the countdown
// is over and a short delay has passed, how to fire it. Both belong to one flag, stored only when the second
// lesson ends, so a level left half way teaches both again.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"
#include "framework/events/subscriptions.h"
#include "game/flow/tutorials/i_tutorial_manager.h"
#include "game/skins/power_up_settings_batch.h"

namespace Quennet::Game {

class BoosterChoiceOf3TutorialManager : public Kestrin::BaseSingleton<BoosterChoiceOf3TutorialManager>,
                                        public ITutorialManager {
 public:
  ENG_COMPONENT(BoosterChoiceOf3TutorialManager)

  /// The buy lesson was shown in this level and the activation lesson is still due.
  bool isTutorialStarted = false;
  /// The default entry of the power-up settings, taken at creation.
  Zarvik::PowerUpSkin::PowerUpSettings settings;

  bool IsTutorialShown() override;
  /// Stores "tut.powup.choic3".
  void OnTutorialShown() override;
  /// The flag is not stored yet and the settings want the lesson.
  bool IsTutorialNeeded();
  /// Drops the scheduled activation lesson and the started mark.
  void ResetData();

  static void DescribeFields(eng::Fields<BoosterChoiceOf3TutorialManager>& f);

 protected:
  void OnCreated() override;

 private:
  void OnStartUpPowerSelectionStarted();
  void OnCountdownPostFinish();

  Kestrin::SubscriptionSet listening;
};

}  // namespace Quennet::Game
