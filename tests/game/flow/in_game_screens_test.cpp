// The level's head-up layer: where a bot's arrow sits and points, which bots get one, the steering hint, the
// in-game screen's pause button and the level-number texts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/testing/approx.h"
#include "engine/testing/test_host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "framework/events/events.h"
#include "framework/testing/event_watcher.h"
#include "framework/ui/canvas_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/screens/bots_indicators_holder.h"
#include "game/flow/screens/game_input_showcase.h"
#include "game/flow/screens/game_joystick.h"
#include "game/flow/screens/game_screen.h"
#include "game/flow/screens/level_text.h"
#include "game/flow/screens/next_level_text.h"
#include "game/flow/screens/off_screen_target_indicator.h"
#include "game/racers/character.h"
#include "flow_world.h"

namespace in_game_screens_test {
namespace {

using eng::Vector2;
using eng::Vector3;
using flow_test::FlowWorld;
using flow_test::LevelSpec;
using Zarvik::Game::GameEvents;

// The canvas is 1080 x 1920 units on a 540 x 960 screen; the clamping rectangle lies 100 inside the top,
// 150 inside the bottom and 60 inside each side.
constexpr float kTop = 100, kBottom = 150, kSide = 60;
// Limits measured from the canvas centre, y upwards: kRight = 540 - 60 = 480, kUp = 960 - 100 =
// 860 and kDown = 150 - 960 = -810. The top and bottom offsets differ, so the rectangle is not
// centred vertically.
constexpr float kRight = 1080 / 2.0f - kSide, kUp = 1920 / 2.0f - kTop, kDown = kBottom - 1920 / 2.0f;

/// A world of one bot, the main camera at the origin looking along +z, and an arrow under a full-screen
/// holder of a half-scale canvas.
class ArrowWorld {
 public:
  // Sets the screen size before the canvas is scaled, since the canvas units come from it, and
  // finishes the indicator's fields before a test takes the first step. No frame runs in here, so
  // a test can still place the bot beforehand.
  ArrowWorld() {
    eng::Screen::SetSize(540, 960);
    eng::GameObject* cam = eng::CreateGameObject("Main Camera");
    // The indicator is not handed this camera anywhere in the fixture; the tag is what marks it as
    // the main one.
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<eng::Camera>();
    eng::GameObject* botObject = eng::CreateGameObject("Bot");
    bot = botObject->AddComponent<Zarvik::Game::Character>();

    eng::GameObject* canvasObject = eng::CreateUiObject("Canvas");
    canvas = canvasObject->AddComponent<eng::Canvas>();
    canvas->scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
    // One canvas unit is half a pixel: 540 / 0.5 = 1080 wide and 960 / 0.5 = 1920 high, the size
    // the limits above are worked out from.
    canvas->scaleFactor = 0.5f;
    canvas->UpdateScaling();
    eng::GameObject* holder = eng::CreateUiObject("Arrow 1", canvasObject->GetTransform());
    auto* holderRect = eng::GetRectTransform(holder);
    // Anchors at opposite corners with a zero size delta stretch the holder over the whole canvas,
    // so its centre is the canvas centre and the arrow's anchored position is measured from there.
    holderRect->SetAnchorMin({0, 0});
    holderRect->SetAnchorMax({1, 1});
    holderRect->SetSizeDelta({0, 0});
    eng::GameObject* arrowObject = eng::CreateUiObject("Arrow", holder->GetTransform());
    arrow = eng::GetRectTransform(arrowObject);
    arrow->SetSizeDelta({60, 60});
    indicator = holder->AddComponent<Zarvik::Game::OffScreenTargetIndicator>();
    indicator->indicator = arrow;
    // The offsets have to be in place before the first step, because the clamping rectangle is
    // taken then and kept.
    indicator->topScreenOffset = kTop;
    indicator->bottomScreenOffset = kBottom;
    indicator->leftRightScreenOffset = kSide;
    indicator->SetTarget(bot);
  }

  /// The bot at viewport point (x, y) at `depth` in front of the camera (negative: behind it).
  void PlaceAtViewport(float x, float y, float depth = 10) {
    // Goes through the camera's own projection, so the bot lands on the wanted viewport point
    // whatever the field of view. (0.5, 0.5) is the centre, and values outside 0 to 1 are off the
    // screen.
    bot->GetTransform()->SetPosition(camera->ViewportToWorldPoint({x, y, depth}));
  }
  bool ArrowShown() const { return arrow->GetGameObject()->IsActiveSelf(); }
  float ArrowTurn() const { return arrow->GetLocalRotation().EulerAngles().z; }

