// The choice between bonus levels played from the lobby: the cards pay once and only for a level that can be
// built, the close button counts the entry as passed once, and each mode's won bonus levels are kept under
// "bonu.choic.lvls" in their exact stored form, read defensively.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/key_value_store.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "framework/buttons/base_button.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/global_events.h"
#include "game/levels/choice/game_choice_bonus_screen.h"
#include "game/levels/game_choice_bonus_level_manager.h"
#include "game/levels/i_level.h"
#include "game/levels/mode_events.h"
#include "game/levels/world_map_level_settings.h"
#include "tests/game/flow/flow_world.h"

namespace {

using flow_test::FlowWorld;
using flow_test::LevelSpec;
using Zarvik::Game::GameChoiceBonusLevelManager;
using Zarvik::Game::GameModeType;
using Strings = std::vector<std::string>;
namespace Choice = Zarvik::GameChoiceBonus;

constexpr const char* kKey = GameChoiceBonusLevelManager::BonusGameModeLevelKey;

/// A play button that counts its refusal shakes.
class CountingButton : public Kestrin::UI::InactiveButtonColor {
 public:
  ENG_COMPONENT(CountingButton)
  int shakes = 0;
  // Does not call the base Shake, so a refusal here is only a number the tests can compare.
  void Shake() override { ++shakes; }
};

// A race, then a choice offering tip-toe at 50, falling floors at 75 and a mode without a bonus list (arena)
// at 20, then a race. Two tip-toe bonus levels in the lists; the choice screen with three cards.
class ChoiceTest : public ::testing::Test {
 protected:
  // The order matters: templates and lists exist before the scene is built, the screen is
  // subscribed and the store filled before Start, and the watcher comes last so that nothing
  // raised during start-up is recorded.
  void SetUp() override {
    world.List(world.AddTemplate("Race"));
    // The offers are in card order: card 0 asks 50 for mode 5 (tip-toe), card 1 asks 75 for mode 7
    // (falling floors), card 2 asks 20 for mode 1 (arena).
    const std::string choice = R"({"name": "Choice", "components": [{"$type": "LevelGameChoiceBonus",
        "gameModes": [{"price": 50, "gameModeType": 5}, {"price": 75, "gameModeType": 7},
                      {"price": 20, "gameModeType": 1}]}]})";
    world.List(world.resources.AddForTests(
        "Levels/Choice", eng::Template::FromJson(eng::ParseJson(choice, "Choice"), "Choice.tpl.json")));
    world.List(world.AddTemplate("After"));
    lists = world.resources.AddForTests("Settings/WorldMapLevelSettings",
                                        std::make_unique<Zarvik::WorldMap::WorldMapLevelSettings>());
    path0 = world.AddTemplate("Path0", LevelSpec("LevelTipToe"));
    path1 = world.AddTemplate("Path1", LevelSpec("LevelTipToe"));
    // Two levels, so the tests can tell a count that walks the list from one that sticks, and can
    // see it come round. Arena is left out of the lists on purpose, which makes card 2 unplayable.
    lists->gameModes.push_back({"", GameModeType::GameTipToe, {path0, path1}});
    lists->gameModes.push_back({"", GameModeType::GameFallio, {world.AddTemplate("Floors", LevelSpec("LevelFallio").NoPodium())}});
    world.BuildScene();
    BuildScreen();
    // The stored level counts from zero: 0 is Race, 1 the choice, 2 After. Play in the lobby
    // therefore opens the choice.
    world.host.Store().SetInt("level", 1);
    // Enough for the 50 card and short of the 75 one, so one opening shows both button states.
    world.host.Store().SetInt("coins", 60);
    world.Start();
    watch.Watch(Choice::GameChoiceBonusEvents::EnterGameChoiceBonusState)
        .Watch(Choice::GameChoiceBonusEvents::GameChoiceBonusAccepted)
        .Watch(Choice::GameChoiceBonusEvents::ExitGameChoiceBonusState)
        .Watch(Zarvik::Game::GameEvents::EnterGameState)
        .Watch(Zarvik::Game::GameEvents::Generation)
        .Watch(Zarvik::Global::GlobalEvents::CoinsCountChanged);
  }

  /// A button as the UI template makes it: its own image and a face that it tints.
  CountingButton* MakeButton(const std::string& name, eng::GameObject* parent) {
    auto& engine = world.host.GetEngine();
    eng::GameObject* g = engine.CreateGameObject(name);
    // Held inactive while it is put together, so that the button already has its image and its
    // target when it is activated.
    g->SetActive(false);
    g->GetTransform()->SetParent(parent->GetTransform());
    g->AddComponent<eng::Image>();
    eng::GameObject* face = engine.CreateGameObject(name + " face");
    face->GetTransform()->SetParent(g->GetTransform());
    face->AddComponent<eng::Image>();
    auto* button = g->AddComponent<CountingButton>();
    button->target = face->AddComponent<Kestrin::Core::Base>();
    g->SetActive(true);
    return button;
  }

  // Card i, buttons[i] and the i-th offer of the choice template belong together; ClickCard and
  // the price cases rely on that order.
  void BuildScreen() {
    auto& engine = world.host.GetEngine();
    eng::GameObject* root = engine.CreateGameObject("GameChoiceBonusScreen");
    root->SetActive(false);
    closeButton = MakeButton("Close", root);
    screen = root->AddComponent<Choice::GameChoiceBonusScreen>();
    screen->closeButton = closeButton;
    for (int i = 0; i < 3; ++i) {
      eng::GameObject* card = engine.CreateGameObject("Card " + std::to_string(i));
      card->GetTransform()->SetParent(root->GetTransform());
      auto* c = card->AddComponent<Choice::GameChoiceBonusCard>();
      auto* button = MakeButton("Play " + std::to_string(i), card);
      c->playButton = button;
      screen->cards.emplace_back(c);
      buttons.push_back(button);
    }
    // Switched on once with every reference wired so that the components are created, then off
    // again because the screen starts hidden. Activating the root before the cards are attached
    // would create the screen without them.
    root->SetActive(true);
    root->SetActive(false);
    screen->Subscribe();  // as the canvas root does at its creation
  }

  /// The lobby's Play on the choice entry, the fade covering at once.
  void OpenChoice() {
    // A failed assertion here ends this helper alone; the calling test goes on to its own checks.
    world.Play();
    ASSERT_EQ(world.manager->GetCurrentState(), world.manager->GetGameChoiceBonusState());
    ASSERT_TRUE(screen->IsShown());
  }
  /// A click on the play button of card `i`, through the button's click handlers.
  void ClickCard(int i) {
    // Runs the handlers directly, without any pointer input, so a refusal seen by a test comes
    // from the handlers themselves.
    for (auto& handler : buttons[static_cast<std::size_t>(i)]->onClick) handler();
  }
  // The default text tells a key that was never written from one that holds some text.
  std::string Stored() { return world.host.Store().GetString(kKey, "(absent)"); }
  // Call it only once a level has been generated: the spawned level is dereferenced without a
  // check.
  std::string Built() { return world.generation->TryGetSpawnedLevel()->GetGameObject()->GetName(); }

  // Declared first, so it is destroyed last: the watcher below goes before it, and the raw
  // pointers in between point at objects made through it.
  FlowWorld world;
  Zarvik::WorldMap::WorldMapLevelSettings* lists = nullptr;
  const eng::Template* path0 = nullptr;
  const eng::Template* path1 = nullptr;
  Choice::GameChoiceBonusScreen* screen = nullptr;
  CountingButton* closeButton = nullptr;
  std::vector<CountingButton*> buttons;
  Kestrin::Testing::EventWatcher watch;
};

