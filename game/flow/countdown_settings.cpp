/*
 * Binds the two timing values to their field names; a new setting must be added here as well as in
 * the class.
 */
#include "game/flow/countdown_settings.h"

#include "engine/assets/fields.h"

namespace Fennick {

void CountdownSettings::DescribeFields(eng::Fields<CountdownSettings>& f) {
  f("countdownTikTimePreDelay", &CountdownSettings::countdownTikTimePreDelay)("countdownTikTime",
                                                                              &CountdownSettings::countdownTikTime);
}

}  // namespace Fennick
