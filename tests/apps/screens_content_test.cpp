// The countdown and the level's screens as the main scene ships them: where they sit, how the buttons are
// wired, and that the shipped countdown screen and pooled "+1" work from their templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/ui/rich_text.h"
#include "framework/buttons/base_button.h"
#include "framework/events/events.h"
#include "framework/pools/pools_manager.h"
#include "framework/ui/canvas_manager.h"
#include "game/flow/countdown_manager.h"
#include "game/flow/countdown_settings.h"
#include "game/flow/game_events.h"
#include "game/flow/screens/back_to_home_screen.h"
#include "game/flow/screens/bots_indicators_holder.h"
#include "game/flow/screens/countdown.h"
#include "game/flow/screens/game_input_showcase.h"
#include "game/flow/screens/game_joystick.h"
#include "game/flow/screens/game_screen.h"
#include "game/flow/screens/info_text.h"
#include "game/flow/screens/lose.h"
#include "game/flow/screens/success.h"
#include "game/testing/game_host.h"
#include "game/flow/content_host.h"
#include "tools/tools_types.h"

namespace screens_content_test {
namespace {

using content_host::FromContent;

// Brings the main scene up in a test host and checks that the content's objects, links and
// templates are what the game code needs. The constructor applies the project, loads the scene and
// runs two frames, so a test body meets a scene that is already running. The tests look objects up
// by type, raise the game's own events instead of pressing anything, and read the screens' state,
// moving the host's clock where an animation has to end. The fixture, with its engine, is built
// anew for each test.
class ShippedScreens : public ::testing::Test {
 protected:
  // The main scene alone, as the scene flag starts it, over the content's resources (indexed first, as the
  // game binary does, and kept until the engine has gone).
  ShippedScreens() {
    Tools::RegisterToolsTypes();  // the main scene holds the race driver
    resources = std::make_unique<eng::Resources>(FromContent().contentRoot);
    eng::Engine& engine = host.GetEngine();
    eng::ApplyProject(engine, eng::LoadProject(FromContent().contentRoot));
    eng::PublisherSdk::SetCurrent(&sdk);
    // Start opens the first scene of the build list, so it runs with an empty one; otherwise the
    // loading screen would come up first. The list must be back before LoadScene, because index 1,
    // the main scene, is looked up in it.
    const auto scenes = engine.Scenes().BuildScenes();
    engine.Scenes().SetBuildScenes({});
    engine.Start();
    engine.Scenes().SetBuildScenes(scenes);
    engine.Scenes().LoadScene(1, eng::LoadSceneMode::Single);
    host.Step(2);
  }

  template <class T>
  T* Find() {
    return host.GetEngine().FindObjectOfType<T>(true);
  }

