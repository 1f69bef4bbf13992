// The info boards drawn offscreen in the shipped main scene: the colour board showing the called colour
// and the ticks (and flying off after a win), the trivia board asking its question with its picture and
// then answering it, and the memorise board during the count; each found through the scene's own objects
// and checked by the colours of a few pixels.
// ROAD_SCREENSHOTS=/some/folder keeps the PNGs for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <functional>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/gl/png_file.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/freetype_text_metrics.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "framework/texts/base_mesh_text.h"
#include "game/flow/info_screens/info_screen.h"
#include "game/flow/info_screens/info_screen_views.h"
#include "game/levels/mode_events.h"
#include "game/levels/tile_content.h"
#include "tests/apps/game_run.h"
#include "tests/apps/offscreen_game_run.h"
#include "tests/pixel_checks.h"

namespace {

using eng::Color;
using pixel_checks::PixelAt;
using pixel_checks::Rgb;
using Zarvik::PerfectMatch::GamePerfectMatchEvents;

constexpr int kWidth = 360;
constexpr int kHeight = 640;

struct Box {
  int x0, y0, x1, y1;  // pixels from the top-left corner, x1 and y1 excluded
};

class InfoBoardScreenshot : public ::testing::Test {
 protected:
  void Start(int level) {
    eng::MemoryKeyValueStore saved;
    saved.SetInt("level", level);
    saved.SetInt("tut.show.finish", 1);  // no fly-over: the race starts at once
    // Nor the fuel race's hints over a darkened view.
    for (const char* seen : {"tut.show.fuel", "tut.move.fwd.trellon", "tut.show.countdwon", "tut.show.pushes"})
      saved.SetInt(seen, 1);
    try {
      screenshot_test::OffscreenGameRun made = screenshot_test::StartOffscreenGameRun(&saved, kWidth, kHeight);
      run = std::move(made.run);
      window = made.drawn.window;
      renderer = made.drawn.renderer;
    } catch (const std::exception& e) {
      FAIL() << "no game on an offscreen OpenGL 3.3 core context (also required in CI): " << e.what();
    }
    // The game's own font measures the texts, as in the window.
    eng::TextMetrics::SetCurrent(
        eng::FreeTypeTextMetrics::OpenFirst(eng::FreeTypeTextMetrics::DefaultFontCandidates()));
    run->watch.Watch(road_test::GameEvents::StartTrackNextTileWithContent)
        .Watch(road_test::GameEvents::TrackTikNextTileWithContent)
        .Watch(road_test::GameEvents::FinishTrackNextTileWithContent)
        .Watch(GamePerfectMatchEvents::MemoriseTimeLeftTik);
    run->host.AdvanceSeconds(1);
    run->PlayToTheStart();
    // The racers stand while the boards are looked at: the driver's timed script would decide the race.
    run->driver->SetEnabled(false);
  }

  eng::RgbaImage Shot(const std::string& name) {
    renderer->Render(window->DrawableWidth(), window->DrawableHeight());
    EXPECT_EQ(renderer->LastFrameStats().glErrors, 0) << name;
    eng::RgbaImage shot = renderer->ReadPixels();
    if (const char* folder = std::getenv("ROAD_SCREENSHOTS"))
      eng::WritePng(std::string(folder) + "/" + name + ".png", shot);
    return shot;
  }

  /// The drawing camera: the enabled camera drawn first.
  const eng::Camera* ViewCamera() {
    const eng::Camera* best = nullptr;
    for (eng::Camera* c : run->host.GetEngine().FindObjectsOfType<eng::Camera>())
      if (c->IsEnabled() && (!best || c->GetDepth() < best->GetDepth())) best = c;
    return best;
  }

