// The lesson screens: hints typed from showTime on under slow motion, the first-person camera requests and
// lesson events of each screen, the move-forward lesson's viewpoints, the spotlight screens' sibling order,
// the layer switches, and the pause over a lesson.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "framework/events/events.h"
#include "framework/persistence/prefs_keys.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/flow/game_layers.h"
#include "game/flow/global_events.h"
#include "game/flow/tutorials/first_person_camera_layer_on_move_forward_trellon_tutorial.h"
#include "game/flow/tutorials/first_person_camera_layer_on_show_countdown_tutorial.h"
#include "game/flow/tutorials/first_person_camera_layer_on_show_fuel_tutorial.h"
#include "tests/game/flow/tutorials_world.h"

namespace tutorial_screens_test {
namespace {

using Kestrin::Events;
using Kestrin::PrefsKeys;
using tutorials_test::LessonScreens;
using tutorials_test::LevelSpec;
using tutorials_test::TutorialsWorld;
using Zarvik::Global::GlobalEvents;

// Probe times are mostly written as kShow plus an offset, so they follow the fixture's show time.
// The move-forward lesson is the exception: its 4.75 s is counted from the request itself.
constexpr float kShow = LessonScreens::kShowTime;

// One listed level, the lesson screens and a real-time stopwatch. Each test, or each case of a
// table, builds its own, so shown screens and the time scale start afresh.
class ScreensWorld {
 public:
  TutorialsWorld world;
  // Held by pointer because the screens may only be built after BuildWithTutorials has run in the
  // constructor body; a plain member would be constructed before it. Declared after world, so it
  // is destroyed first, while the host still exists.
  std::unique_ptr<LessonScreens> screens;
  // The fixed step at normal speed, read before any lesson is requested. Tests compare against it
  // scaled during a lesson and unscaled afterwards.
  float base = 0;

