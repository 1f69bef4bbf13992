#pragma once
// The success screen's leaderboard view: rival cards above and below the player card, filling the vision
// area. Animate scrolls the rivals down past the player card by the places gained while the player card
// counts up, then makes room for the player at the new place.
#include <deque>
#include <functional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"

namespace Quennet {
class LeaderBoardSettings;
}

namespace Quennet::UI {

class BotLeaderboardCard;
class ILeaderboardCard;
class PlayerLeaderboardCard;

class Leaderboard : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(Leaderboard)

  /// The visible region, in the cards' coordinate space.
  eng::Ref<Kestrin::Core::Base> visionArea;
  eng::Ref<PlayerLeaderboardCard> playerLeaderboardCard;
  /// Every rival card the view may use; more are cloned from the first when they run out.
  std::vector<eng::Ref<BotLeaderboardCard>> botLeaderboardCards;
  const LeaderBoardSettings* settings = nullptr;
  std::deque<eng::Ref<BotLeaderboardCard>> botCardsPool;
  std::vector<eng::Ref<BotLeaderboardCard>> retrievedBotCards;

  void Show();
  /// Runs Animate after `delay` seconds.
  void AnimateInTime(float delay, std::function<void()> onFinished);
  /// Nothing (no callback either) when no places were gained in this run.
  void Animate(std::function<void()> onFinished);

  void ResetPool();
  void ShowBottomCards();
  void ShowTopCards();
  void ScrollAllCards(float scrollLength, float scrollTime);
  void ScrollBottomCardsInTime(float delay);
  BotLeaderboardCard* RetrieveBotCard();
  void ReturnBotCard(BotLeaderboardCard* card);

  static void DescribeFields(eng::Fields<Leaderboard>& f);

 private:
  void MoveRetrievedCards(float delta);
  /// A card taken and put directly above or below `previous`, one place better or worse.
  BotLeaderboardCard* PlaceNext(ILeaderboardCard* previous, bool above);
  /// Cards from the player card outward until one lies wholly outside the vision area.
  void StackFromPlayer(bool above);
  /// Fills upward from `last` until a card is fully above the vision area.
  void FillAbove(ILeaderboardCard* last);
};

}  // namespace Quennet::UI
