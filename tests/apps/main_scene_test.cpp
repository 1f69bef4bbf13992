// The main scene as content ships it, started on its own as `game --scene main` does: its fixer starts the
// game, the feedback services are wired to their clips, the state hiders are in place and the fade covers
// a switch on real time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "framework/core/singleton.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/global_events.h"
#include "game/flow/info_screens/info_screen.h"
#include "game/flow/info_screens/info_screen_views.h"
#include "game/flow/lobby_hider.h"
#include "game/flow/screen_loader_fixer.h"
#include "game/flow/sound_manager.h"
#include "game/flow/splash.h"
#include "game/flow/vibration_manager.h"
#include "game/levels/mode_hiders.h"
#include "game/testing/game_host.h"
#include "tools/tools_types.h"
#include "game/flow/content_host.h"

namespace main_scene_test {
namespace {

using Zarvik::Global::GlobalEvents;

using content_host::FromContent;

class MainSceneTest : public ::testing::Test {
 protected:
  MainSceneTest() {
    Tools::RegisterToolsTypes();  // the main scene holds the race driver
    eng::Engine& engine = host.GetEngine();
    eng::ApplyProject(engine, eng::LoadProject(FromContent().contentRoot));
    eng::PublisherSdk::SetCurrent(&sdk);
    watch.Watch(GlobalEvents::ScenePreLoadedAfterSplash)
        .Watch(GlobalEvents::SceneLoadedAfterSplash)
        .Watch(GlobalEvents::ScenePostLoadedAfterSplash);
    // The main scene alone, with its build index, as the scene flag starts it.
    const auto scenes = engine.Scenes().BuildScenes();
    engine.Scenes().SetBuildScenes({});
    engine.Start();
    engine.Scenes().SetBuildScenes(scenes);
    engine.Scenes().LoadScene(1, eng::LoadSceneMode::Single);
    host.Step(2);
  }

