// The game started on the widget test screen with --scene: drawn offscreen, as CI runs it, and a few
// pixels checked where the widgets should be.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/render/gl/png_file.h"
#include "tests/apps/game_runner.h"

namespace {

using eng::testing::TempFolder;

game_tests::RunResult RunGame(const std::string& flags, const std::string& dataDir) {
  return game_tests::RunGame(flags + " --data-dir " + dataDir, game_tests::kOffscreenEnv);
}

TEST(WidgetsScreenshotTest, TheWidgetScreenDrawsItsButtonsSwitchesAndMarker) {
  const TempFolder dir("game-test");
  const std::string png = dir.String() + "/widgets.png";
  auto r = RunGame("--scene widgets --screenshot " + png + " --frames 3", dir.String());
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("scene 'widgets'"), std::string::npos) << r.out;
  eng::RgbaImage image;
  std::string error;
  ASSERT_TRUE(eng::ReadPng(png, image, &error)) << error;
  ASSERT_EQ(image.width, 720);
  ASSERT_EQ(image.height, 1280);

  // Pixels from the top-left; the canvas is 1080 units wide on 720 pixels, centred on the screen.
  struct Probe {
    const char* what;
    int x, y;
    int r, g, b;
  };
  const Probe probes[] = {
      {"the background", 20, 20, 18, 20, 31},
      {"the marker, at home in the middle of its panel", 360, 667, 255, 51, 51},
      {"the colour button's face, beside its label", 70, 295, 255, 153, 26},
      {"the scale button's face, beside its label", 290, 295, 51, 128, 255},
      {"the switch's knob, off on the left", 152, 487, 77, 78, 86},
      {"the switch's track, white while off", 235, 487, 255, 255, 255},
      {"the sound switch's icon, green while sound is on", 527, 487, 77, 217, 89},
      {"the video button's badge, grey while no video is ready", 397, 463, 115, 115, 128},
      {"the joystick's area", 60, 1000, 46, 49, 68},
  };
  for (const auto& p : probes) {
    SCOPED_TRACE(p.what);
    const auto* px = image.At(p.x, p.y);
    EXPECT_NEAR(px[0], p.r, 3);
    EXPECT_NEAR(px[1], p.g, 3);
    EXPECT_NEAR(px[2], p.b, 3);
  }

  // The colour button's dark label, centred on its face (rows 283 to 356 of the picture).
  int inkTop = image.height, inkBottom = -1;
  for (int y = 283; y < 357; ++y)
    for (int x = 50; x < 217; ++x)
      if (image.At(x, y)[0] < 100) {
        inkTop = std::min(inkTop, y);
        inkBottom = std::max(inkBottom, y);
      }
  ASSERT_GE(inkBottom, 0) << "no label on the colour button";
  EXPECT_NEAR((inkTop + inkBottom) * 0.5, 320, 3) << "label ink from row " << inkTop << " to " << inkBottom;
}

TEST(WidgetsScreenshotTest, TheSceneFlagStartsOnTheNamedSceneAloneOrFailsClearlyWithExitCodeOne) {
  const TempFolder dir("game-test");
  auto r = RunGame("--headless --frames 1 --scene nosuch", dir.String());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("unknown scene 'nosuch'"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("scenes/nosuch.scene.json"), std::string::npos) << r.out;

  // A scene of the build list keeps its build index, and the start scene is never loaded first.
  r = RunGame("--headless --frames 1 --scene main", dir.String());
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("scene 'main' (build index 1) loaded alone"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("scene 'start'"), std::string::npos) << r.out;
}

}  // namespace
