// Shipped level files drawn offscreen from above: every tile shows its own content's colour, on square and
// on hexagonal tiles, and the tiles of one content and shape are one draw.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/physics/physics.h"
#include "framework/pools/pools_manager.h"
#include "game/game_types.h"
#include "game/levels/i_tile.h"
#include "game/levels/mode_levels.h"
#include "game/levels/tile_content.h"
#include "tests/engine/render_gl/gl_screenshot_fixture.h"
#include "tests/pixel_checks.h"

namespace {

using namespace gl_screenshot;

class LevelScreenshot : public GlScreenshot {
 protected:
  LevelScreenshot() {
    rendererOptions_.lightDirection = {0.2f, -1, 0.3f};  // from above, as the game's sun
    eng::RegisterPhysicsTypes();
    Zarvik::RegisterGameTypes();
  }
};

// The colour's direction in RGB, so light and picture (both grey) do not change which content it is.
eng::Color Direction(float r, float g, float b) {
  const float n = std::sqrt(r * r + g * g + b * b);
  return n > 0 ? eng::Color{r / n, g / n, b / n, 1} : eng::Color{0, 0, 0, 1};
}

float Distance(eng::Color a, eng::Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(LevelScreenshot, EveryTileShowsItsContentOnSquareAndHexagonalLevels) {
  // One index for the run, as the game loads it once.
  eng::Resources content{std::string(GAME_SOURCE_DIR) + "/content"};
  eng::Camera* camera = MakeCamera({0, 34, 13});
  camera->GetTransform()->SetEulerAngles({90, 0, 0});
  for (const char* file : {"Levels/Default02", "Levels/Trivia01"}) {
    SCOPED_TRACE(file);
    auto* level = eng::Instantiate(*content.Load<eng::Template>(file))->GetComponent<Zarvik::Game::ILevelWithTiles>();
    ASSERT_NE(level, nullptr);
    const eng::RgbaImage image = RenderFrame();

    const auto contents = level->GetTilesContent();
    int checked = 0;
    for (Zarvik::Game::ITile* tile : level->GetAllTiles()) {
      const auto [x, y] = PixelOf(*camera, tile->GetTransform()->GetPosition() + eng::Vector3{0.3f, 0.15f, 0.3f});
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
      const auto px = pixel_checks::PixelAt(image, x, y);
      const eng::Color seen = Direction(px.r / 255.0f, px.g / 255.0f, px.b / 255.0f);
      std::size_t nearest = 0;
      for (std::size_t k = 1; k < contents.size(); ++k)
        if (Distance(seen, Direction(contents[k]->color.r, contents[k]->color.g, contents[k]->color.b)) <
            Distance(seen, Direction(contents[nearest]->color.r, contents[nearest]->color.g, contents[nearest]->color.b)))
          nearest = k;
      EXPECT_EQ(static_cast<int>(nearest), tile->GetContentHash()) << "tile at (" << x << ", " << y << ")";
      ++checked;
    }
    EXPECT_GT(checked, 20) << "most of the course is in view";
    EXPECT_EQ(renderer_->LastFrameStats().meshBatches, static_cast<int>(contents.size())) << "one batch per content";
    Kestrin::PoolsManager::ReturnAllElements();  // as the next reset does
    eng::DestroyImmediate(level->GetGameObject());
  }
}

}  // namespace