  // As a member, the host is constructed before the constructor body creates objects, and so is
  // there for all of them. The pointers below only refer to scene objects; this class does not
  // delete them.
  eng::TestHost host;
  eng::Camera* camera = nullptr;
  eng::Canvas* canvas = nullptr;
  Zarvik::Game::Character* bot = nullptr;
  eng::RectTransform* arrow = nullptr;
  Zarvik::Game::OffScreenTargetIndicator* indicator = nullptr;
};

// Places a bot, runs one frame and compares the arrow's visibility, position and turn. The edge is
// found by following the line from the canvas centre to the bot until it leaves the rectangle,
// which is not the same as clamping x and y separately.
TEST(OffScreenArrow, SitsOnTheFirstEdgeItsLineFromTheCentreCrossesAndPointsAtTheBot) {
  struct Case {
    const char* name;
    Vector3 botWorld;  // x and y as viewport, z as depth; or a world point when `world` is set
    bool world;
    bool shown;
    Vector2 at;        // anchored, from the canvas centre
    float turn;        // local z rotation, degrees in [0, 360)
  };
  // Viewport (0.75, 1.5) is (0.25 * 1080, 1 * 1920) = (270, 1920) from the centre. Its line meets
  // y = 860 at x = 860 * 270 / 1920, about 120.9, well short of the right limit of 480, so the top
  // edge wins. The angle from straight up is atan(270 / 1920) = 8.0047 degrees; clockwise is
  // negative, hence 360 - 8.0047.
  const std::vector<Case> cases = {
      {"inside the rectangle: no arrow", {0.6f, 0.6f, 10}, false, false, {108, 192}, 0},
      {"straight above: top edge at x = 0, pointing up", {0.5f, 1.5f, 10}, false, true, {0, kUp}, 0},
      {"to the right: the right edge, turned clockwise", {1.5f, 0.5f, 10}, false, true, {kRight, 0}, 270},
      {"below: the bottom edge, pointing down", {0.5f, -0.5f, 10}, false, true, {0, kDown}, 180},
      {"to the left: the left edge, turned anticlockwise", {-0.5f, 0.5f, 10}, false, true, {-kRight, 0}, 90},
      {"up and right: the top edge, where the line meets it", {0.75f, 1.5f, 10}, false, true, {kUp * 270 / 1920.0f, kUp},
       360 - 8.0047f},
      {"behind the camera and to its right: the right edge, not mirrored", {3, 0, -10}, true, true, {kRight, 0}, 270},
      {"behind the camera and above: the top edge", {0, 2, -10}, true, true, {0, kUp}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world per row, as the rectangle and the arrow's state carry over from frame to
    // frame.
    ArrowWorld w;
    if (c.world) {
      w.bot->GetTransform()->SetPosition(c.botWorld);
    } else {
      w.PlaceAtViewport(c.botWorld.x, c.botWorld.y, c.botWorld.z);
    }
    w.host.Step(1);
    EXPECT_EQ(w.ArrowShown(), c.shown);
    // Checked for the hidden arrow too: inside the rectangle it still follows the bot, and
    // viewport (0.6, 0.6) gives (0.1 * 1080, 0.1 * 1920) = (108, 192).
    EXPECT_TRUE(eng::testing::Near(w.arrow->GetAnchoredPosition(), c.at, 0.05f));
    if (c.shown) {
      // Adding 360 before the remainder brings a negative angle into range, so -90 and 270 compare
      // as equal.
      EXPECT_NEAR(std::fmod(w.ArrowTurn() + 360.0f, 360.0f), std::fmod(c.turn + 360.0f, 360.0f), 0.05f);
    }
  }
}

TEST(OffScreenArrow, TheRectangleIsTakenOnTheFirstFrameAndAFallenBotHidesItsArrowUntilItIsBack) {
  ArrowWorld w;
  w.PlaceAtViewport(0.5f, 1.5f);
  w.host.Step(1);
  // The corners run clockwise from the top left, and the comparison depends on that order.
  const std::vector<Vector2> corners = {{-kRight, kUp}, {kRight, kUp}, {kRight, kDown}, {-kRight, kDown}};
  EXPECT_EQ(w.indicator->GetBounds(), corners);
  // A bigger canvas later does not move the rectangle.
  eng::Screen::SetSize(1080, 1920);
  // Doubling both sides of the screen keeps its shape, so the bot stays above the view; only the
  // canvas grows, to 2160 by 3840 units.
  w.canvas->UpdateScaling();
  w.host.Step(1);
  EXPECT_EQ(w.indicator->GetBounds(), corners);
  // The bot does not move here: its state alone hides the arrow, and returning to the move state
  // brings it back at the next step.
  w.bot->ChangeState(&w.bot->stateFallOut);
  w.host.Step(1);
  EXPECT_FALSE(w.ArrowShown());
  w.bot->EnterMoveState();
  w.host.Step(1);
  EXPECT_TRUE(w.ArrowShown());
}

/// The level's screens under a canvas root over the flow's miniature scene (one level, in the lobby).
class HudWorld {
 public:
  // Builds the whole tree under an inactive root and activates it last, so the components wake
  // with their arrows already listed in the holder and the canvas manager in place. The flow
  // starts after that, with the screens ready to hear its events.
  explicit HudWorld(int bots = 3, int arrows = 3) {
    world.List(world.AddTemplate("Level", LevelSpec("LevelDefault")));
    world.BuildScene(bots);
    eng::GameObject* root = eng::CreateUiObject("Canvas");
    root->SetActive(false);
    root->AddComponent<eng::Canvas>();
    root->AddComponent<Kestrin::UI::CanvasManager>();
    game = eng::CreateUiObject("Game", root->GetTransform())->AddComponent<Zarvik::Game::UI::Game>();
    showcase = eng::CreateUiObject("Hint", root->GetTransform())->AddComponent<Zarvik::Game::UI::GameInputShowcase>();
    joystick = eng::CreateUiObject("Joystick", root->GetTransform())->AddComponent<Zarvik::Game::UI::GameJoystick>();
    eng::GameObject* holderObject = eng::CreateUiObject("Indicators", root->GetTransform());
    holder = holderObject->AddComponent<Zarvik::Game::UI::BotsIndicatorsHolder>();
    for (int i = 0; i < arrows; ++i) {
      eng::GameObject* a = eng::CreateUiObject("Arrow " + std::to_string(i), holderObject->GetTransform());
      auto* ind = a->AddComponent<Zarvik::Game::OffScreenTargetIndicator>();
      // The arrow graphic is a child of the object carrying the indicator, so hiding the graphic
      // for a bot in view leaves the indicator's own object active.
      ind->indicator = eng::CreateUiObject("Arrow", a->GetTransform())->GetTransform();
      holder->indicators.emplace_back(ind);
    }
    root->SetActive(true);
    world.Start();
    world.host.Step(1);
  }

  FlowWorld world;
  Zarvik::Game::UI::Game* game = nullptr;
  Zarvik::Game::UI::GameInputShowcase* showcase = nullptr;
  Zarvik::Game::UI::GameJoystick* joystick = nullptr;
  Zarvik::Game::UI::BotsIndicatorsHolder* holder = nullptr;
};

// Compares bots with three arrows: two bots leave the third arrow off, and with four the last bot
// goes without. The holder stays hidden through Play and opens when the countdown's post-finish
// event is raised, not when the level starts.
TEST(BotsIndicatorsHolder, WhenTheRaceBeginsEachRacingBotGetsOneArrowAndSpareArrowsStayOff) {
  struct Case {
    int bots;
    std::vector<bool> active;
  };
  for (const Case& c : {Case{2, {true, true, false}}, Case{3, {true, true, true}}, Case{4, {true, true, true}}}) {
    SCOPED_TRACE(std::to_string(c.bots) + " bots");
    HudWorld w(c.bots);
    w.world.Play();
    EXPECT_FALSE(w.holder->IsShown());
    Kestrin::Events::CountdownPostFinish.Call();
    EXPECT_TRUE(w.holder->IsShown());
    std::vector<bool> active;
    for (std::size_t i = 0; i < w.holder->indicators.size(); ++i) {
      active.push_back(w.holder->indicators[i]->GetGameObject()->IsActiveSelf());
      if (active.back()) {
        // Arrows are handed out by index, so arrow i follows bot i; a spare arrow's target is not
        // checked.
        EXPECT_EQ(w.holder->indicators[i]->target.Get(), w.world.bots[i]);
      }
    }
    EXPECT_EQ(active, c.active);
    w.world.Game()->TryLoseGame();
    // The holder is given one frame after the loss before it must be hidden.
    w.world.host.Step(1);
    EXPECT_FALSE(w.holder->IsShown());
  }
}

// Drives one level from play to success with the screens side by side. The hint leaves at a touch,
// while the pause button's screen and the joystick stay until the level ends.
TEST(InGameScreens, EachShowsAndHidesOnItsMomentsOfTheLevel) {
  HudWorld w;
  Kestrin::Testing::EventWatcher watch;
  // Watching starts before Play, so the exact list compared below also shows that neither starting
  // the level nor the touches raised these two events.
  watch.Watch(Zarvik::Global::GlobalEvents::RequestBackToHomeScreen).Watch(Zarvik::Global::GlobalEvents::RequestClickSound);
  w.world.Play();
  EXPECT_TRUE(w.game->IsShown());
  EXPECT_TRUE(w.showcase->IsShown());
  EXPECT_TRUE(w.joystick->IsShown());
  // The hint goes at the first touch after it showed; a later touch does nothing to it.
  Kestrin::Events::PointerDown.Call();
  w.world.host.Step(1);
  EXPECT_FALSE(w.showcase->IsShown());
  Kestrin::Events::PointerDown.Call();
  EXPECT_FALSE(w.showcase->IsShown());
  w.game->Click_Replay();
  // The order matters: the click sound is requested before the return to the home screen.
  EXPECT_EQ(watch.Raises(), (std::vector<std::string>{"RequestClickSound", "RequestBackToHomeScreen"}));
  w.world.Game()->TrySuccessGame();
  w.world.host.Step(1);
  EXPECT_FALSE(w.game->IsShown());
  EXPECT_FALSE(w.joystick->IsShown());
}

// Rewrites the stored count of passed levels row by row and reads both texts. The current text
// leaves the bonus level out of its numbering, whereas the next text counts it.
TEST(LevelTexts, ShowTheDisplayedAndTheNextLevelNumbers) {
  // The list: a normal level, a bonus level, then two normal ones.
  FlowWorld world;
  world.List(world.AddTemplate("One", LevelSpec("LevelDefault")));
  world.List(world.AddTemplate("Bonus", LevelSpec("LevelBonus").NoPodium().SkipNumber()));
  world.List(world.AddTemplate("Three", LevelSpec("LevelDefault")));
  world.List(world.AddTemplate("Four", LevelSpec("LevelDefault")));
  world.BuildScene();
  eng::GameObject* g = eng::CreateGameObject("Texts");
  // Both children are parented to this inactive object before they get components, so the text
  // scripts are first enabled when it is activated, with their text components already beside
  // them.
  g->SetActive(false);
  eng::GameObject* mesh = eng::CreateGameObject("Level");
  mesh->GetTransform()->SetParent(g->GetTransform());
  mesh->AddComponent<eng::RichText>();
  auto* level = mesh->AddComponent<Zarvik::Game::UI::LevelText>();
  eng::GameObject* plain = eng::CreateGameObject("Next");
  plain->GetTransform()->SetParent(g->GetTransform());
  plain->AddComponent<eng::Text>();
  auto* next = plain->AddComponent<Zarvik::Game::UI::NextLevelText>();
  g->SetActive(true);
  struct Case {
    int stored;  // "level", the levels passed
    bool considering, prefix;
    const char* current;
    const char* nextText;
  };
  // With 2 passed, the third level is current; less the one bonus level it is "BATTLE 2", while
  // the next is 2 + 2 = "LEVEL 4". With 4 passed, the count runs on past the four-level list: 5 -
  // 1 = 4, and next 6. A negative count reads as 0. The bonus level shows "BONUS LEVEL" with the
  // prefix and "B" without, whichever way the considering flag is set.
  const std::vector<Case> cases = {
      {0, false, true, "BATTLE 1", "LEVEL 2"},
      {0, false, false, "1", "2"},
      {1, true, true, "BONUS LEVEL", "LEVEL 3"},
      {1, false, false, "B", "3"},
      {2, false, true, "BATTLE 2", "LEVEL 4"},
      {3, true, false, "3", "5"},
      {4, false, true, "BATTLE 4", "LEVEL 6"},
      {-7, false, true, "BATTLE 1", "LEVEL 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored));
    // The count and the flags are all set before the reset event, since that event is what makes
    // the texts read them.
    world.host.Store().SetInt("level", c.stored);
    level->consideringBonusLevels = c.considering;
    level->withLevelPrefix = c.prefix;
    next->withLevelPrefix = c.prefix;
    // Refreshed after every level reset.
    GameEvents::AfterGenerationReset.Call();
    EXPECT_EQ(level->text->GetText(), c.current);
    EXPECT_EQ(next->text->GetText(), c.nextText);
  }
  // A missing "level" reads as none passed, when the texts are enabled.
  world.host.Store().DeleteKey("level");
  g->SetActive(false);
  g->SetActive(true);
  // The last row left the prefix switched on for both texts, hence the long forms here.
  EXPECT_EQ(level->text->GetText(), "BATTLE 1");
  EXPECT_EQ(next->text->GetText(), "LEVEL 2");
}

}  // namespace
}  // namespace in_game_screens_test
