// The shipped success screen drawn offscreen (SDL's offscreen driver over Mesa's EGL, as CI runs it) while the
// arrow swings: the rig's own camera draws the blocks over the screen's panel, the block pointed at is lit
// and the others dark, and the player's card stands in the leaderboard with its name. GL_SCREENSHOT_DIR keeps
// the pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/freetype_text_metrics.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/canvas_manager.h"
#include "game/economy/finish_multiplier_holder.h"
#include "game/economy/leader_board_manager.h"
#include "game/economy/leaderboard/leaderboard.h"
#include "game/economy/leaderboard/leaderboard_cards.h"
#include "game/economy/multiplier/character_running_multiplier_arrow_holder.h"
#include "game/economy/multiplier/finish_multiplier.h"
#include "game/flow/screens/success.h"
#include "game/game_types.h"
#include "multiplier_rig.h"
#include "tests/engine/render_gl/gl_screenshot_fixture.h"
#include "tests/pixel_checks.h"

namespace level_end_screenshot_test {
namespace {

using eng::Color;
using pixel_checks::Near;
using pixel_checks::PixelAt;
namespace fm = Zarvik::FinishMultiplierCharacter;

// 1080 x 1920 canvas units on 360 x 640 pixels.
constexpr int kWidth = 360;
constexpr int kHeight = 640;

// The block material's blue and its gold at 0.7, faces towards the light lit by 1 + 0.2 ambient.
const Color kDarkBlock{0.25f * 1.2f, 0.45f * 1.2f, 1, 1};
const Color kLitBlock{(0.25f + 0.7f * 0.75f) * 1.2f, (0.45f + 0.7f * 0.4f) * 1.2f, (0.9f - 0.7f * 0.7f) * 1.2f, 1};
const Color kPlayerCard{0.3f, 0.55f, 0.95f, 1};
// The number's strokes: white in the picture, tinted by the number's colour lit or dark; and its plate.
const Color kLitNumber{1, 1, 0.3f * 1.2f, 1};
const Color kDarkNumber{0.62f * 1.2f, 0.66f * 1.2f, 0.8f * 1.2f, 1};
Color Plate(const Color& number) { return {number.r * 38 / 255, number.g * 38 / 255, number.b * 38 / 255, 1}; }

class LevelEndScreenshot : public gl_screenshot::GlScreenshot {
 protected:
  void SetUp() override {
    // Pictures are read on first draw from paths under the content root, which the test host has none of:
    // the game runs from there, so the test does too.
    workingFolder = std::filesystem::current_path();
    std::filesystem::current_path(std::string(GAME_SOURCE_DIR) + "/content");
    width_ = kWidth;
    height_ = kHeight;
    eng::Screen::SetSize(kWidth, kHeight);
    GlScreenshot::SetUp();
    Zarvik::RegisterGameTypes();
    multiplier_test::ApplyGameLayers(host_.GetEngine());
    eng::TextMetrics::SetCurrent(eng::FreeTypeTextMetrics::OpenFirst(eng::FreeTypeTextMetrics::DefaultFontCandidates()));
    resources = std::make_unique<eng::Resources>(std::string(GAME_SOURCE_DIR) + "/content");
    host_.GetEngine().Start();
    eng::Camera* main = MakeCamera();
    main->GetGameObject()->SetTag("MainCamera");
    main->SetCullingMask(~(1 << eng::Layers::NameToLayer("Store")));
    board = eng::CreateGameObject("LeaderBoard")->AddComponent<Quennet::LeaderBoardManager>();
    const auto* settings = resources->Load<Quennet::LeaderBoardSettings>("Settings/LeaderBoardSettings");
    ASSERT_NE(settings, nullptr);
    board->settings = settings;

    eng::GameObject* root = eng::CreateUiObject("Canvas");
    root->SetActive(false);
    root->AddComponent<eng::Canvas>()->matchWidthOrHeight = 0;
    root->AddComponent<Kestrin::UI::CanvasManager>();
    const auto* tpl = resources->Load<eng::Template>("UI/Success");
    ASSERT_NE(tpl, nullptr);
    success = eng::Instantiate(*tpl, root->GetTransform())->GetComponent<Zarvik::Game::UI::Success>();
    ASSERT_NE(success, nullptr);
    root->SetActive(true);
    host_.Step(1);
  }
  void TearDown() override {
    eng::TextMetrics::SetCurrent(nullptr);
    std::filesystem::current_path(workingFolder);
  }

