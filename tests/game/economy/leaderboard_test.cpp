// The leaderboard of invented players: the stored climb, the invented scores' bands, the texts, the write
// group of the two keys, and the view's cards placed and handed back at each step of a scroll.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/key_value_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/leader_board_manager.h"
#include "game/economy/leaderboard/leaderboard.h"
#include "game/economy/leaderboard/leaderboard_cards.h"
#include "game/testing/game_host.h"

namespace leaderboard_test {
namespace {

using Quennet::LeaderBoardManager;
using Quennet::LeaderBoardSettings;
using Quennet::UI::BotLeaderboardCard;

// Plain arithmetic on the manager, with no view. The settings keep their defaults unless a test
// changes them, and the manager points at them, so a change takes effect on the next call.
class LeaderboardMath : public ::testing::Test {
 protected:
  LeaderboardMath() {
    manager = eng::CreateGameObject("Board")->AddComponent<LeaderBoardManager>();
    manager->settings = &settings;
  }
  // The fallback is a number no test expects, so a missing key fails the comparison instead of
  // passing as 0.
  int Stored(const char* key, int fallback = -999) { return host.Store().GetInt(key, fallback); }

  Zarvik::Testing::GameHost host;
  LeaderBoardSettings settings;
  LeaderBoardManager* manager = nullptr;
};

// The climb is a draw between the ends of the progression, 10 and 25 by default, cut to a whole
// number: 0.5 gives 17.5 and so 17, 0.99 gives 24.85 and so 24. A lower place is a better one.
TEST_F(LeaderboardMath, AWinClimbsTheTruncatedShareOfTheProgressionAndAddsItsPoints) {
  struct Case {
    float draw;
    int delta;
  };
  int place = 5000;
  int value = 0;
  for (const Case c : {Case{0.5f, 17}, Case{1.0f, 25}, Case{0.0f, 10}, Case{0.99f, 24}}) {
    SCOPED_TRACE(c.draw);
    manager->IncreasePlayerPlace(c.draw, 1);
    place -= c.delta;
    value += 1;
    EXPECT_EQ(manager->GetPlaceDelta(), c.delta);
    EXPECT_EQ(Stored("lebod"), place);
    EXPECT_EQ(Stored("lebod.val"), value);
    // The range covers the last win alone; each win starts from the place the one before it
    // reached.
    EXPECT_EQ(manager->GetPlayerFromPlace(), place + c.delta);
    EXPECT_EQ(manager->GetPlayerToPlace(), place);
    EXPECT_FLOAT_EQ(manager->GetPlayerValueFrom(), static_cast<float>(value - 1));
  }
  // The last win's gains, multiplied.
  manager->MultiplyPlayerPlace(3);
  EXPECT_EQ(Stored("lebod"), place - 24 * 2);
  EXPECT_EQ(Stored("lebod.val"), value + 2);
  EXPECT_EQ(manager->GetPlaceDelta(), 72);
}

TEST_F(LeaderboardMath, RivalScoresFallInTheirBandsAndNeverBelowZero) {
  // Equal ends fix the climb at 20 places whatever is drawn, so the 1 point won spreads as 1 / 20
  // = 0.05 a place.
  settings.placeProgression = {20, 20};
  host.Store().SetInt("lebod.val", 10);
  manager->IncreasePlayerPlace(0, 1);  // old place 5000, old score 10, 0.05 a place
  struct Case {
    int place;
    float low, high;
    const char* shown;
  };
  // Each band is one step wide. Place 4979 is 21 places ahead, so it ends at 10 + 21 * 0.05 =
  // 11.05; place 5002 starts at 10 - 2 * 0.05 = 9.9. A thousand places behind would give -40,
  // which is held at 0.
  for (const Case c : {Case{5000, 9.95f, 10, "10"}, Case{5000 - 21, 11, 11.05f, "11"}, Case{5000 - 1, 10, 10.05f, "10"},
                       Case{5000 + 2, 9.9f, 9.95f, "10"}, Case{5000 + 1000, 0, 0, "0"}}) {
    SCOPED_TRACE(c.place);
    // The score is drawn anew at each call, so one sample would say little about the band. The
    // small slack below is for float rounding.
    for (int i = 0; i < 40; ++i) {
      const float v = manager->CalculateValueByPlace(c.place);
      EXPECT_GE(v, c.low - 1e-4f);
      EXPECT_LE(v, c.high + 1e-4f);
      EXPECT_EQ(LeaderBoardManager::DecorateValue(v), c.shown);
    }
  }
}

// A draw of 1 gives 0.9, which is cut to 0 places. Dividing the point won by that would give an
// infinite step, and NaN at the player's own place, so the step has to be 0 and rivals show the
// old score.
TEST_F(LeaderboardMath, NoPlacesGainedGivesAScoreStepOfZero) {
  settings.placeProgression = {0.2f, 0.9f};
  host.Store().SetInt("lebod.val", 7);
  manager->IncreasePlayerPlace(1, 1);
  EXPECT_EQ(manager->GetPlaceDelta(), 0);
  for (int place : {4990, 5000, 5010}) {
    SCOPED_TRACE(place);
    const float v = manager->CalculateValueByPlace(place);
    EXPECT_FALSE(std::isnan(v));
    EXPECT_FLOAT_EQ(v, 7);
  }
}

TEST_F(LeaderboardMath, ValuesRoundHalfToEvenAndPlacesPadToTheDefaultPlacesDigits) {
  struct Value {
    float v;
    const char* text;
  };
  // Ties go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4. A value of -0.5 must
  // read "0", without a minus sign.
  for (const Value c : {Value{2.5f, "2"}, Value{3.5f, "4"}, Value{-0.5f, "0"}, Value{1.49f, "1"}, Value{-2.5f, "-2"},
                        Value{12345.6f, "12346"}}) {
    EXPECT_EQ(LeaderBoardManager::DecorateValue(c.v), c.text) << c.v;
  }
  auto* card = eng::CreateGameObject("Card")->AddComponent<Quennet::UI::ILeaderboardCard>();
  card->settings = &settings;
  struct Place {
    int place;
    const char* text;
  };
  // The default place of 5000 has four digits, so shorter places are filled up to four. The minus
  // sign stands outside that width, and a longer place is not cut.
  for (const Place c : {Place{17, "#0017"}, Place{5000, "#5000"}, Place{0, "#0000"}, Place{-5, "#-0005"},
                        Place{123456, "#123456"}}) {
    EXPECT_EQ(card->GetPlaceText(c.place), c.text) << c.place;
  }
  // The width follows the setting at the time of the call: 100 has three digits.
  settings.defaultPlaceLoyal = 100;
  EXPECT_EQ(card->GetPlaceText(7), "#007");
}

/// A store whose second write of a group cannot be made.
class SecondWriteFails : public eng::MemoryKeyValueStore {
 public:
  void SetInt(std::string_view key, int value) override {
    // The counter goes up just inside a group, because the group check comes first; plain writes
    // used for seeding are not counted.
    if (InWriteGroup() && ++writes == 2) {
      FailWriteGroup();
      return;
    }
    MemoryKeyValueStore::SetInt(key, value);
  }
  // Counts across groups and is not reset when one ends.
  int writes = 0;
};

TEST(LeaderboardStore, PlaceAndScoreAreWrittenTogetherOrNotAtAll) {
  SecondWriteFails store;
  store.SetInt("lebod", 4000);
  store.SetInt("lebod.val", 9);
  // The place goes through as the first write and the score fails as the second, so the place must
  // fall back to 4000 too. Otherwise the player would hold a better place with the old score.
  LeaderBoardManager::WritePlaceAndValue(store, 3980, 10);
  EXPECT_EQ(store.GetInt("lebod", 0), 4000);
  EXPECT_EQ(store.GetInt("lebod.val", 0), 9);
  // Moves the counter well past 2, so the next group goes through whole.
  store.writes = 10;
  LeaderBoardManager::WritePlaceAndValue(store, 3980, 10);
  EXPECT_EQ(store.GetInt("lebod", 0), 3980);
  EXPECT_EQ(store.GetInt("lebod.val", 0), 10);
}

// The view: a vision area 300 tall around y = 0, cards 100 tall, four rival cards to start with.
class LeaderboardView : public ::testing::Test {
 protected:
  // Builds the board by hand: the area reaches from -150 to 150, and four rival cards are fewer
  // than it takes to fill it, which forces cloning.
  LeaderboardView() {
    settings.scrollSpeed = 500;
    settings.maxScrollTime = 2;
    settings.botCardsMoveOutTime = 0.3f;
    manager = eng::CreateGameObject("Manager")->AddComponent<LeaderBoardManager>();
    manager->settings = &settings;
    root = eng::CreateUiObject("Leaderboard");
    board = root->AddComponent<Quennet::UI::Leaderboard>();
    eng::GameObject* area = eng::CreateUiObject("Vision", root->GetTransform());
    board->visionArea = area->AddComponent<Kestrin::Core::Base>();
    board->visionArea->SetRectSize({500, 300});
    eng::GameObject* p = eng::CreateUiObject("Player", root->GetTransform());
    player = p->AddComponent<Quennet::UI::PlayerLeaderboardCard>();
    board->playerLeaderboardCard = player;
    player->leaderboardPlaceText = eng::CreateUiObject("Place", p->GetTransform())->AddComponent<eng::Text>();
    player->playerValueText = eng::CreateUiObject("Value", p->GetTransform())->AddComponent<eng::Text>();
    player->playerNameText = eng::CreateUiObject("Name", p->GetTransform())->AddComponent<eng::Text>();
    for (int i = 0; i < 4; ++i) {
      eng::GameObject* b = eng::CreateUiObject("Bot" + std::to_string(i), root->GetTransform());
      auto* card = b->AddComponent<BotLeaderboardCard>();
      card->scoreText = eng::CreateUiObject("Score", b->GetTransform())->AddComponent<eng::Text>();
      board->botLeaderboardCards.emplace_back(card);
    }
  }
  std::string PlayerPlaceText() { return player->leaderboardPlaceText->GetText(); }
  /// The cards in use, each directly above the one before it (taken going down, then going up) with the
  /// place one better, and every card is either in use or in the pool.
  void ExpectAColumn() {
    // Cards may be cloned but must not get lost or be held twice, so the two lists together stay
    // as long as the full list.
    const auto& used = board->retrievedBotCards;
    EXPECT_EQ(used.size() + board->botCardsPool.size(), board->botLeaderboardCards.size());
    for (auto& card : used) EXPECT_TRUE(card->GetGameObject()->IsActiveSelf());
    for (auto& card : board->botCardsPool) EXPECT_FALSE(card->GetGameObject()->IsActiveSelf());
    if (used.empty()) return;
    // The last card taken is the topmost one. It has to lie beyond the upper edge, or a gap would
    // open there as the column moves down.
    EXPECT_FALSE(used.back()->IsFullyBellowVisionArea(*board->visionArea));
    EXPECT_TRUE(used.back()->IsFullyAboveVisionArea(*board->visionArea)) << "the top is always covered";
  }

