// The outcome screens and the pause pop-up on a miniature main scene: what shows when, the lose screen's two
// ways back to the lobby and its one flow per showing, the plain stamps, and the time scale under the pause.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "framework/analytics/ombrel_analytics_manager.h"
#include "framework/buttons/base_button.h"
#include "framework/monetization/ombrel_rewarded_button.h"
#include "framework/testing/event_watcher.h"
#include "framework/texts/base_mesh_text.h"
#include "framework/ui/canvas_manager.h"
#include "game/economy/finish_multiplier_holder.h"
#include "game/economy/leader_board_manager.h"
#include "game/economy/leaderboard/leaderboard.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/screens/back_to_home_screen.h"
#include "game/flow/screens/lose.h"
#include "game/flow/screens/success.h"
#include "game/flow/screens/video_lose.h"
#include "game/flow/screens/video_success.h"
#include "game/skins/power_up_skin_events.h"
#include "flow_world.h"

namespace result_screens_test {
namespace {

using flow_test::FlowWorld;
using flow_test::LevelSpec;
using Zarvik::Game::GameEvents;
using Zarvik::Global::GlobalEvents;

// Set on both outcome screens. The waits below are written as this plus a fixed rest, so changing
// it moves them along.
constexpr float kShowTime = 0.25f;
// The alpha the backgrounds are built with, and the one a fade-in must end on: the win screen
// starts at 0 and is expected back at 0.8.
constexpr float kBackgroundAlpha = 0.8f;

eng::GameObject* Ui(const std::string& name, eng::GameObject* parent) {
  eng::GameObject* g = eng::CreateUiObject(name, parent ? parent->GetTransform() : nullptr);
  g->SetLayer(eng::Layers::NameToLayer("UI"));
  return g;
}

/// An image with a Base on it, as backgrounds and panels are.
Kestrin::Core::Base* Panel(const std::string& name, eng::GameObject* parent, float alpha = 1) {
  eng::GameObject* g = Ui(name, parent);
  g->AddComponent<eng::Image>()->color = {0.1f, 0.1f, 0.1f, alpha};
  return g->AddComponent<Kestrin::Core::Base>();
}

template <class B>
B* MakeButton(const std::string& name, eng::GameObject* parent) {
  // The click area is the button's own image, while the face is a child with its own Base, set as
  // target. Tests read fades from the target, not from the button.
  eng::GameObject* g = Ui(name, parent);
  g->AddComponent<eng::Image>()->raycastTarget = true;
  Kestrin::Core::Base* face = Panel("Face", g);
  auto* button = g->AddComponent<B>();
  button->target = face;
  return button;
}

/// A level in the lobby, the analytics and leaderboard services, and the result screens under a canvas root;
/// the fade waits for the test to cover the screen, so the screens can still be clicked after a flow began.
class ResultWorld {
 public:
  // The level and scene come first, then the services, then the screens; the world is started only
  // with everything in place.
  ResultWorld() {
    world.List(world.AddTemplate("Level", LevelSpec("LevelDefault")));
    world.BuildScene();
    eng::GameObject* services = eng::CreateGameObject("Services");
    services->AddComponent<Kestrin::Analytics::OmbrelAnalyticsManager>();
    board = services->AddComponent<Quennet::LeaderBoardManager>();

    eng::GameObject* root = Ui("Canvas", nullptr);
    // The root is off while the screens are put together and goes on only once their fields are
    // set, so no screen becomes active with a holder or button still missing.
    root->SetActive(false);
    root->AddComponent<eng::Canvas>();
    root->AddComponent<Kestrin::UI::CanvasManager>();

    eng::GameObject* s = Ui("Success", root);
    success = s->AddComponent<Zarvik::Game::UI::Success>();
    success->showTime = kShowTime;
    success->background = Panel("Background", s, kBackgroundAlpha);
    success->holder = Panel("Holder", s);
    eng::GameObject* info = Ui("Info", s);
    info->AddComponent<eng::RichText>();
    success->infoText = info->AddComponent<Kestrin::UI::BaseMeshText>();
    success->leaderboard = leaderboard = Ui("Leaderboard", s)->AddComponent<Quennet::UI::Leaderboard>();
    eng::GameObject* offer = Ui("Offer", s);
    auto* holder = offer->AddComponent<Zarvik::Game::FinishMultiplierHolder>();
    holder->multiplyButton1 = MakeButton<Kestrin::UI::ButtonScale>("Multiply", offer);
    holder->noThanksButton1 = MakeButton<Kestrin::UI::ButtonScale>("NoThanks", offer);
    success->finishMultiplierHolder = holder;

    eng::GameObject* l = Ui("Lose", root);
    lose = l->AddComponent<Zarvik::Game::UI::Lose>();
    lose->showTime = kShowTime;
    lose->background = Panel("Background", l, kBackgroundAlpha);
    lose->holder = Panel("Holder", l);
    lose->retryButton = retry = MakeButton<Kestrin::UI::ButtonScale>("Retry", l);
    lose->skipButton = skip = MakeButton<Kestrin::Monetization::OmbrelRewardedButton>("Skip", l);

    eng::GameObject* vl = Ui("VideoLose", root);
    videoLose = vl->AddComponent<Korvel::UI::VideoLose>();
    videoLose->background = Panel("Background", vl, kBackgroundAlpha);
    videoLose->stamp = Panel("Stamp", vl);
    eng::GameObject* vs = Ui("VideoSuccess", root);
    videoSuccess = vs->AddComponent<Korvel::UI::VideoSuccess>();
    videoSuccess->background = Panel("Background", vs, kBackgroundAlpha);
    videoSuccess->stamp = Panel("Stamp", vs);

    pause = Ui("Pause", root)->AddComponent<Zarvik::Global::UI::BackToHomeScreen>();
    pause->showTime = 0.2f;
    pause->hideTime = 0.2f;

    root->SetActive(true);
    world.Start();
    world.host.Step(1);
    // Changed only after the start. From here a fade waits for Cover, so a test can act between
    // the start of a flow and the moment the screen is covered.
    world.fade.immediate = false;
    // Watching begins after the set-up, so raises during the start are not counted.
    watch.Watch(GlobalEvents::RequestClickSound)
        .Watch(GlobalEvents::RequestContiniousRigidVibration)
        .Watch(GlobalEvents::RequestRigidVibration)
        .Watch(GameEvents::LevelIncreased)
        .Watch(GameEvents::ExitGameState);
  }