  /// The pixels covered by a box of `halfWidth` x `halfHeight` world units around `object`'s origin, in
  /// the plane of its x and y axes.
  Box Around(const eng::GameObject& object, float halfWidth, float halfHeight) {
    const eng::Camera* camera = ViewCamera();
    const eng::Transform* t = object.GetTransform();
    Box b{kWidth, kHeight, 0, 0};
    for (const float sx : {-1.0f, 1.0f})
      for (const float sy : {-1.0f, 1.0f}) {
        const eng::Vector3 world =
            t->GetPosition() + t->Right() * (sx * halfWidth) + t->Up() * (sy * halfHeight);
        const eng::Vector3 s = camera->WorldToScreenPoint(world);
        const int x = static_cast<int>(std::floor(s.x)), y = kHeight - 1 - static_cast<int>(std::floor(s.y));
        b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
      }
    b = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, kWidth), std::min(b.y1, kHeight)};
    return b;
  }

  static int Count(const eng::RgbaImage& shot, Box b, const std::function<bool(Rgb)>& test) {
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x)
        if (test(PixelAt(shot, x, y))) ++n;
    return n;
  }
  static bool White(Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }
  static int Area(Box b) { return std::max(0, b.x1 - b.x0) * std::max(0, b.y1 - b.y0); }

  /// The same hue as `c`, lit or shaded: the channels in the same proportions.
  static bool SameHue(Rgb p, Color c) {
    const float n = static_cast<float>(p.r + p.g + p.b);
    if (n < 60) return false;
    const float m = c.r + c.g + c.b;
    return std::abs(p.r / n - c.r / m) + std::abs(p.g / n - c.g / m) + std::abs(p.b / n - c.b / m) < 0.08f;
  }

  std::unique_ptr<road_test::GameRun> run;
  eng::SdlWindow* window = nullptr;
  eng::GlRenderer* renderer = nullptr;
};

// The colour board in each colour-call mode, under each mode's camera.
struct ColourCase {
  const char* mode;
  int level;  // in the shipped list
};

class InfoBoardColourScreenshot : public InfoBoardScreenshot, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(InfoBoardColourScreenshot, TheColourBoardShowsTheCalledColourAndTheTicks) {
  Start(GetParam().level);
  ASSERT_TRUE(run && renderer);
  auto* view = run->host.GetEngine().FindObjectOfType<Zarvik::Game::InfoScreenDefaultInfo>();
  ASSERT_NE(view, nullptr) << "the colour board is shown";
  run->host.StepUntil([&] { return run->watch.Count(road_test::GameEvents::TrackTikNextTileWithContent) > 0; }, 2000,
                      "the first tick of the call");
  run->host.AdvanceSeconds(1.5f);  // the board has come in beside the player
  // The call painted the face's own material in the called colour.
  const Color called = view->screenRenderer->GetMaterial()->GetColor();
  ASSERT_FALSE(called == Zarvik::Game::InfoScreenDefaultInfo::ClearScreenColor);
  const eng::RgbaImage shot = Shot(std::string("info_board_colour_") + GetParam().mode);

  const Box face = Around(*view->screenRenderer->GetGameObject(), 1.5f, 1.2f);
  ASSERT_GT(Area(face), 400) << "the face is on the screen";
  EXPECT_GT(Count(shot, face, [&](Rgb p) { return SameHue(p, called); }), Area(face) / 3)
      << "the face in the called colour";
  const std::string number = view->countdownText->TextComponent()->GetText();
  EXPECT_FALSE(number.empty()) << "a tick is shown";
  const Box digits = Around(*view->countdownText->GetGameObject(), 0.8f, 1.0f);
  EXPECT_GT(Count(shot, digits, White), 30) << "the number " << number << " in white";

  if (GetParam().level != 0) return;
  // Won: the board flies off and out of the view.
  ASSERT_TRUE(run->driver->FinishPlayer());
  run->host.AdvanceSeconds(1.5f);
  auto* board = run->host.GetEngine().FindObjectOfType<Zarvik::Game::InfoScreen>();
  EXPECT_EQ(board->GetCurrentState(), board->GetFlyOutState());
  Shot("info_board_colour_flown");
  const eng::Vector3 gone = ViewCamera()->WorldToViewportPoint(view->screenRenderer->GetTransform()->GetPosition());
  EXPECT_TRUE(gone.z <= 0 || gone.x < 0 || gone.x > 1 || gone.y < 0 || gone.y > 1)
      << "out of the view: (" << gone.x << ", " << gone.y << ", " << gone.z << ")";
}

INSTANTIATE_TEST_SUITE_P(ColourCallModes, InfoBoardColourScreenshot,
                         ::testing::Values(ColourCase{"default", 0}, ColourCase{"arena", 1}, ColourCase{"bonus", 3},
                                           ColourCase{"fuel_race", 8}),
                         [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.mode); });