  // Declared first so that it is destroyed last: members go in reverse order, which takes the host
  // and its engine down before the resources.
  std::unique_ptr<eng::Resources> resources;
  Zarvik::Testing::GameHost host{FromContent()};
  eng::NullAudioBackend& audio = eng::Audio::UseNullBackend();
  eng::SimulatedPublisherSdk sdk{};
};

TEST_F(ShippedScreens, TheManagerLivesOffTheUiLayerAndEveryScreenStartsHiddenUnderTheCanvasRoot) {
  auto* manager = Find<Fennick::CountdownManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_NE(manager->GetGameObject()->GetLayer(), eng::Layers::NameToLayer("UI"));
  EXPECT_GT(manager->GetSettings().countdownTikTime, 0);
  auto* root = Find<Kestrin::UI::CanvasManager>();
  ASSERT_NE(root, nullptr);
  const std::vector<Kestrin::UI::CanvasElement*> screens = {
      Find<Fennick::UI::Countdown>(),           Find<Zarvik::Game::UI::Game>(),
      Find<Zarvik::Game::UI::GameInputShowcase>(), Find<Zarvik::Game::UI::GameJoystick>(),
      Find<Zarvik::Game::UI::BotsIndicatorsHolder>(), Find<Zarvik::Game::UI::Success>(),
      Find<Zarvik::Game::UI::Lose>(),           Find<Zarvik::Global::UI::BackToHomeScreen>()};
  // A type the scene lacks leaves a null in the list, so the check comes before the name is read
  // and ends the test at the first gap.
  for (auto* s : screens) {
    ASSERT_NE(s, nullptr);
    SCOPED_TRACE(s->GetGameObject()->GetName());
    const auto& under = root->CanvasElements();
    EXPECT_NE(std::find(under.begin(), under.end(), eng::Ref<Kestrin::UI::CanvasElement>(s)), under.end());
    EXPECT_FALSE(s->IsShown());
  }
  EXPECT_EQ(Find<Zarvik::Game::UI::BotsIndicatorsHolder>()->indicators.size(), 3u);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);
}

TEST_F(ShippedScreens, TheButtonsCallTheirScreensHandlersAsContentBindsThem) {
  std::vector<std::string> bound;
  // All the names bound to buttons go into one list and nothing is clicked. The check proves that
  // each handler is bound somewhere, not which button holds it.
  for (auto* button : host.GetEngine().FindObjectsOfType<Kestrin::UI::BaseButton>(true))
    for (const auto& call : button->onClickCalls.Calls()) bound.push_back(call.Name());
  for (const char* handler : {"Game::Click_Replay", "BackToHomeScreen::Click_Close", "BackToHomeScreen::Click_GoToLobby"})
    EXPECT_NE(std::find(bound.begin(), bound.end(), handler), bound.end()) << handler;
}

TEST_F(ShippedScreens, TheShippedCountdownScreenShowsATickAndThePoolLendsAPlusOne) {
  Kestrin::Events::CountdownStart.Call();
  auto* screen = Find<Fennick::UI::Countdown>();
  EXPECT_TRUE(screen->IsShown());
  // The text is read with no frame in between, so the screen has to answer the event at once.
  Kestrin::Events::CountdownTik.Call(2);
  EXPECT_EQ(screen->countdownText->GetTextComponent()->GetText(), "2");
  ASSERT_NE(Kestrin::PoolsManager::FindPool<Zarvik::Game::UI::InfoText>(), nullptr);
  auto* info = Kestrin::PoolsManager::RetrieveElement<Zarvik::Game::UI::InfoText>();
  info->AnimateTranslateFade();
  // One second is enough for the animation to finish and hand the element back. The pointer is
  // still read afterwards, which relies on the pool keeping its elements alive.
  host.AdvanceSeconds(1);
  EXPECT_FALSE(info->IsLent());
}

TEST_F(ShippedScreens, APickUpPopsAPlusOneOverItsWorldPointUnderTheInGameScreenUntilItFades) {
  // A camera of its own at the origin looking down +z stands for the game's: the rig's steps aside.
  for (eng::GameObject* g : host.GetEngine().FindGameObjectsWithTag("MainCamera")) g->SetTag("Untagged");
  eng::GameObject* cam = host.GetEngine().CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<eng::Camera>();
  Zarvik::Game::GameEvents::GameStarted.Call();
  auto* game = Find<Zarvik::Game::UI::Game>();
  ASSERT_TRUE(game->IsShown());
  // Straight ahead of the camera: the middle of the screen.
  game->AnimatePickUp({0, 0, 10});
  const auto lent = Kestrin::PoolsManager::GetActiveElements<Zarvik::Game::UI::InfoText>();
  ASSERT_EQ(lent.size(), 1u);
  Zarvik::Game::UI::InfoText* info = lent[0];
  EXPECT_EQ(info->GetTransform()->GetParent(), game->GetTransform());
  EXPECT_EQ(info->textComponent->GetText(), "+1");
  // Anchored positions count from the middle of the screen here, so a point 10 units straight
  // ahead lands near (0, 0). The value is copied before the clock moves, as the rise below is
  // measured against it.
  const eng::Vector2 start = info->GetAnchoredPosition();
  EXPECT_NEAR(start.x, 0, 0.5f);
  EXPECT_NEAR(start.y, 0, 0.5f);
  // At 0.4 seconds the text must be above its start; at 0.9 in total it must be back in the pool.
  host.AdvanceSeconds(0.4f);
  EXPECT_GT(info->GetAnchoredPosition().y, start.y);
  host.AdvanceSeconds(0.5f);
  EXPECT_FALSE(info->IsLent());
}

}  // namespace
}  // namespace screens_content_test