  Zarvik::Testing::GameHost host{FromContent()};
  // The settings assets the main scene's managers read, loaded as the game loads them.
  eng::Resources resources{FromContent().contentRoot};
  eng::NullAudioBackend& audio = eng::Audio::UseNullBackend();
  eng::SimulatedPublisherSdk sdk{};
  Kestrin::Testing::EventWatcher watch;
};

TEST_F(MainSceneTest, StartedAloneItsFixerStartsTheGameWithEveryPieceInPlace) {
  EXPECT_EQ(watch.Raises(), (std::vector<std::string>{"ScenePreLoadedAfterSplash", "SceneLoadedAfterSplash",
                                                      "ScenePostLoadedAfterSplash"}));
  EXPECT_EQ(sdk.InitializeCount(), 1);
  eng::Engine& engine = host.GetEngine();
  EXPECT_NE(engine.FindObjectOfType<Zarvik::Global::ScreenLoaderFixer>(), nullptr);
  EXPECT_NE(engine.FindObjectOfType<Zarvik::Lobby::LobbyHider>(), nullptr);
  EXPECT_NE(engine.FindObjectOfType<Zarvik::GameDefault::GameDefaultHider>(), nullptr);
  EXPECT_NE(engine.FindObjectOfType<Zarvik::GameChoiceBonus::GameChoiceBonusHider>(), nullptr);
  EXPECT_NE(Kestrin::BaseSingleton<Zarvik::Global::VibrationManager>::GetInstance(), nullptr);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);
}

TEST_F(MainSceneTest, TheSoundServicePlaysTheThreeClipsFromTheirFiles) {
  auto* sound = dynamic_cast<Zarvik::Global::SoundManager*>(Kestrin::BaseSingleton<Kestrin::ISoundManager>::GetInstance());
  ASSERT_NE(sound, nullptr);
  struct Case {
    const char* clip;
    eng::Ref<Kestrin::IAudioSource> source;
    Kestrin::Event<>& request;
  };
  const Case cases[] = {
      {"assets/audio/click.wav", sound->click, GlobalEvents::RequestClickSound},
      {"assets/audio/coin.wav", sound->coinsCountChanged, GlobalEvents::RequestCoinCountChangedSound},
      {"assets/audio/chime.wav", sound->success, GlobalEvents::RequestSuccessSound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    ASSERT_TRUE(c.source);
    ASSERT_NE(c.source->GetAudioSource(), nullptr);
    EXPECT_EQ(c.source->GetAudioSource()->GetClipPath(), c.clip);
    const int before = audio.Count(eng::AudioCall::Kind::Play);
    c.request.Call();
    EXPECT_EQ(audio.Count(eng::AudioCall::Kind::Play), before + 1);
  }
}

TEST_F(MainSceneTest, TheFadeCoversASwitchOnRealTime) {
  auto* splash = host.GetEngine().FindObjectOfType<Zarvik::Global::Global::UI::Splash>(true);
  ASSERT_NE(splash, nullptr);
  ASSERT_TRUE(splash->background);
  EXPECT_EQ(splash->background->GetGameObject()->GetLayer(), eng::Layers::NameToLayer("UI"));
  EXPECT_FALSE(splash->IsShown());
  eng::Time::setTimeScale(0);  // a paused game still switches behind a full cover
  float coverAtAction = -1;
  GlobalEvents::RequestSplashTransitionToAction.Call([&] { coverAtAction = splash->background->GetFade(); });
  EXPECT_TRUE(splash->IsShown());
  host.AdvanceSeconds(splash->fadeInTime + splash->fadeOutTime + 0.1f);
  eng::Time::setTimeScale(1);
  EXPECT_FLOAT_EQ(coverAtAction, 1);
  EXPECT_FALSE(splash->IsShown());
}


// Which board each mode shows: the colour board in the colour-call races, the trivia board in trivia, the
// memorise board in memorise, none in the touch modes; leaving the mode hides its board again, and a colour
// view that hid itself for a level of one colour is not shown again by its mode.
TEST_F(MainSceneTest, EachModeShowsItsOwnInfoBoard) {
  eng::Engine& engine = host.GetEngine();
  auto* colour = engine.FindObjectOfType<Zarvik::Game::InfoScreenDefaultInfo>(true);
  auto* trivia = engine.FindObjectOfType<Zarvik::Game::InfoScreenDefaultTriviaInfo>(true);
  auto* memorise = engine.FindObjectOfType<Zarvik::Game::InfoScreenPerfectMatchInfo>(true);
  ASSERT_TRUE(colour && trivia && memorise);
  ASSERT_NE(engine.FindObjectOfType<Zarvik::Game::InfoScreen>(), nullptr) << "the board that follows the player";
  EXPECT_EQ(colour->GetComponentInParent<Zarvik::Game::InfoScreen>(true),
            trivia->GetComponentInParent<Zarvik::Game::InfoScreen>(true))
      << "the colour and trivia views ride on the following board";
  const auto shown = [](const eng::Component* view) { return view->GetGameObject()->IsActiveInHierarchy(); };
  const std::vector<const eng::Component*> views{colour, trivia, memorise};
  for (const eng::Component* view : views) EXPECT_FALSE(shown(view)) << view->GetGameObject()->GetName() << " in the lobby";

  // The mode's hider, as its game state's enter and exit events work it.
  struct Hider {
    std::function<void()> show, hide;
  };
  const auto hiderOf = [&]<class H>(std::type_identity<H>) {
    H* hider = engine.FindObjectOfType<H>();
    EXPECT_NE(hider, nullptr);
    return Hider{[hider] { if (hider) hider->Show(); }, [hider] { if (hider) hider->Hide(); }};
  };
  struct Case {
    const char* mode;
    Hider hider;
    bool colour, trivia, memorise;
  };
  using namespace Zarvik;
  const Case cases[] = {
      {"default", hiderOf(std::type_identity<GameDefault::GameDefaultHider>{}), true, false, false},
      {"arena", hiderOf(std::type_identity<GameArena::GameArenaHider>{}), true, false, false},
      {"bonus", hiderOf(std::type_identity<GameBonus::GameBonusHider>{}), true, false, false},
      {"fuel race", hiderOf(std::type_identity<GameTrellon::GameTrellonHider>{}), true, false, false},
      {"trivia", hiderOf(std::type_identity<GameDefaultTrivia::GameDefaultTriviaHider>{}), false, true, false},
      {"memorise", hiderOf(std::type_identity<PerfectMatch::GamePerfectMatchHider>{}), false, false, true},
      {"tip-toe", hiderOf(std::type_identity<TipToe::GameTipToeHider>{}), false, false, false},
      {"falling floors", hiderOf(std::type_identity<GameFallio::GameFallioHider>{}), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    c.hider.show();
    EXPECT_EQ(shown(colour), c.colour);
    EXPECT_EQ(shown(trivia), c.trivia);
    EXPECT_EQ(shown(memorise), c.memorise);
    c.hider.hide();
    EXPECT_FALSE(shown(colour) || shown(trivia) || shown(memorise)) << "hidden again on leaving";
  }

  // A colour view that hid itself (a level of one colour) stays hidden: the hiders show its holder, not it.
  colour->GetGameObject()->SetActive(false);
  cases[0].hider.show();
  EXPECT_FALSE(shown(colour)) << "the default mode's next level";
  cases[0].hider.hide();
}

}  // namespace
}  // namespace main_scene_test
