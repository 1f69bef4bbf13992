// The in-level info board and its views: the board's states under the colour-call modes' hubs (a second
// change to the running state does nothing), the fly-out along the board's own x, the follow's height
// clamp with the ground above or below 0; the colour view's pulse on the last three ticks and its hiding
// for a single-content level, the trivia view's question and answer and its pulse on every tick, the
// memorise view's text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "framework/texts/base_mesh_text.h"
#include "game/flow/game_events.h"
#include "game/flow/info_screens/info_screen.h"
#include "game/flow/info_screens/info_screen_views.h"
#include "game/levels/mode_events.h"
#include "game/levels/tile_content.h"
#include "game/racers/character.h"
#include "game/racers/character/character_ground_point.h"
#include "tests/game/flow/flow_world.h"

namespace {

using namespace Zarvik::Game;
using Kestrin::UI::BaseMeshText;

// A power of two, so float holds the step exactly and the step counts below convert without
// rounding: 80 steps are exactly 1.25 s, 200 are 3.125 s.
constexpr float kDt = 1.0f / 64;

// Puts both components on one object, the RichText first. The tests assign the result to a view's
// text field and read the shown string back with TextOf.
BaseMeshText* MakeText(eng::Engine& engine, const std::string& name) {
  eng::GameObject* g = engine.CreateGameObject(name);
  g->AddComponent<eng::RichText>();
  return g->AddComponent<BaseMeshText>();
}

std::string TextOf(BaseMeshText* text) { return text->TextComponent()->GetText(); }

TEST(InfoScreenBoard, ResetStartAndEndMoveItOnceEachAndASecondChangeDoesNothing) {
  flow_test::FlowWorld world;
  world.BuildScene();
  // Off the origin on two axes, so the placement checked below, ten further along x at the same z,
  // can't be met by a board that ignores the player.
  world.player->GetTransform()->SetPosition({1, 0, 5});
  auto* board = world.host.GetEngine().CreateGameObject("Board")->AddComponent<InfoScreen>();
  EXPECT_EQ(board->GetCurrentState(), nullptr) << "no state before the first reset";

  using Zarvik::GameDefault::GameDefaultEvents;
  GameDefaultEvents::GameDefaultReset.Call();
  EXPECT_EQ(board->GetCurrentState(), board->GetStartState());
  EXPECT_EQ(board->GetTransform()->GetPosition(), (eng::Vector3{11, 0, 5})) << "beside the player";
  // Moving the board by hand makes a second placement visible: had the next mode's reset placed it
  // again, x would be back at 11.
  board->GetTransform()->SetPosition({0, 0, 0});
  Zarvik::GameArena::GameArenaEvents::GameArenaReset.Call();
  EXPECT_EQ(board->GetTransform()->GetPosition(), (eng::Vector3{0, 0, 0})) << "already waiting: not placed again";

  // The default mode's start takes the waiting board to the follow state. The trivia mode's start
  // then asks for the state it is already in and must change nothing.
  GameDefaultEvents::GameDefaultStarted.Call();
  EXPECT_EQ(board->GetCurrentState(), board->GetFollowPlayerState());
  Zarvik::GameDefaultTrivia::GameDefaultTriviaEvents::GameDefaultTriviaStarted.Call();
  EXPECT_EQ(board->GetCurrentState(), board->GetFollowPlayerState());

  // The tip-toe, falling-floors and memorise modes leave the board alone.
  Zarvik::PerfectMatch::GamePerfectMatchEvents::GamePerfectMatchReset.Call();
  // These resets arrive while the board follows. If it listened to them, it would drop back to its
  // start state in the middle of a level.
  Zarvik::TipToe::GameTipToeEvents::GameTipToeReset.Call();
  EXPECT_EQ(board->GetCurrentState(), board->GetFollowPlayerState());

  Zarvik::GameTrellon::GameTrellonEvents::GameTrellonLosed.Call();
  EXPECT_EQ(board->GetCurrentState(), board->GetFlyOutState());
}

TEST(InfoScreenBoard, FlyOutGoesFortyAlongTheBoardsOwnX) {
  struct Case {
    float yawDegrees;
    eng::Vector3 along;
  };
  // A yaw of 90 degrees turns the board's own x to world -z, so from (2, 1, 3) it must end at (2,
  // 1, -37). A flight along world x would pass the first case and fail this one.
  for (const Case c : std::vector<Case>{{0, {40, 0, 0}}, {90, {0, 0, -40}}}) {
    SCOPED_TRACE(c.yawDegrees);
    flow_test::FlowWorld world;
    world.BuildScene();
    auto* board = world.host.GetEngine().CreateGameObject("Board")->AddComponent<InfoScreen>();
    board->GetTransform()->SetPosition({2, 1, 3});
    board->GetTransform()->SetRotation(eng::Quaternion::Euler(0, c.yawDegrees, 0));
    // Raised with no reset or start before it, so the fly-out must also work from a board that has
    // no state yet.
    Zarvik::GameBonus::GameBonusEvents::GameBonusSucceed.Call();
    // 1.25 s is enough for the flight to end, so the checks read its end point. They allow 1e-3
    // because the turned direction is computed in floats.
    world.host.Step(80, kDt);
    const eng::Vector3 at = board->GetTransform()->GetPosition();
    EXPECT_NEAR(at.x, 2 + c.along.x, 1e-3);
    EXPECT_NEAR(at.y, 1 + c.along.y, 1e-3);
    EXPECT_NEAR(at.z, 3 + c.along.z, 1e-3);
  }
}

TEST(InfoScreenBoard, TheFollowHeightIsClampedBetweenZeroAndTheGroundWhereverTheGroundLies) {
  struct Case {
    float player, ground, expected;
  };
  // With the ground below 0 the bounds are crossed, and the order of the tests decides. The
  // expected values fit testing against 0 first: -2 is below 0 and gives 0, while 0.5 is not, but
  // lies above -1 and gives -1. Sorting the bounds would give -1 and 0 instead, and std::clamp is
  // undefined when its low bound exceeds its high one.
  for (const Case c : std::vector<Case>{{0.5f, 0, 0}, {0.5f, 1, 0.5f}, {2, 1, 1}, {-0.5f, 1, 0}, {0.5f, -1, -1}, {-2, -1, 0}}) {
    EXPECT_EQ(InfoScreen::ClampFollowHeight(c.player, c.ground), c.expected) << c.player << " over ground " << c.ground;
  }
  // In play: the player at 0.5 over ground 0 draws the board down towards 0, not to the player's height.
  flow_test::FlowWorld world;
  world.BuildScene();
  world.player->GetTransform()->SetPosition({3, 0.5f, 7});
  world.player->GetGameObject()->AddComponent<CharacterGroundPoint>();  // no ground below: it reports 0
  auto* board = world.host.GetEngine().CreateGameObject("Board")->AddComponent<InfoScreen>();
  board->followPlayerLerp = {5, 5, 5};
  // Starts above both the player's 0.5 and the clamped 0, so the board has to come down and the
  // height it settles towards shows which of the two it follows.
  board->GetTransform()->SetPosition({0, 2, 0});
  board->FollowPlayer();
  world.host.Step(200, kDt);
  const eng::Vector3 at = board->GetTransform()->GetPosition();
  EXPECT_NEAR(at.x, 3, 0.05);
  EXPECT_NEAR(at.z, 7, 0.05);
  // The limit lies below the player's 0.5, so a board drawn to the unclamped height would fail
  // here.
  EXPECT_LT(at.y, 0.3f);
}

TEST(InfoScreenViews, TheColourViewPulsesOnTheLastThreeTicksTheTriviaAndMemoriseViewsOnEvery) {
  flow_test::FlowWorld world;
  auto& engine = world.host.GetEngine();
  auto* colour = engine.CreateGameObject("Colour")->AddComponent<InfoScreenDefaultInfo>();
  colour->countdownText = MakeText(engine, "Colour count");
  auto* trivia = engine.CreateGameObject("Trivia")->AddComponent<InfoScreenDefaultTriviaInfo>();
  trivia->countdownText = MakeText(engine, "Trivia count");
  auto* memorise = engine.CreateGameObject("Memorise")->AddComponent<InfoScreenPerfectMatchInfo>();
  memorise->countdownText = MakeText(engine, "Memorise count");
  memorise->infoText = MakeText(engine, "Memorise info");
  // One raise per tick reaches all three views, so they are compared on the same number. The
  // trivia view has no infoText or infoImage here and must cope without them.
  for (int tick = 10; tick >= 1; --tick) {
    SCOPED_TRACE(tick);
    GameEvents::TrackTikNextTileWithContent.Call(tick);
    EXPECT_EQ(TextOf(colour->countdownText.Get()), std::to_string(tick));
    EXPECT_EQ(colour->countdownText->IsAnySequenceRunning(), tick <= 3);
    // Read straight after the raise, before a frame runs. Only two frames separate the ticks, so a
    // pulse begun over an unfinished one must start again from scale 1 or the text would drift in
    // size.
    EXPECT_EQ(colour->countdownText->GetTransform()->GetLocalScale(), (eng::Vector3{1, 1, 1}));
    EXPECT_TRUE(trivia->countdownText->IsAnySequenceRunning());
    EXPECT_TRUE(memorise->countdownText->IsAnySequenceRunning());
    world.host.Step(2, kDt);
  }
  // The memorise view has a second source for its count besides the ordinary tick, and this one is
  // also expected to leave the caption in infoText.
  Zarvik::PerfectMatch::GamePerfectMatchEvents::MemoriseTimeLeftTik.Call(3);
  EXPECT_EQ(TextOf(memorise->infoText.Get()), "MEMORIZE\nTILE\nCOLORS");
  EXPECT_EQ(TextOf(memorise->countdownText.Get()), "3");
  // The content may be null at the finish. The colour view still has to empty its count, which
  // held 1 from the last tick.
  GameEvents::FinishTrackNextTileWithContent.Call(nullptr);
  EXPECT_EQ(TextOf(colour->countdownText.Get()), "");
}

TEST(InfoScreenViews, TheTriviaViewAsksWhileTheCallRunsAndKeepsTheAnswerUntilTheNextCall) {
  flow_test::FlowWorld world;
  auto& engine = world.host.GetEngine();
  eng::GameObject* imageObject = engine.CreateGameObject("Picture");
  auto* image = imageObject->AddComponent<eng::Image>();
  auto* view = engine.CreateGameObject("Trivia")->AddComponent<InfoScreenDefaultTriviaInfo>();
  view->countdownText = MakeText(engine, "Count");
  view->infoText = MakeText(engine, "Info");
  view->infoImage = image;
  // Switches the picture off first, so finding it active after the start event proves that the
  // event turned it on.
  view->ClearInfoScreen();
  EXPECT_FALSE(imageObject->IsActiveSelf());
  // The checks compare sprite addresses, so two empty sprites are enough to tell the question's
  // picture from the answer's.
  eng::Sprite question, answer;
  TileContentTrivia item;
  item.questionText = "2 + 2?";
  item.answerText = "4";
  item.questionSprite = &question;
  item.answerSprite = &answer;
  GameEvents::StartTrackNextTileWithContent.Call(&item);
  EXPECT_TRUE(imageObject->IsActiveSelf());
  EXPECT_EQ(image->sprite, &question);
  EXPECT_EQ(TextOf(view->infoText.Get()), "2 + 2?");
  // Puts a 1 in the count, so the empty text after the finish shows that it was cleared and not
  // merely never set.
  GameEvents::TrackTikNextTileWithContent.Call(1);
  GameEvents::FinishTrackNextTileWithContent.Call(&item);
  EXPECT_EQ(image->sprite, &answer);
  EXPECT_EQ(TextOf(view->infoText.Get()), "4");
  EXPECT_EQ(TextOf(view->countdownText.Get()), "");
  world.host.Step(30, kDt);
  EXPECT_EQ(TextOf(view->infoText.Get()), "4") << "the answer stays";
}

}  // namespace
