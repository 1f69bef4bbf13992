/*
 * Lists the fields of the power-up settings and of the batch that holds the default ones, so the
 * engine can reach them by name.
 */
#include "game/skins/power_up_settings_batch.h"

#include "engine/assets/fields.h"

namespace Zarvik::PowerUpSkin {

void PowerUpSettings::DescribeFields(eng::Fields<PowerUpSettings>& f) {
  // Each call returns something callable again, so the fields chain in one statement.
  f("choiceOf3FromLevel", &PowerUpSettings::choiceOf3FromLevel)("isChoiceOf3TutorialNeeded", &PowerUpSettings::isChoiceOf3TutorialNeeded)(
      "tutorialChoiceOf3ActivateButtonDelay", &PowerUpSettings::tutorialChoiceOf3ActivateButtonDelay);
}

void PowerUpSettingsBatch::DescribeFields(eng::Fields<PowerUpSettingsBatch>& f) {
  f("defaultSettings", &PowerUpSettingsBatch::defaultSettings);
}

}  // namespace Zarvik::PowerUpSkin