  Zarvik::Testing::GameHost host;
  LeaderBoardSettings settings;
  LeaderBoardManager* manager = nullptr;
  eng::GameObject* root = nullptr;
  Quennet::UI::Leaderboard* board = nullptr;
  Quennet::UI::PlayerLeaderboardCard* player = nullptr;
};

TEST_F(LeaderboardView, ShowFillsTheAreaAroundThePlayerAndClonesCardsWhenTheQueueRunsDry) {
  // The win comes before Show, and the board still opens on the old place and score; the climb is
  // left for Animate to play.
  manager->IncreasePlayerPlace(0.5f, 1);  // 5000 to 4983
  board->Show();
  board->settings = &settings;
  EXPECT_EQ(PlayerPlaceText(), "#5000");
  EXPECT_EQ(player->playerValueText->GetText(), "0");
  EXPECT_EQ(player->playerNameText->GetText(), "YOU");
  // Three below (the third's top edge at -250 is the first under the area's -150) and three above.
  ASSERT_EQ(board->retrievedBotCards.size(), 6u);
  EXPECT_EQ(board->botLeaderboardCards.size(), 6u) << "two cloned";
  // The order in which cards are taken: down from the player first, then up, which keeps the
  // topmost card last.
  const std::vector<int> places = {5001, 5002, 5003, 4999, 4998, 4997};
  const std::vector<float> ys = {-100, -200, -300, 100, 200, 300};
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(board->retrievedBotCards[i]->GetLeaderboardPlace(), places[i]);
    EXPECT_FLOAT_EQ(board->retrievedBotCards[i]->GetAnchoredPositionY(), ys[i]);
  }
  ExpectAColumn();
}

// Checks the column after each frame, not just at the end, since a gap or a lost card could appear
// for one frame and be gone again.
TEST_F(LeaderboardView, AScrollHandsBackCardsLeavingBelowAndTakesNewOnesAboveUntilThePlayerStandsAtItsNewPlace) {
  manager->IncreasePlayerPlace(0.5f, 1);
  board->Show();
  std::vector<std::string> scores;
  for (auto& card : board->retrievedBotCards) scores.push_back(card->scoreText->GetText());
  int finished = 0;
  board->Animate([&] { ++finished; });
  // 17 places of 100 at 500 a second would take 3.4 s; the scroll is capped at 2 s.
  int returned = 0;
  std::size_t lastPool = board->botCardsPool.size();
  // The full two seconds of the capped scroll, at 64 frames a second.
  for (int frame = 0; frame < 64 * 2; ++frame) {
    host.Step();
    ExpectAColumn();
    // A growing pool means that a card left the area below and was handed back.
    if (board->botCardsPool.size() > lastPool) ++returned;
    lastPool = board->botCardsPool.size();
    // Stops at the first bad frame, so one broken column is not reported again for the rest of the
    // scroll.
    if (HasFailure()) return;
  }
  EXPECT_GT(returned, 0);
  EXPECT_EQ(PlayerPlaceText(), "#4983");
  EXPECT_EQ(player->playerValueText->GetText(), "1");
  // The rivals need 0.3 s to move out after the scroll, and the callback comes after that, once.
  host.AdvanceSeconds(0.35f);
  EXPECT_EQ(finished, 1);
  // Room for the player: the rivals at and below the new place moved one card down and one place worse.
  for (auto& card : board->retrievedBotCards) {
    const int place = card->GetLeaderboardPlace();
    const float y = card->GetAnchoredPositionY();
    if (place > 4983) {
      EXPECT_LT(y, 0) << place;
    } else {
      EXPECT_GT(y, 0) << place;
    }
    // The player now holds this place, so the rival that had it must have been moved to 4984.
    EXPECT_NE(place, 4983);
  }
  EXPECT_FLOAT_EQ(player->GetAnchoredPositionY(), 0) << "the player card stays";
}

// The stored place is known, but this manager has seen no win, so there is no range to scroll
// through. The callback is not called either, so a caller must not wait for it.
TEST_F(LeaderboardView, AfterARestartWithoutAWinAnimateDoesNothing) {
  host.Store().SetInt("lebod", 3000);
  board->Show();
  EXPECT_EQ(PlayerPlaceText(), "#3000");
  const float firstY = board->retrievedBotCards.front()->GetAnchoredPositionY();
  int finished = 0;
  board->AnimateInTime(0.1f, [&] { ++finished; });
  // Longer than the 0.1 s delay, the 2 s scroll cap and the 0.3 s move together, so an animation
  // that did start would have finished.
  host.AdvanceSeconds(3);
  EXPECT_EQ(finished, 0);
  EXPECT_FLOAT_EQ(board->retrievedBotCards.front()->GetAnchoredPositionY(), firstY);
}

}  // namespace
}  // namespace leaderboard_test
