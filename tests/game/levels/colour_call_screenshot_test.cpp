// A shipped predefined-colour level drawn offscreen from above during the stay of a hide sequence: the
// called colour's tiles are drawn in their colour and the other tiles' places show the background.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/physics/physics.h"
#include "framework/core/scriptable_manager.h"
#include "framework/core/services.h"
#include "framework/pools/pools_manager.h"
#include "game/flow/game_settings.h"
#include "game/game_types.h"
#include "game/levels/i_tile.h"
#include "game/levels/mode_levels.h"
#include "game/levels/tile_content.h"
#include "game/levels/tile_shared_materials_manager.h"
#include "tests/engine/render_gl/gl_screenshot_fixture.h"
#include "tests/pixel_checks.h"

namespace {

using namespace gl_screenshot;

// The fixture adds a slanted light and the physics and game types to the screenshot base before
// the test body runs. The test builds a shipped level, hands one of its contents straight to the
// level's finish handler, lets time run into the hide and renders one frame. It then projects a
// point of every tile into the image and reads the pixel there. Pixels are compared as colour
// directions, so the lighting's brightness does not decide the result.
class ColourCallScreenshot : public GlScreenshot {
 protected:
  ColourCallScreenshot() {
    rendererOptions_.lightDirection = {0.2f, -1, 0.3f};
    eng::RegisterPhysicsTypes();
    Zarvik::RegisterGameTypes();
  }
};

// Divides by the vector length, so shades of one hue compare equal: (0.2, 0.4, 0.4) and (0.1, 0.2,
// 0.2) both give about (0.33, 0.67, 0.67). Black has length 0 and is returned as black instead of
// being divided.
eng::Color Direction(float r, float g, float b) {
  const float n = std::sqrt(r * r + g * g + b * b);
  return n > 0 ? eng::Color{r / n, g / n, b / n, 1} : eng::Color{0, 0, 0, 1};
}

float Distance(eng::Color a, eng::Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST_F(ColourCallScreenshot, DuringTheStayOnlyTheCalledColourIsDrawn) {
  eng::Resources content{std::string(GAME_SOURCE_DIR) + "/content"};
  eng::Camera* camera = MakeCamera({0, 34, 13});
  camera->GetTransform()->SetEulerAngles({90, 0, 0});
  eng::CreateGameObject("Sequences")->AddComponent<Kestrin::SequenceManager>();
  eng::CreateGameObject("Tile materials")->AddComponent<Zarvik::Game::TileSharedMaterialsManager>();
  auto* level = eng::Instantiate(*content.Load<eng::Template>("Levels/Default02"))
                    ->GetComponent<Zarvik::Game::LevelWithDisappearTiles>();
  ASSERT_NE(level, nullptr);
  const auto contents = level->GetTilesContent();
  const Zarvik::Game::TileContent* called = contents[1];
  // The level is called directly, so no countdown runs first and the hide begins at this point of
  // the clock.
  level->OnFinishTrackNextTileContent(called);
  const float hide = Kestrin::ScriptableManager::GetSettingsAsset<Zarvik::Game::GameSettings>().tileSettings.hideTileTime;
  // The middle of the stay.
  host_.AdvanceSeconds(0.3f + hide / 2);
  const eng::RgbaImage image = RenderFrame();

  int drawn = 0;
  int away = 0;
  const eng::Color background = Direction(kClear.r, kClear.g, kClear.b);
  for (Zarvik::Game::ITile* tile : level->GetAllTiles()) {
    // The same offset from the tile's origin is used for shown and hidden tiles, so both kinds are
    // judged at the same spot.
    const auto [x, y] = PixelOf(*camera, tile->GetTransform()->GetPosition() + eng::Vector3{0.3f, 0.15f, 0.3f});
    // Tiles projected outside the image have no pixel to read; they count in neither total.
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
    const auto px = pixel_checks::PixelAt(image, x, y);
    const eng::Color seen = Direction(px.r / 255.0f, px.g / 255.0f, px.b / 255.0f);
    if (tile->GetTileContent() == called) {
      std::size_t nearest = 0;
      for (std::size_t k = 1; k < contents.size(); ++k)
        if (Distance(seen, Direction(contents[k]->color.r, contents[k]->color.g, contents[k]->color.b)) <
            Distance(seen, Direction(contents[nearest]->color.r, contents[nearest]->color.g, contents[nearest]->color.b)))
          nearest = k;
      EXPECT_EQ(contents[nearest], called) << "called tile at (" << x << ", " << y << ")";
      ++drawn;
    } else {
      EXPECT_LT(Distance(seen, background), 0.1f) << "a hidden tile's place at (" << x << ", " << y << ") shows the background";
      ++away;
    }
  }
  // Without these lower bounds the test would pass even if every tile had been skipped as out of
  // frame.
  EXPECT_GT(drawn, 5);
  EXPECT_GT(away, 15);
  Kestrin::PoolsManager::ReturnAllElements();
  eng::DestroyImmediate(level->GetGameObject());
}

}  // namespace