  ScreensWorld() {
    world.List(world.AddTemplate("D1", LevelSpec("LevelDefault")));
    world.BuildWithTutorials();
    screens = std::make_unique<LessonScreens>();
    world.host.Step(1);
    base = eng::Time::fixedDeltaTime();
    Mark();
  }
  void Seconds(float s) { world.host.AdvanceSeconds(s); }
  /// Steps until `t` seconds of real time have passed since the last Mark (the fixture's creation at first),
  /// so a run of probes does not add up each one's last partial frame.
  void Until(float t) {
    while (eng::Time::unscaledTime() - mark < t) world.host.Step(1);
  }
  // Restarts the stopwatch that Until reads. Call it right after the request, so that probe times
  // count from the moment the screen was asked for.
  void Mark() { mark = eng::Time::unscaledTime(); }
  double mark = 0;
};

// Follows one hint from request to hidden. The probes sit just before and just after each expected
// moment, because time only moves in whole frames.
TEST(HintScreens, AHintIsTypedFromShowTimeOnAndTheScreenHidesOnceItWasRead) {
  ScreensWorld w;
  auto* fuel = w.screens->fuel;  // a hint of 20 characters, as laid out
  // Typing 20 characters over 2 s gives one every 0.1 s: none at kShow + 0.08, the first by kShow
  // + 0.12, all by kShow + 2.05. The full text then stays for showTutorialTime, so hiding starts
  // at kShow + 2 + 1.
  fuel->showInfoTextDuration = 2;
  fuel->showTutorialTime = 1;
  auto* text = fuel->infoText->TextComponent();
  Events::RequestShowTrellonFuelTutorial.Call();
  w.Mark();
  ASSERT_TRUE(fuel->IsShown());
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.2f) << "slow motion does not slow the typing";
  EXPECT_EQ(text->GetText(), "");
  w.Until(kShow + 0.08f);
  EXPECT_EQ(text->GetText(), "");
  w.Until(kShow + 0.12f);  // past showTime + 0.1
  EXPECT_EQ(text->GetText(), "A");
  w.Until(kShow + 2.05f);
  EXPECT_EQ(text->GetText(), LessonScreens::kTwentyCharacters);
  w.Until(kShow + 2.95f);
  EXPECT_FALSE(fuel->IsHiding());
  EXPECT_FALSE(w.world.Flag(PrefsKeys::ShowFuelTutorialKey));
  w.Until(kShow + 3.05f);  // past showTime + 2 + 1
  EXPECT_TRUE(fuel->IsHiding());
  EXPECT_TRUE(w.world.Flag(PrefsKeys::ShowFuelTutorialKey)) << "stored as the hint starts to go";
  // Normal speed is back as soon as hiding starts, while the screen is still on its way out.
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  w.Seconds(0.3f);
  EXPECT_FALSE(fuel->IsShown());
}

TEST(LessonScreens, EachAsksForTheFirstPersonViewSlowsTimeAndTellsItsLessonsSwitches) {
  struct Case {
    const char* what;
    std::function<void()> request;
    std::function<Kestrin::UI::CanvasElement*(LessonScreens&)> screen;
    // The exact raises in order, with arguments written out. The whole list is compared, so an
    // extra, missing or reordered event fails.
    std::vector<std::string> onShow;
    std::vector<std::string> afterHide;
    const char* flag;  // stored when it starts hiding; none for the move-forward lesson
    // Seconds from the request until hiding starts; the test adds the hide time and a small
    // margin. The move-forward figure is the sum of its waits: 0.5 + 1.5 + 0.75 + 1.5 + 0.5 =
    // 4.75.
    float hideAfter;
  };
  const std::vector<Case> cases{
      {"fuel", [] { Events::RequestShowTrellonFuelTutorial.Call(); }, [](LessonScreens& s) { return s.fuel; },
       {"RequestFirstPersonCameraActivationWithParameters(0.7)", "ShowTrellonFuelTutorialStarted"},
       {"RequestFirstPersonCameraDeactivation", "ShowTrellonFuelTutorialFinished"}, PrefsKeys::ShowFuelTutorialKey, kShow + 2},
      {"countdown", [] { Events::RequestShowTrellonCountdownTutorial.Call(); }, [](LessonScreens& s) { return s.countdown; },
       {"RequestFirstPersonCameraActivationWithParameters(0.6)", "ShowTrellonCountdownTutorialStarted"},
       {"RequestFirstPersonCameraDeactivation", "ShowTrellonCountdownTutorialFinished"}, PrefsKeys::ShowCountdownTutorialKey,
       kShow + 2},
      {"pushes: no lesson events", [] { Events::RequestShowTrellonPushesTutorial.Call(); },
       [](LessonScreens& s) { return s.pushes; }, {"RequestFirstPersonCameraActivationWithParameters(0.5)"},
       {"RequestFirstPersonCameraDeactivation"}, PrefsKeys::ShowPushesTutorialKey, kShow + 2},
      {"move forward", [] { Events::RequestShowTrellonMoveForwardTutorial.Call(); },
       [](LessonScreens& s) { return s.moveForward; },
       {"RequestFirstPersonCameraActivationWithParameters(0.4)", "ShowTrellonMoveForwardTutorialStarted"},
       {"RequestFirstPersonCameraDeactivation", "ShowTrellonMoveForwardTutorialFinished"}, nullptr, 4.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreensWorld w;
    Kestrin::Testing::EventWatcher watch;
    watch.Watch(GlobalEvents::RequestFirstPersonCameraActivationWithParameters)
        .Watch(GlobalEvents::RequestFirstPersonCameraDeactivation);
    // The events of all three lessons are watched in every case, so a screen that raises another
    // lesson's event shows up in the log. They can share one loop because they have the same type;
    // the activation request carries a number and is watched separately above.
    for (auto* e : {&Events::ShowTrellonFuelTutorialStarted, &Events::ShowTrellonFuelTutorialFinished,
                    &Events::ShowTrellonCountdownTutorialStarted, &Events::ShowTrellonCountdownTutorialFinished,
                    &Events::ShowTrellonMoveForwardTutorialStarted, &Events::ShowTrellonMoveForwardTutorialFinished})
      watch.Watch(*e);
    c.request();
    auto* screen = c.screen(*w.screens);
    ASSERT_TRUE(screen->IsShown());
    EXPECT_EQ(watch.Raises(), c.onShow);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.2f);
    // The fixed step shrinks by the same factor as the time scale, which keeps the number of
    // physics steps per real second unchanged. A base of 0.02, for example, would become 0.004.
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), w.base * 0.2f);
    // A second request while shown keeps the running lesson.
    watch.Clear();
    // The log was just cleared, so an empty list shows that the repeated request raised neither a
    // second camera request nor a second start event. The hide below still comes at the time
    // counted from the first request.
    c.request();
    EXPECT_TRUE(watch.Raises().empty());
    w.Seconds(c.hideAfter + LessonScreens::kHideTime + 0.1f);
    EXPECT_FALSE(screen->IsShown());
    EXPECT_EQ(watch.Raises(), c.afterHide);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), w.base);
    if (c.flag) {
      EXPECT_TRUE(w.world.Flag(c.flag));
    }
    EXPECT_FALSE(w.world.Flag(PrefsKeys::ShowTrellonMoveForwardTutorialKey)) << "the screen stores no flag of its manager";
  }
}

