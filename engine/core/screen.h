#pragma once
// The size of the screen the game draws on, in pixels, as the platform reports it. Until a platform sets
// it, the game sees a 720x1280 portrait phone screen, which is also what tests start with.
namespace eng {

class Screen {
 public:
  static constexpr int kDefaultWidth = 720;
  static constexpr int kDefaultHeight = 1280;

  /// Pixels, at least 1.
  static int Width();
  static int Height();
  /// Dots per inch; 0 when the platform does not know.
  static float Dpi();
  /// Width over height; portrait screens give less than 1.
  static float Aspect();
  static bool IsPortrait() { return Height() >= Width(); }

  /// For the platform (window resizes, rotations) and for tests. Sizes below 1 pixel are taken as 1.
  static void SetSize(int width, int height);
  /// Negative values are taken as 0 (unknown).
  static void SetDpi(float dpi);
  /// Back to 720x1280 with an unknown DPI.
  static void Reset();
};

}  // namespace eng
