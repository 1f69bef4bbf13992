#pragma once
// Device class tests from the screen's shape.

namespace Kestrin::Utils {

class KestrinDeviceManagment {
 public:
  KestrinDeviceManagment() = delete;

  /// True when width / height is above 0.7 (a tablet's squarer screen); false for a size that is not
  /// positive.
  static bool IsTablet(int screenWidth, int screenHeight);
  /// The same test on the screen the game draws on.
  static bool IsTablet();
};

}  // namespace Kestrin::Utils