  /// Play through the fade; the countdown is not part of these tests.
  void Play() {
    world.Play();
    // Without this the fade begun by Play would stay open, since it no longer covers by itself.
    world.fade.Cover();
  }
  /// Plays the level and decides it; the SDK's answer to the outcome notice comes with the step after.
  void PlayAndDecide(bool win, bool answered = true) {
    Play();
    if (win) {
      // The outcome is asked of the game directly, so no racer has to finish or fall.
      world.Game()->TrySuccessGame();
    } else {
      world.Game()->TryLoseGame();
    }
    // One frame brings the SDK's answer. With answered false the caller sees the moment between
    // the decision and the answer.
    if (answered) Step();
  }
  /// A lost level whose lose screen is shown with both buttons taking clicks.
  void LoseWithButtonsIn() {
    PlayAndDecide(false);
    // The wait is 0.25 + 2.3 = 2.55 s. The retry test finds the button fully faded in and
    // clickable at 0.25 + 2.25 s, so this is just past that point.
    Seconds(kShowTime + 2.3f);
  }
  void Step(int frames = 1) { world.host.Step(frames); }
  void Seconds(float s) { world.host.AdvanceSeconds(s); }
  /// A press of the player's finger: only a button that takes clicks hears it.
  static void Press(Kestrin::UI::BaseButton* button) {
    // A press on a button that takes no clicks is dropped without failing, so tests of refused
    // presses must check what followed.
    if (button->IsInteractable()) button->OnPointerClick({});
  }
  // Anything that is not a game state counts as the lobby.
  bool InLobby() { return !world.manager->IsGameState(); }

