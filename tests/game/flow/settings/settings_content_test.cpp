// The shipped settings column, pop-up, meta invitation and tile row: their templates build and their
// buttons reach the screens they belong to.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "framework/buttons/base_button.h"
#include "framework/ui/canvas_manager.h"
#include "game/flow/global_events.h"
#include "game/flow/lobby_events.h"
#include "game/flow/lobby_extras/activator_on_tiles_skin_store_tab_in_lobby.h"
#include "game/flow/lobby_extras/meta_tutorial_screen.h"
#include "game/flow/settings/settings.h"
#include "game/flow/settings/settings_toggles.h"
#include "game/testing/game_host.h"
#include "tests/game/flow/content_host.h"

namespace {

using Zarvik::Global::GlobalEvents;
using Zarvik::Lobby::LobbyEvents;

// Builds the shipped templates from the content folder and checks that their parts are wired to
// the screens they belong to. Screens are placed under an inactive canvas; switching the canvas on
// and stepping a frame brings them to life, so Place has to come before that. Events then show a
// screen, and clicks on children found by name drive it. What a click did is read from the screen
// itself or from the simulated publisher SDK, which counts privacy page openings.
class SettingsContentTest : public ::testing::Test {
 protected:
  SettingsContentTest() {
    eng::PublisherSdk::SetCurrent(&sdk);
    host.GetEngine().Start();
    canvas = eng::CreateUiObject("Canvas");
    canvas->SetActive(false);
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<Kestrin::UI::CanvasManager>();
  }
  // The current SDK is a global pointer to the sdk member, so it is cleared here, before that
  // member is destroyed.
  ~SettingsContentTest() override { eng::PublisherSdk::SetCurrent(nullptr); }

  eng::GameObject* Place(const char* path) {
    const auto* tpl = resources.Load<eng::Template>(path);
    EXPECT_NE(tpl, nullptr) << path;
    return eng::Instantiate(*tpl, canvas->GetTransform());
  }

  // Calls the click handler directly with a default pointer event, so neither the button's
  // position nor what covers it matters. The object itself must carry the BaseButton; children are
  // not searched.
  static void Click(eng::GameObject* button) {
    eng::PointerEventData pointer;
    button->GetComponent<Kestrin::UI::BaseButton>()->OnPointerClick(pointer);
  }

  Zarvik::Testing::GameHost host{content_host::FromContent()};
  eng::Resources resources{content_host::FromContent().contentRoot};
  eng::SimulatedPublisherSdk sdk{};
  eng::GameObject* canvas = nullptr;
};

TEST_F(SettingsContentTest, ColumnGearUnfoldsAndPrivacyOpensThePage) {
  eng::GameObject* root = Place("UI/Settings");
  canvas->SetActive(true);
  host.Step(1);
  auto* column = root->GetComponent<Zarvik::Global::UI::Settings>();
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->buttons.size(), 3u);
  LobbyEvents::EnterLobbyStartState.Call();
  ASSERT_TRUE(column->IsShown());
  Click(root->GetTransform()->Find("Gear")->GetGameObject());
  EXPECT_FALSE(column->isFolded);
  // Gives the unfold started by the gear 30 frames before a button inside the holder is clicked.
  host.Step(30);
  Click(root->GetTransform()->Find("Holder/Privacy")->GetGameObject());
  EXPECT_EQ(sdk.PrivacyPageOpenCount(), 1);
}

TEST_F(SettingsContentTest, PopUpClosesOnItsButton) {
  eng::GameObject* root = Place("UI/SettingsPopUp");
  canvas->SetActive(true);
  host.Step(1);
  auto* popUp = root->GetComponent<Zarvik::Global::UI::SettingsPopUp>();
  GlobalEvents::RequestSettingsPopUp.Call();
  ASSERT_TRUE(popUp->IsShown());
  host.Step(30);
  Click(root->GetTransform()->Find("Holder/Close")->GetGameObject());
  EXPECT_TRUE(popUp->IsHiding());
}

TEST_F(SettingsContentTest, MetaInvitationAndTileRowBuild) {
  eng::GameObject* meta = Place("UI/MetaTutorialScreen");
  canvas->SetActive(true);
  host.Step(1);
  auto* invitation = meta->GetComponent<Zarvik::MetaTutorialScreen>();
  ASSERT_NE(invitation, nullptr);
  EXPECT_TRUE(invitation->openMetaButton);
  EXPECT_TRUE(invitation->laterButton);

  const auto* tpl = resources.Load<eng::Template>("Lobby/TilesSkinRow");
  ASSERT_NE(tpl, nullptr);
  // Instantiated without a parent, so the row does not depend on the canvas being active, unlike
  // the screens made by Place.
  eng::GameObject* row = eng::Instantiate(*tpl);
  host.Step(1);
  auto* activator = row->GetComponent<Zarvik::Lobby::ActivatorOnTilesSkinStoreTabInLobby>();
  ASSERT_EQ(activator->tiles.size(), 3u);
  EXPECT_FLOAT_EQ(activator->tileStartScale, 0.8f);
  // No lobby event has been raised, so the tiles must have been switched off by the row itself.
  for (auto& tile : activator->tiles) EXPECT_FALSE(tile->GetGameObject()->IsActiveSelf());
}

}  // namespace
