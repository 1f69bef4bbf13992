/*
 * Lays out a column of rival cards around the player card and scrolls it to show a climb. Show
 * must come first: it returns the rivals to the pool and stacks cards outward from the player
 * until the vision area is covered both ways. Animate then moves the rivals down by the places
 * gained, recycling cards that leave at the bottom as new ones at the top, and finally opens a gap
 * at the new place. The retrieved cards are kept in an order the scrolling relies on, with the
 * topmost card last.
 */
#include "game/economy/leaderboard/leaderboard.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "game/economy/leader_board_manager.h"
#include "game/economy/leaderboard/leaderboard_cards.h"

namespace Quennet::UI {
namespace {

// A card column longer than this is a content fault (a vision area no card can cover); stop rather than spin.
constexpr int kMaxCardsPerFill = 256;

}  // namespace

void Leaderboard::DescribeFields(eng::Fields<Leaderboard>& f) {
  f("visionArea", &Leaderboard::visionArea)("playerLeaderboardCard", &Leaderboard::playerLeaderboardCard)(
      "botLeaderboardCards", &Leaderboard::botLeaderboardCards);
}

void Leaderboard::Show() {
  // Sequences left from an earlier run would go on moving cards that are being laid out anew.
  KillSequences(false);
  settings = &LeaderBoardSettings::Get();
  ResetPool();
  if (auto* player = playerLeaderboardCard.Get()) player->Show();
  // Bottom before top: scrolling takes the last retrieved card as the topmost one and builds
  // upward from it.
  ShowBottomCards();
  ShowTopCards();
}

void Leaderboard::ResetPool() {
  botCardsPool.clear();
  retrievedBotCards.clear();
  for (auto& card : botLeaderboardCards) ReturnBotCard(card.Get());
}

void Leaderboard::ReturnBotCard(BotLeaderboardCard* card) {
  if (!card) return;
  card->GetGameObject()->SetActive(false);
  // Joins the back while retrieval takes from the front, so the card idle longest is used next.
  botCardsPool.emplace_back(card);
  std::erase_if(retrievedBotCards, [card](const eng::Ref<BotLeaderboardCard>& c) { return c.Get() == card; });
}

BotLeaderboardCard* Leaderboard::RetrieveBotCard() {
  BotLeaderboardCard* card = nullptr;
  // References whose card is gone are dropped until a live one turns up.
  while (!card && !botCardsPool.empty()) {
    card = botCardsPool.front().Get();
    botCardsPool.pop_front();
  }
  if (!card) {
    // The queue ran dry mid-scroll: one more card like the first.
    BotLeaderboardCard* original = botLeaderboardCards.empty() ? nullptr : botLeaderboardCards.front().Get();
    if (!original) return nullptr;
    card = eng::Instantiate(original, original->GetTransform()->GetParent());
    // The clone joins the full list, so the next ResetPool hides and pools it with the others.
    botLeaderboardCards.emplace_back(card);
  }
  card->GetGameObject()->SetActive(true);
  // Must run before the caller sets a place, because it lets the card work out a fresh score for
  // that place.
  card->OnRetrieved();
  retrievedBotCards.emplace_back(card);
  return card;
}

BotLeaderboardCard* Leaderboard::PlaceNext(ILeaderboardCard* previous, bool above) {
  BotLeaderboardCard* card = RetrieveBotCard();
  if (!card) return nullptr;
  if (above) {
    card->AlignToTop(previous->GetCardTopPosition());
  } else {
    card->AlignToBottom(previous->GetCardBottomPosition());
  }
  card->SetLeaderboardPlace(previous->GetLeaderboardPlace() + (above ? -1 : 1));
  return card;
}

// The test comes after placing, so each side ends with one card wholly out of view, ready to
// scroll in. With cards 100 high and an area 500 high, both centred on 0, cards go up at 100, 200,
// 300 and 400; the one at 300 has its lower edge exactly on the area's edge at 250 and does not
// yet count as outside.
void Leaderboard::StackFromPlayer(bool above) {
  auto* area = visionArea.Get();
  ILeaderboardCard* previous = playerLeaderboardCard.Get();
  if (!area || !previous) return;
  for (int i = 0; i < kMaxCardsPerFill && previous; ++i) {
    BotLeaderboardCard* card = PlaceNext(previous, above);
    if (card && (above ? card->IsFullyAboveVisionArea(*area) : card->IsFullyBellowVisionArea(*area))) return;
    // A null card, when none could be had, ends the loop here.
    previous = card;
  }
}

void Leaderboard::ShowBottomCards() { StackFromPlayer(false); }
void Leaderboard::ShowTopCards() { StackFromPlayer(true); }

void Leaderboard::FillAbove(ILeaderboardCard* last) {
  auto* area = visionArea.Get();
  // Tests before placing, unlike StackFromPlayer, so a call in a frame where the column already
  // reaches past the top adds nothing.
  for (int i = 0; i < kMaxCardsPerFill && area && last && !last->IsFullyAboveVisionArea(*area); ++i) {
    last = PlaceNext(last, true);
  }
}

void Leaderboard::AnimateInTime(float delay, std::function<void()> onFinished) {
  // A start still waiting from an earlier call is dropped, so two calls do not animate twice.
  KillSequence("animate", false);
  eng::Ref<Leaderboard> self(this);
  DelaySequence(delay, [self, done = std::move(onFinished)] {
    if (auto* board = self.Get()) board->Animate(done);
  }).SetId("animate");
}

void Leaderboard::Animate(std::function<void()> onFinished) {
  auto* manager = LeaderBoardManager::GetInstance();
  auto* player = playerLeaderboardCard.Get();
  if (!manager || manager->GetPlaceDelta() == 0 || !player) return;
  const LeaderBoardSettings& s = settings ? *settings : LeaderBoardSettings::Get();
  const float scrollLength = player->GetCardHeight() * static_cast<float>(manager->GetPlaceDelta());
  // With cards 100 high, 17 places make 1700 units, which at 500 per second would take 3.4 seconds
  // and is cut to the 2 second limit. A speed of 0 or less would spoil the division, so the limit
  // is used instead.
  const float scrollTime = s.scrollSpeed > 0 ? std::min(scrollLength / s.scrollSpeed, s.maxScrollTime) : s.maxScrollTime;
  player->Animate(scrollTime);
  ScrollAllCards(scrollLength, scrollTime);
  ScrollBottomCardsInTime(scrollTime);
  // Waits for the scroll and then for the gap to open, which starts when the scroll ends. The
  // callback may be empty.
  DelaySequence(scrollTime + s.botCardsMoveOutTime, [done = std::move(onFinished)] {
    if (done) done();
  });
}

void Leaderboard::MoveRetrievedCards(float delta) {
  for (auto& card : retrievedBotCards) {
    if (auto* c = card.Get()) c->SetAnchoredPositionY(c->GetAnchoredPositionY() - delta);
  }
}

// The tween gives the total distance so far, but cards are moved by the change since the last
// step, because a card added halfway must take part only in the movement still to come.
void Leaderboard::ScrollAllCards(float scrollLength, float scrollTime) {
  auto previous = std::make_shared<float>(0.0f);
  auto value = std::make_shared<float>(0.0f);
  eng::Ref<Leaderboard> self(this);
  auto scroll = eng::Engine::Current()
                    ->Tweens()
                    .To([value] { return *value; },
                        [value, previous, self](float v) {
                          *value = v;
                          auto* board = self.Get();
                          if (!board) return;
                          board->MoveRetrievedCards(v - *previous);
                          *previous = v;
                          auto* area = board->visionArea.Get();
                          if (!area) return;
                          // The front card is the lowest once the cards under the starting player
                          // are gone, so the loop can stop at the first one still in view.
                          // Returning before filling lets the freed cards serve at the top in the
                          // same step.
                          while (!board->retrievedBotCards.empty()) {
                            auto* first = board->retrievedBotCards.front().Get();
                            if (!first || !first->IsFullyBellowVisionArea(*area)) break;
                            board->ReturnBotCard(first);
                          }
                          if (!board->retrievedBotCards.empty()) board->FillAbove(board->retrievedBotCards.back().Get());
                        },
                        scrollLength, scrollTime)
                    .SetTarget(this)
                    .SetEase(eng::Ease::InOutSine);
  Sequence({scroll});
}

void Leaderboard::ScrollBottomCardsInTime(float delay) {
  eng::Ref<Leaderboard> self(this);
  // After scrolling by the places gained, the rival holding the player's new place lies level with
  // the player card. It and those with worse places move down one card height and one number: on
  // reaching 9983, the rival there becomes 9984.
  DelaySequence(delay, [self] {
    auto* board = self.Get();
    auto* manager = LeaderBoardManager::GetInstance();
    auto* player = board ? board->playerLeaderboardCard.Get() : nullptr;
    if (!board || !manager || !player) return;
    auto group = std::make_shared<std::vector<eng::Ref<BotLeaderboardCard>>>();
    const int newPlace = manager->GetPlayerToPlace();
    for (auto& card : board->retrievedBotCards) {
      auto* c = card.Get();
      if (c && c->GetLeaderboardPlace() >= newPlace) {
        // Changes the number but not the score, which a rival card works out once per retrieval.
        c->SetLeaderboardPlace(c->GetLeaderboardPlace() + 1);
        group->push_back(card);
      }
    }
    const LeaderBoardSettings& s = board->settings ? *board->settings : LeaderBoardSettings::Get();
    auto previous = std::make_shared<float>(0.0f);
    auto value = std::make_shared<float>(0.0f);
    // The OutBack ease runs past the target and comes back; moving by differences lets the cards
    // follow it and still settle exactly one card height lower.
    auto move = eng::Engine::Current()
                    ->Tweens()
                    .To([value] { return *value; },
                        [value, previous, group](float v) {
                          *value = v;
                          for (auto& card : *group) {
                            if (auto* c = card.Get()) c->SetAnchoredPositionY(c->GetAnchoredPositionY() - (v - *previous));
                          }
                          *previous = v;
                        },
                        player->GetCardHeight(), s.botCardsMoveOutTime)
                    .SetTarget(board)
                    .SetEase(eng::Ease::OutBack);
    board->Sequence({move});
  });
}

}  // namespace Quennet::UI