  // Declared first and so destroyed last, after the watcher and the references below it.
  FlowWorld world;
  Quennet::LeaderBoardManager* board = nullptr;
  Quennet::UI::Leaderboard* leaderboard = nullptr;
  eng::Ref<Zarvik::Game::UI::Success> success;
  eng::Ref<Zarvik::Game::UI::Lose> lose;
  Kestrin::UI::ButtonScale* retry = nullptr;
  Kestrin::Monetization::OmbrelRewardedButton* skip = nullptr;
  eng::Ref<Korvel::UI::VideoLose> videoLose;
  eng::Ref<Korvel::UI::VideoSuccess> videoSuccess;
  eng::Ref<Zarvik::Global::UI::BackToHomeScreen> pause;
  Kestrin::Testing::EventWatcher watch;
};

TEST(ResultScreens, SuccessAndLoseShowOnlyInsideTheSdksCallbackWhileTheStampsShowAtOnce) {
  struct Case {
    const char* name;
    bool win;
  };
  for (const Case c : {Case{"won", true}, Case{"lost", false}}) {
    SCOPED_TRACE(c.name);
    ResultWorld w;
    // Stops before the SDK's answer: the matching stamp is already up, while the two screens wait
    // for the frame stepped below.
    w.PlayAndDecide(c.win, false);
    EXPECT_FALSE(w.success->IsShown());
    EXPECT_FALSE(w.lose->IsShown());
    EXPECT_EQ(w.videoSuccess->IsShown(), c.win);
    EXPECT_EQ(w.videoLose->IsShown(), !c.win);
    ASSERT_FALSE(w.world.sdk.Notices().empty());
    EXPECT_EQ(w.world.sdk.Notices().back().event, c.win ? "level_completed" : "level_failed");
    w.Step();
    EXPECT_EQ(w.success->IsShown(), c.win);
    EXPECT_EQ(w.lose->IsShown(), !c.win);
    // The next level reset hides all of them (the stamps on the reset's later step).
    w.world.Game()->ForceReset();
    w.Seconds(0.1f);
    EXPECT_FALSE(w.success->IsShown() || w.lose->IsShown() || w.videoSuccess->IsShown() || w.videoLose->IsShown());
  }
}

TEST(ResultScreens, SuccessShowsTheWinnerTextClimbsTheLeaderboardOnceAndStartsTheOffer) {
  ResultWorld w;
  w.PlayAndDecide(true);
  ASSERT_TRUE(w.success->IsShown());
  EXPECT_EQ(w.success->infoText->GetTextComponent()->GetText(), "WINNER!");
  // A draw in [0.5, 1] of the default 10 to 25 places, and one point.
  EXPECT_GE(w.board->GetPlaceDelta(), 17);
  // The lowest draw is 10 + 0.5 * 15 = 17.5 and the highest is 25, so the bound of 17 also allows
  // for rounding down.
  EXPECT_LE(w.board->GetPlaceDelta(), 25);
  // A climb lowers the stored place: from 5000, a delta of 20 stores 4980.
  EXPECT_EQ(w.world.Stored("lebod"), 5000 - w.board->GetPlaceDelta());
  EXPECT_EQ(w.world.Stored("lebod.val"), 1);
  EXPECT_TRUE(w.success->finishMultiplierHolder->GetMultiplyButton()->GetGameObject()->IsActiveSelf());
  EXPECT_FLOAT_EQ(w.success->background->GetFade(), 0);
  // 0.95 s covers the show time, the 0.3 s wait and the 0.3 s pop, so fade and scale are at their
  // end values.
  w.Seconds(kShowTime + 0.7f);
  EXPECT_FLOAT_EQ(w.success->background->GetFade(), kBackgroundAlpha);
  EXPECT_FLOAT_EQ(w.success->holder->GetScaleX(), 1);
  // The unlock-progress screen takes over at once.
  Zarvik::PowerUpSkin::PowerUpSkinEvents::ProgressionSkinUIShown.Call();
  EXPECT_TRUE(w.success->IsHiding() || !w.success->IsShown());
  // Still 1: giving way to the other screen must not award the point again.
  EXPECT_EQ(w.world.Stored("lebod.val"), 1);
}

TEST(ResultScreens, TheWinPanelEasesInSineAndTheLosePanelOutBack) {
  // Halfway through the panel's 0.3 s pop (after showTime and its 0.3 s wait).
  struct Case {
    const char* name;
    bool win;
    float halfwayScale;
  };
  // Halfway through, a sine ease-in is at 1 - cos(45°) = 0.2929 and an out-back ease has already
  // overshot to 1.0877, so the two cannot be mistaken for each other within the tolerance of 0.03.
  for (const Case c : {Case{"InSine", true, 0.2929f}, Case{"OutBack", false, 1.0877f}}) {
    SCOPED_TRACE(c.name);
    ResultWorld w;
    w.PlayAndDecide(c.win);
    w.Seconds(kShowTime + 0.3f + 0.15f);
    Kestrin::Core::Base* holder = c.win ? w.success->holder.Get() : w.lose->holder.Get();
    EXPECT_NEAR(holder->GetScaleX(), c.halfwayScale, 0.03f);
  }
}

TEST(ResultScreens, RetryTakesClicksOnlyOnceFadedInAfterShowTimePlusOnePointSixSeconds) {
  ResultWorld w;
  w.PlayAndDecide(false);
  ASSERT_TRUE(w.lose->IsShown());
  // This is 1.8 s in, 0.05 s short of the point where the fade may begin. The next waits reach 2.1
  // s, with the fade under way, and 2.5 s, with it done.
  w.Seconds(kShowTime + 1.6f - 0.05f);
  EXPECT_FALSE(w.retry->IsInteractable());
  EXPECT_FLOAT_EQ(w.retry->target->GetFade(), 0);
  w.Seconds(0.3f);
  EXPECT_GT(w.retry->target->GetFade(), 0);
  EXPECT_LT(w.retry->target->GetFade(), 1);
  w.Seconds(0.4f);
  EXPECT_TRUE(w.retry->IsInteractable());
  EXPECT_FLOAT_EQ(w.retry->target->GetFade(), 1);
  // The skip button pulses from the start.
  EXPECT_TRUE(w.skip->ContainsSequence(Kestrin::UI::BaseButton::PulsingSequenceID));
}

/// What the player does on the lose screen, once it is shown and its buttons are in; the SDK's answers
/// (the reward, the missed-reward notice) arrive on the frames of Answer.
enum class Act { Retry, Skip, Grant, Close, Answer };

TEST(ResultScreens, LoseFlowsLeadToTheLobbyOnceAndASkipCountsTheLevelWithoutAnIncrease) {
  struct Case {
    const char* name;
    bool videoReady;
    std::vector<Act> acts;
    int level;            // stored "level" afterwards
    int videos;           // skip videos shown
    int clickSounds;      // retry's feedback only
    bool backToLobby;
  };
  // Each row plays its acts in order on a fresh lose screen. In "a closed video, then a skip
  // rewarded" the first video ends without reward and leaves the buttons usable, and the second is
  // rewarded: two videos, level 1, no click sound.
  const std::vector<Case> cases = {
      {"retry", true, {Act::Retry, Act::Answer}, 0, 0, 1, true},
      {"retry twice: the second is swallowed", true, {Act::Retry, Act::Retry, Act::Answer}, 0, 0, 1, true},
      {"a granted skip", true, {Act::Skip, Act::Grant, Act::Answer}, 1, 1, 0, true},
      {"a granted skip, then retry: swallowed", true, {Act::Skip, Act::Grant, Act::Answer, Act::Retry, Act::Answer}, 1, 1, 0, true},
      {"a granted skip, then skip again before the cover: refused", true,
       {Act::Skip, Act::Grant, Act::Answer, Act::Skip, Act::Grant, Act::Answer}, 1, 1, 0, true},
      {"retry, then skip before the cover: refused", true, {Act::Retry, Act::Skip, Act::Grant, Act::Answer}, 0, 0, 1, true},
      {"a video closed without reward leaves both buttons usable", true,
       {Act::Skip, Act::Close, Act::Answer, Act::Retry, Act::Answer}, 0, 1, 1, true},
      {"a closed video, then a skip rewarded", true, {Act::Skip, Act::Close, Act::Skip, Act::Grant, Act::Answer}, 1, 2, 0, true},
      {"no video ready: the skip only shakes", false, {Act::Skip, Act::Answer}, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResultWorld w;
    w.world.sdk.SetRewardedAvailable(c.videoReady);
    w.LoseWithButtonsIn();
    // Clearing here leaves only what the acts and the cover raise, so the exit and sound counts
    // can be exact.
    w.watch.Clear();
    for (Act a : c.acts) {
      switch (a) {
        case Act::Retry: ResultWorld::Press(w.retry); break;
        case Act::Skip: ResultWorld::Press(w.skip); break;
        case Act::Grant: w.world.sdk.GrantReward(); break;
        case Act::Close: w.world.sdk.CloseWithoutReward(); break;
        case Act::Answer: w.Step(2); break;
      }
    }
    if (!c.videoReady) {
      EXPECT_TRUE(w.skip->ContainsSequence(Kestrin::UI::BaseButton::ShakeSequenceID));
    }
    // The cover comes after all the acts, so a second press meets a flow that has begun but not
    // yet left the level.
    w.world.fade.Cover();
    w.Step();
    // A skip moves the stored level from 0 to 1 while the increase count stays 0 and
    // LevelIncreased is not raised; a retry leaves all three alone.
    EXPECT_EQ(w.world.Stored("level"), c.level);
    EXPECT_EQ(w.world.Stored("lvl.incr"), 0);
    EXPECT_EQ(static_cast<int>(w.world.sdk.ShownPlacements().size()), c.videos);
    for (const auto& p : w.world.sdk.ShownPlacements()) EXPECT_EQ(p, "Skip_Level_RV");
    EXPECT_EQ(static_cast<int>(w.watch.Count(GlobalEvents::RequestClickSound)), c.clickSounds);
    EXPECT_EQ(static_cast<int>(w.watch.Count(GlobalEvents::RequestContiniousRigidVibration)), c.clickSounds);
    EXPECT_EQ(w.watch.Count(GameEvents::LevelIncreased), 0u);
    // One exit even where several presses were made, which is how the table sees that only one
    // flow ran.
    EXPECT_EQ(w.watch.Count(GameEvents::ExitGameState), c.backToLobby ? 1u : 0u);
    EXPECT_EQ(w.InLobby(), c.backToLobby);
  }
}

// The first showing ends in a retry, which blocks further presses on it. If that block outlived
// the showing, the skip below would be dropped and the stored level would stay 0.
TEST(ResultScreens, ALaterShowingOfTheLoseScreenTakesClicksAgain) {
  ResultWorld w;
  w.world.sdk.SetRewardedAvailable(true);
  w.LoseWithButtonsIn();
  ResultWorld::Press(w.retry);
  w.Step(2);
  w.world.fade.Cover();
  w.Step();
  ASSERT_TRUE(w.InLobby());
  w.Seconds(1);
  w.LoseWithButtonsIn();
  ResultWorld::Press(w.skip);
  w.world.sdk.GrantReward();
  w.Step(2);
  EXPECT_EQ(w.world.Stored("level"), 1);
}

TEST(PausePopUp, ShownItFreezesTheLevelAndClosedOrLeftItRunsAtNormalSpeedWhateverItWasBefore) {
  struct Case {
    const char* name;
    bool toLobby;
  };
  for (const Case c : {Case{"closed", false}, Case{"to the lobby", true}}) {
    SCOPED_TRACE(c.name);
    ResultWorld w;
    w.Play();
    // A scale other than 1, so that putting back the earlier value (0.5) and setting normal speed
    // (1) give different results below.
    eng::Time::setTimeScale(0.5f);
    GlobalEvents::RequestBackToHomeScreen.Call();
    EXPECT_TRUE(w.pause->IsShown());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
    // Its own show runs on real time.
    w.Seconds(0.3f);
    EXPECT_FALSE(w.pause->IsShowing());
    w.watch.Clear();
    if (c.toLobby) {
      w.pause->Click_GoToLobby();
    } else {
      w.pause->Click_Close();
    }
    // No frame has passed since the click: the speed is back at once, not when the pop-up has
    // finished hiding.
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
    EXPECT_EQ(w.watch.Count(GlobalEvents::RequestClickSound), 1u);
    EXPECT_EQ(w.watch.Count(GlobalEvents::RequestRigidVibration), c.toLobby ? 0u : 1u);
    EXPECT_EQ(w.watch.Count(GlobalEvents::RequestContiniousRigidVibration), c.toLobby ? 1u : 0u);
    // In the lobby case this lets the exit go through; the closed one stays in the level.
    w.world.fade.Cover();
    w.Seconds(0.3f);
    EXPECT_FALSE(w.pause->IsShown());
    EXPECT_EQ(w.InLobby(), c.toLobby);
  }
}

}  // namespace
}  // namespace result_screens_test
