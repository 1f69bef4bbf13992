/*
 * Compares width over height with one cutoff: 1536 x 2048 gives 0.75 and passes, 1080 x 1920 gives
 * about 0.56 and fails.
 */
#include "framework/utils/kestrin_device_managment.h"

#include "engine/core/screen.h"

namespace Kestrin::Utils {

bool KestrinDeviceManagment::IsTablet(int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return false;
  return static_cast<float>(screenWidth) / static_cast<float>(screenHeight) > 0.7f;
}

bool KestrinDeviceManagment::IsTablet() { return IsTablet(eng::Screen::Width(), eng::Screen::Height()); }

}  // namespace Kestrin::Utils