TEST_F(ChoiceTest, PayingForTipToeBuildsItsListsLevelAndAWinStoresTheCount) {
  OpenChoice();
  EXPECT_TRUE(buttons[0]->IsButtonActivated()) << "50 of 60 coins";
  EXPECT_FALSE(buttons[1]->IsButtonActivated()) << "75 of 60 coins";
  // With 120 coins a second charge could be paid and would leave 20, so the 70 expected below
  // proves that the second click was ignored rather than unaffordable.
  world.host.Store().SetInt("coins", 120);  // enough for two
  // Holds the transition between the payment and the change of state, the gap in which a second
  // click can arrive.
  world.fade.immediate = false;
  watch.Clear();
  ClickCard(0);
  ClickCard(0);  // the fade has not covered the screen yet
  EXPECT_EQ(world.Stored("coins"), 70) << "one price taken, once";
  world.fade.Cover();
  // The whole list is compared, so a second acceptance or a second coin change would fail here, as
  // would generating the level before the choice state is left.
  EXPECT_EQ(watch.Raises(), (Strings{"CoinsCountChanged", "GameChoiceBonusAccepted(5)", "ExitGameChoiceBonusState",
                                     "EnterGameState", "Generation"}));
  EXPECT_EQ(world.Game()->GetGameModeType(), GameModeType::GameTipToe);
  EXPECT_EQ(Built(), "Path0");
  EXPECT_EQ(Stored(), "(absent)") << "nothing is stored before a win";

  world.Finish(world.player);
  ASSERT_TRUE(world.Game()->IsGameSucceed());
  EXPECT_EQ(Stored(), R"({"list":[{"gameModeType":5,"levelIndex":1}]})");
  // The extra click is dropped silently; a shake is kept for a card that cannot be played.
  EXPECT_EQ(buttons[0]->shakes, 0);
}