TEST_F(InfoBoardScreenshot, TheTriviaBoardAsksItsQuestionWithItsPicture) {
  Start(5);  // the list's trivia level
  ASSERT_TRUE(run && renderer);
  auto* view = run->host.GetEngine().FindObjectOfType<Zarvik::Game::InfoScreenDefaultTriviaInfo>();
  ASSERT_NE(view, nullptr) << "the trivia board is shown in the trivia mode";
  EXPECT_EQ(run->host.GetEngine().FindObjectOfType<Zarvik::Game::InfoScreenDefaultInfo>(), nullptr)
      << "the colour board is hidden";
  run->host.StepUntil([&] { return run->watch.Count(road_test::GameEvents::TrackTikNextTileWithContent) > 0; }, 2000,
                      "the first tick of the call");
  run->host.AdvanceSeconds(1.5f);
  const eng::RgbaImage shot = Shot("info_board_trivia");

  const std::string question = view->infoText->TextComponent()->GetText();
  EXPECT_FALSE(question.empty()) << "a question is asked";
  const Box text = Around(*view->infoText->GetGameObject(), 1.5f, 0.9f);
  ASSERT_GT(Area(text), 400) << "the question is on the screen";
  EXPECT_GT(Count(shot, text, White), 40) << "\"" << question << "\" in white";

  eng::Image* picture = view->infoImage.Get();
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->sprite, nullptr) << "the question has a picture";
  // Inside its light backing, the picture's own pixels: whatever is not the backing's colour.
  const Box drawn = Around(*picture->GetGameObject(), 0.9f, 0.9f);
  const int coloured = Count(shot, drawn, [](Rgb p) { return !pixel_checks::Near(p, {0.86f, 0.9f, 0.97f, 1}, 20); });
  EXPECT_GT(coloured, 20) << "the question's picture";

  // At the call's end the answer takes the question's place, picture and all, and stays.
  const eng::Sprite* questionPicture = picture->sprite;
  run->host.StepUntil([&] { return run->watch.Count(road_test::GameEvents::FinishTrackNextTileWithContent) > 0; },
                      2000, "the end of the call");
  run->host.Step(3);  // soon, before a racer whose tile went falls far and the camera with it
  const eng::RgbaImage answered = Shot("info_board_trivia_answer");
  const std::string answer = view->infoText->TextComponent()->GetText();
  EXPECT_FALSE(answer.empty());
  EXPECT_NE(answer, question);
  EXPECT_GT(Count(answered, text, White), 15) << "\"" << answer << "\" in white";
  ASSERT_NE(picture->sprite, nullptr);
  EXPECT_NE(picture->sprite, questionPicture) << "the answer's picture";
  EXPECT_GT(Count(answered, drawn, [](Rgb p) { return !pixel_checks::Near(p, {0.86f, 0.9f, 0.97f, 1}, 20); }), 20)
      << "the answer's picture drawn";
  auto* board = run->host.GetEngine().FindObjectOfType<Zarvik::Game::InfoScreen>();
  EXPECT_EQ(board->GetCurrentState(), board->GetFollowPlayerState()) << "still beside the player";
}

TEST_F(InfoBoardScreenshot, TheMemoriseBoardCountsDownUnderItsWords) {
  Start(7);  // the list's memorise level
  ASSERT_TRUE(run && renderer);
  auto* view = run->host.GetEngine().FindObjectOfType<Zarvik::Game::InfoScreenPerfectMatchInfo>();
  ASSERT_NE(view, nullptr) << "the memorise board is shown in the memorise mode";
  run->host.StepUntil([&] { return run->watch.Count(GamePerfectMatchEvents::MemoriseTimeLeftTik) > 0; }, 2000,
                      "the first memorise tick");
  run->host.AdvanceSeconds(0.5f);  // the number's pulse is over
  const eng::RgbaImage shot = Shot("info_board_memorise");

  EXPECT_EQ(view->infoText->TextComponent()->GetText(), "MEMORIZE\nTILE\nCOLORS");
  const Box words = Around(*view->infoText->GetGameObject(), 1.6f, 1.3f);
  ASSERT_GT(Area(words), 400) << "the board is on the screen";
  EXPECT_GT(Count(shot, words, White), 80) << "three lines of white words on the grey face";
  const Box digits = Around(*view->countdownText->GetGameObject(), 0.8f, 1.0f);
  EXPECT_GT(Count(shot, digits, White), 30) << "the number " << view->countdownText->TextComponent()->GetText();
}

}  // namespace