  fm::CharacterRunningMultiplierArrowHolder* Rig() const {
    return dynamic_cast<fm::CharacterRunningMultiplierArrowHolder*>(success->finishMultiplierHolder->multiplierArrow.Get());
  }
  eng::Camera* RigCamera() const { return Rig()->GetGameObject()->GetComponentInChildren<eng::Camera>(); }
  /// The pixel of a point on a block's face towards the camera, `dx` along its length from its centre.
  std::pair<int, int> BlockPixel(const fm::FinishMultiplier& block, float dx) const {
    const eng::Vector3 p = block.GetTransform()->TransformPoint({dx, 0, -0.5f});
    return PixelOf(*RigCamera(), p);
  }
  /// The pixel of a UI point given in the rect's own units (the overlay's world space is its pixels).
  static std::pair<int, int> UiPixel(const eng::RectTransform& rect, eng::Vector2 local) {
    const eng::Vector3 p = rect.LocalToWorldMatrix().MultiplyPoint3x4({local.x, local.y, 0});
    return {static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)};
  }

  std::filesystem::path workingFolder;
  std::unique_ptr<eng::Resources> resources;
  Quennet::LeaderBoardManager* board = nullptr;
  Zarvik::Game::UI::Success* success = nullptr;
};

TEST_F(LevelEndScreenshot, MidSwingTheBlockPointedAtIsLitOverThePanelAndThePlayersCardShowsItsName) {
  success->Show();
  host_.AdvanceSeconds(1.0f);  // the panel has grown in and the leaderboard has scrolled
  auto* rig = Rig();
  ASSERT_NE(rig, nullptr);
  ASSERT_NE(RigCamera(), nullptr);
  // Fully lit: the fade onto the block has finished and the arrow has not left it yet.
  host_.StepUntil([&] { return rig->selectedMultiplier && rig->selectedMultiplier->GetHighlight() == 1; }, 200,
                  "a block fully lit");
  const eng::RgbaImage image = RenderFrame();
  const fm::FinishMultiplier* lit = rig->selectedMultiplier.Get();
  for (const auto& block : rig->multipliers) {
    SCOPED_TRACE(block->GetGameObject()->GetName());
    const Color want = block.Get() == lit ? kLitBlock : kDarkBlock;
    // Either side of the number plate in the middle of the face.
    for (float dx : {-0.8f, 0.8f}) {
      const auto [x, y] = BlockPixel(*block, dx);
      EXPECT_TRUE(Near(PixelAt(image, x, y), want, 14)) << "at " << x << ", " << y;
    }
    // The plate in the middle shows its number from the picture: strokes of the number's colour on the
    // dark plate.
    const auto [cx, cy] = BlockPixel(*block, 0);
    const Color number = block.Get() == lit ? kLitNumber : kDarkNumber;
    int strokes = 0, plate = 0, litStrokes = 0;
    for (int y = cy - 6; y <= cy + 6; ++y)
      for (int x = cx - 10; x <= cx + 10; ++x) {
        const auto p = PixelAt(image, x, y);
        strokes += Near(p, number, 40) ? 1 : 0;
        litStrokes += Near(p, kLitNumber, 40) ? 1 : 0;
        plate += Near(p, Plate(number), 12) ? 1 : 0;
      }
    EXPECT_GT(strokes, 8) << "the number around " << cx << ", " << cy;
    EXPECT_GT(plate, 40) << "the plate around it";
    if (block.Get() != lit) {
      EXPECT_EQ(litStrokes, 0) << "a dark block's number is not lit";
    }
  }

  const auto* card = success->leaderboard->playerLeaderboardCard.Get();
  ASSERT_NE(card, nullptr);
  const auto* rect = eng::GetRectTransform(card->GetGameObject());
  // The card's face above its texts, at both ends and in the middle.
  for (float x : {-330.0f, 0.0f, 330.0f}) {
    const auto [px, py] = UiPixel(*rect, {x, 34});
    EXPECT_TRUE(Near(PixelAt(image, px, py), kPlayerCard, 6)) << "the card at " << px << ", " << py;
  }
  // "YOU" in white on it.
  const auto* name = card->playerNameText.Get();
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetText(), "YOU");
  int white = 0;
  const auto [nx, ny] = UiPixel(*eng::GetRectTransform(name->GetGameObject()), {-150, 0});
  for (int y = ny - 6; y <= ny + 6; ++y)
    for (int x = nx; x <= nx + 40; ++x) white += Near(PixelAt(image, x, y), Color::White(), 60) ? 1 : 0;
  EXPECT_GT(white, 20) << "the name's letters from " << nx << ", " << ny;
}

}  // namespace
}  // namespace level_end_screenshot_test