TEST(MoveForwardScreen, TheViewVisitsTheJetpackThenTheWayForwardAndTheWaitsLeaveOutShowTime) {
  ScreensWorld w;
  auto& s = *w.screens;
  Events::RequestShowTrellonMoveForwardTutorial.Call();
  w.Mark();
  // jetpack camera 0.5, its text 1 + 0.5, forward camera 0.75, its text 1 + 0.5, back 0.5
  struct Probe {
    // Seconds since Mark. Keep the probes in ascending order: Until only steps forward, so an
    // earlier time would be checked at the later moment already reached.
    float at;
    bool jetpack;
    bool forward;
    bool hiding;
  };
  // The waits add up to 0.5, 2.0, 2.75, 4.25 and 4.75. The forward point joins at 2.0 while the
  // jetpack point stays on, both go off at 4.25 for the way back, and hiding starts at 4.75. Each
  // change is probed 0.05 s before and after.
  const std::vector<Probe> probes{{0.05f, true, false, false}, {1.95f, true, false, false}, {2.05f, true, true, false},
                                  {4.2f, true, true, false},   {4.3f, false, false, false}, {4.7f, false, false, false},
                                  {4.8f, false, false, true}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.at);
    w.Until(p.at);
    EXPECT_EQ(s.jetpackPoint->IsActiveSelf(), p.jetpack);
    EXPECT_EQ(s.forwardPoint->IsActiveSelf(), p.forward);
    EXPECT_EQ(s.moveForward->IsHiding(), p.hiding);
  }
  EXPECT_EQ(s.moveForward->enoughFuelInfoText->TextComponent()->GetText(), "Enough fuel");
  EXPECT_EQ(s.moveForward->moveForwardInfoText->TextComponent()->GetText(), "Fly forward");
}

// Both starting orders matter because putting two siblings back depends on which goes first. Take
// a, T, b, L, c, raised to a, b, c, T, L. Returning T to 1 and then L to 3 restores the row, but L
// first and then T gives a, T, b, c, L. With the lesson lower, the lesson has to go first.
TEST(SpotlightScreens, TheTaughtScreenAndTheLessonGoOnTopAndBackWhereTheyStoodEitherWay) {
  struct Case {
    const char* what;
    bool lessonFirst;
  };
  for (const Case c : {Case{"lesson before the taught screen", true}, Case{"lesson after the taught screen", false}}) {
    SCOPED_TRACE(c.what);
    ScreensWorld w;
    auto& s = *w.screens;
    eng::Transform* lesson = s.buy->GetGameObject()->GetTransform();
    eng::Transform* taught = s.taughtScreen->GetTransform();
    lesson->SetSiblingIndex(c.lessonFirst ? 1 : 3);
    taught->SetSiblingIndex(c.lessonFirst ? 3 : 1);
    // Read back rather than assumed, since the second move above can shift the object placed by
    // the first.
    std::vector<eng::Transform*> before = s.root->GetTransform()->Children();
    const int count = static_cast<int>(before.size());

    Events::RequestBuyPowerUpTutorialScreen.Call();
    // The lesson is last, and so on top, with the taught screen directly beneath it and above all
    // the other siblings.
    EXPECT_EQ(lesson->GetSiblingIndex(), count - 1);
    EXPECT_EQ(taught->GetSiblingIndex(), count - 2);
    EXPECT_TRUE(s.buy->background->IsActiveSelf());
    // Confirming the power-up ends the lesson. No frame is stepped before the checks, so the
    // background and the order must be restored within this call.
    Zarvik::Game::GameEvents::StartUpPowerUpConfirm.Call(Zarvik::PowerUpType::jetpack);
    EXPECT_FALSE(s.buy->background->IsActiveSelf());
    EXPECT_EQ(s.root->GetTransform()->Children(), before);
  }
}

TEST(SpotlightScreens, TheActivationLessonRunsAtFifteenPercentWithoutTheJoystickUntilThePowerUpIsFired) {
  ScreensWorld w;
  auto& s = *w.screens;
  Events::RequestActivatePowerUpTutorialScreen.Call();
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.15f);
  EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), w.base * 0.15f);
  // The screen keeps the step from before the lesson, not the scaled one, so that it has the right
  // value to give back.
  EXPECT_FLOAT_EQ(s.activate->fixedDeltaTime, w.base);
  EXPECT_FALSE(s.joystick->IsActiveSelf());
  w.Seconds(3);
  EXPECT_TRUE(s.activate->IsShown()) << "only firing the power-up hides it";
  // Speed, joystick and flag are all checked without stepping a frame, so they must be settled
  // while this event is being raised.
  Zarvik::Game::GameEvents::StartUpPowerUpActivationRequest.Call();
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), w.base);
  EXPECT_TRUE(s.joystick->IsActiveSelf());
  EXPECT_TRUE(w.world.Flag(PrefsKeys::PowerUpChoiceOf3TutorialKey));
}