TEST_F(ChoiceTest, TheCloseButtonTakesClicksOnlyOnceItHasFadedIn) {
  OpenChoice();
  EXPECT_FALSE(closeButton->IsInteractable());
  // The button is ready at 1.75 + 0.6 = 2.35 s, and the checks at 2.3 s and 2.4 s stand on either
  // side of it.
  world.host.AdvanceSeconds(2.3f);
  EXPECT_FALSE(closeButton->IsInteractable()) << "1.75 s of wait, then 0.6 s of fade";
  world.host.AdvanceSeconds(0.1f);
  EXPECT_TRUE(closeButton->IsInteractable());
}

TEST_F(ChoiceTest, DecliningCountsTheEntryAsPassedOnceAndPaysNothing) {
  OpenChoice();
  world.fade.immediate = false;
  for (auto& handler : closeButton->onClick) handler();
  for (auto& handler : closeButton->onClick) handler();
  // The 60 coins would cover this card's price of 50, so it is the earlier decline that stops it
  // and not a lack of money.
  ClickCard(0);  // a card after the decline is not taken either
  world.fade.Cover();
  EXPECT_EQ(world.Stored("level"), 2) << "the choice entry counts as passed, once";
  EXPECT_EQ(world.Stored("coins"), 60);
  EXPECT_EQ(world.manager->GetCurrentState(), world.manager->GetLobbyStart());
  EXPECT_EQ(Stored(), "(absent)");
  // The watcher has not been cleared since SetUp, so zero covers the whole test.
  EXPECT_EQ(watch.Count(Choice::GameChoiceBonusEvents::GameChoiceBonusAccepted), 0u);
}

// The price itself is enough: 74 coins against 75 are refused and kept, 75 are accepted and leave
// 0. The arena card is refused with 500 coins against 20, so there the missing list decides and
// nothing is charged.
TEST_F(ChoiceTest, ACardThatCannotBePlayedShakesAndTakesNoCoins) {
  const struct {
    const char* what;
    int coins, card, shakes, coinsAfter;
    bool accepted;
  } cases[] = {
      {"short of the price", 74, 1, 1, 74, false},
      {"exactly the price", 75, 1, 0, 0, true},
      {"a mode without a bonus list", 500, 2, 1, 500, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    world.host.Store().SetInt("coins", c.coins);
    OpenChoice();
    // The buttons live through all the cases and their counters keep growing, so only the
    // difference belongs to this click.
    const int before = buttons[static_cast<std::size_t>(c.card)]->shakes;
    ClickCard(c.card);
    EXPECT_EQ(buttons[static_cast<std::size_t>(c.card)]->shakes - before, c.shakes);
    EXPECT_EQ(world.Stored("coins"), c.coinsAfter);
    EXPECT_EQ(world.manager->IsGameState(), c.accepted);
    // An accepted card has left the choice for a game and a refused one has not, so each needs its
    // own way back before the next case can open the choice.
    if (world.manager->IsGameState()) {
      world.manager->EnterStartLobbyState();
    } else {
      world.manager->GetGameChoiceBonusState()->DeclineGameModes();
    }
    // Leaving the choice can move the stored level on, and the next OpenChoice needs the choice
    // entry again.
    world.host.Store().SetInt("level", 1);
  }
  // One error over all three openings, although the arena card is offered in each of them.
  EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "No bonus level of GameArena"), 1);
}

// The stored number counts wins and is not wrapped; the list's length is applied when a level is
// picked. With two levels, a count of 2 gives 2 % 2 = 0, so Path0 is built and the win stores 3,
// leaving the entry of mode 7 as it was. A loss keeps the count, so the same level comes up next
// time. Text that does not parse starts again from Path0, and the win overwrites it.
TEST_F(ChoiceTest, EachModesStoredCountWalksItsListAcrossWinsLossesAndUnreadableText) {
  const struct {
    const char* what;
    const char* stored;  // nullptr: absent
    bool win;
    const char* built;
    const char* after;
    int errors;
  } cases[] = {
      {"first acceptance", nullptr, true, "Path0", R"({"list":[{"gameModeType":5,"levelIndex":1}]})", 0},
      {"second acceptance", R"({"list":[{"gameModeType":5,"levelIndex":1}]})", true, "Path1",
       R"({"list":[{"gameModeType":5,"levelIndex":2}]})", 0},
      {"round the list", R"({"list":[{"gameModeType":7,"levelIndex":4},{"gameModeType":5,"levelIndex":2}]})", true,
       "Path0", R"({"list":[{"gameModeType":7,"levelIndex":4},{"gameModeType":5,"levelIndex":3}]})", 0},
      {"a loss", R"({"list":[{"gameModeType":5,"levelIndex":1}]})", false, "Path1",
       R"({"list":[{"gameModeType":5,"levelIndex":1}]})", 0},
      {"text that does not parse", "{list: oops", true, "Path0", R"({"list":[{"gameModeType":5,"levelIndex":1}]})", 1},
      {"a negative count", R"({"list":[{"gameModeType":5,"levelIndex":-3}]})", true, "Path1",
       R"({"list":[{"gameModeType":5,"levelIndex":1}]})", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The row before has left its own count behind, so a row that wants none must delete the key.
    if (c.stored) {
      world.host.Store().SetString(kKey, c.stored);
    } else {
      world.host.Store().DeleteKey(kKey);
    }
    world.host.Store().SetInt("coins", 100);
    // Cleared before the choice opens, so that the bounds below see this row's errors and no
    // earlier ones.
    world.host.Logs().Clear();
    OpenChoice();
    ClickCard(0);
    ASSERT_TRUE(world.manager->IsGameState());
    EXPECT_EQ(Built(), c.built);
    if (c.win) {
      world.Finish(world.player);
    } else {
      // These three bots finish while the player has not, which loses the level.
      world.Finish(world.bots[0]);
      world.Finish(world.bots[1]);
      world.Finish(world.bots[2]);
      EXPECT_TRUE(world.Game()->IsGameLosed());
    }
    EXPECT_EQ(Stored(), c.after);
    EXPECT_GE(world.host.Logs().Count(eng::LogType::Error), c.errors);
    // A row expecting no errors allows exactly none, since 0 * 3 is 0; a row expecting one allows
    // up to three, leaving room for the text to be read more than once.
    EXPECT_LE(world.host.Logs().Count(eng::LogType::Error), c.errors * 3) << "logged, not flooded";
    world.manager->EnterStartLobbyState();
    // Checked after the lost row too, where no win has ended the acceptance. One left standing
    // could send the next generation to a bonus level.
    EXPECT_FALSE(world.bonusChoice->IsBonusLevelAccepted());
    world.host.Store().SetInt("level", 1);
  }
}

TEST_F(ChoiceTest, AWinOfAnOrdinaryLevelWritesNothing) {
  // SetUp left the level at the choice; 0 is Race, which is played without any offer being
  // accepted, so its win has no mode to count for.
  world.host.Store().SetInt("level", 0);
  world.Play();
  world.Finish(world.player);
  ASSERT_TRUE(world.Game()->IsGameSucceed());
  EXPECT_EQ(Stored(), "(absent)");
}

}  // namespace