// Two screens change the time scale here, going 0.2, 0, 0, 1. The lesson must not write 1 while
// the pause holds 0, and the pause must not bring back the 0.2 it found when it opened, because
// that lesson is over by then.
TEST(PauseOverALesson, TheLessonEndingUnderThePauseDoesNotUnpauseAndClosingThePauseLeavesNoSlowMotion) {
  ScreensWorld w;
  auto* pause = w.screens->pause;
  Events::RequestShowTrellonFuelTutorial.Call();
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.2f);
  GlobalEvents::RequestBackToHomeScreen.Call();
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
  // The hint reads on real time and hides itself under the pause.
  w.Seconds(kShow + 2 + LessonScreens::kHideTime + 0.1f);
  EXPECT_FALSE(w.screens->fuel->IsShown());
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0) << "still paused";
  pause->Click_Close();
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), w.base);
}

TEST(PauseOverALesson, AScreenDestroyedWhileItShowsGivesBackItsTimeScale) {
  struct Case {
    const char* what;
    // Raises the request and returns the screen it should have opened.
    std::function<Kestrin::UI::CanvasElement*(LessonScreens&)> show;
  };
  const std::vector<Case> cases{
      {"the pause", [](LessonScreens& s) { GlobalEvents::RequestBackToHomeScreen.Call(); return s.pause; }},
      {"a hint", [](LessonScreens& s) { Events::RequestShowTrellonPushesTutorial.Call(); return s.pushes; }},
      {"the activation lesson",
       [](LessonScreens& s) { Events::RequestActivatePowerUpTutorialScreen.Call(); return s.activate; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreensWorld w;
    Kestrin::UI::CanvasElement* screen = c.show(*w.screens);
    ASSERT_TRUE(screen->IsShown());
    // Below 1 covers every case: 0 for the pause, 0.2 for the hint and 0.15 for the activation
    // lesson.
    EXPECT_LT(eng::Time::timeScale(), 1);
    // Destroying at once skips the normal hide, and no frame follows, so the time scale and fixed
    // step have to be given back as the screen is torn down.
    eng::DestroyImmediate(screen->GetGameObject());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), w.base);
  }
}

TEST(LayerSwitches, OnlyTheirOwnObjectSitsOnToFirstCameraDuringTheLessonThenTheLayerFromCreationReturns) {
  struct Case {
    const char* what;
    std::function<Zarvik::FirstPersonCameraLayerSwitch*(eng::GameObject*)> add;
    Kestrin::Event<>* started;
    Kestrin::Event<>* finished;
    Kestrin::Event<>* other;  // another lesson's start moves nothing
  };
  const std::vector<Case> cases{
      {"fuel", [](eng::GameObject* g) { return g->AddComponent<Zarvik::FirstPersonCameraLayerOnShowFuelTutorial>(); },
       &Events::ShowTrellonFuelTutorialStarted, &Events::ShowTrellonFuelTutorialFinished,
       &Events::ShowTrellonCountdownTutorialStarted},
      {"countdown",
       [](eng::GameObject* g) { return g->AddComponent<Zarvik::FirstPersonCameraLayerOnShowCountdownTutorial>(); },
       &Events::ShowTrellonCountdownTutorialStarted, &Events::ShowTrellonCountdownTutorialFinished,
       &Events::ShowTrellonFuelTutorialStarted},
      {"move forward",
       [](eng::GameObject* g) { return g->AddComponent<Zarvik::FirstPersonCameraLayerOnMoveForwardTrellonTutorial>(); },
       &Events::ShowTrellonMoveForwardTutorialStarted, &Events::ShowTrellonMoveForwardTutorialFinished,
       &Events::ShowTrellonFuelTutorialStarted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No lesson screens are built; the test raises the start and finish events itself.
    TutorialsWorld world;
    const int lifted = Zarvik::Global::GameLayers::ToFirstCamera().GetLayer();
    ASSERT_GE(lifted, 0);
    eng::GameObject* g = world.host.GetEngine().CreateGameObject("Lifted");
    eng::GameObject* child = world.host.GetEngine().CreateGameObject("Child");
    child->GetTransform()->SetParent(g->GetTransform());
    // Parent and child get different layers, so a switch that also moved children would be
    // noticed.
    g->SetLayer(9);
    child->SetLayer(3);
    auto* layerSwitch = c.add(g);
    EXPECT_EQ(layerSwitch->layer, 9);
    // Moved after the component noted layer 9. The finish must therefore return 9, the layer from
    // creation, and not 4, the layer held just before the lesson started.
    g->SetLayer(4);
    c.other->Call();
    EXPECT_EQ(g->GetLayer(), 4);
    c.started->Call();
    EXPECT_EQ(g->GetLayer(), lifted);
    EXPECT_EQ(child->GetLayer(), 3);
    c.finished->Call();
    EXPECT_EQ(g->GetLayer(), 9);
    EXPECT_EQ(child->GetLayer(), 3);
  }
}

}  // namespace
}  // namespace tutorial_screens_test
