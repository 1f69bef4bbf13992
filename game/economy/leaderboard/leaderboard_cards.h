#pragma once
// The leaderboard's cards: a place text on a card of known height, placed by the y of its anchored position
// (the card's centre). Rival cards get a name, a flag and an invented score; the player card shows the name
// and counts its place and score up.
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/core/base.h"

namespace Quennet {
class LeaderBoardSettings;
}

namespace Quennet::UI {

class ILeaderboardCard : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(ILeaderboardCard)

  eng::Ref<eng::Text> leaderboardPlaceText;
  /// The card's height including spacing.
  float cardHeightWithPadding = 100;
  int leaderboardPlace = 0;
  const LeaderBoardSettings* settings = nullptr;

  /// Stores the place and writes its text.
  virtual void SetLeaderboardPlace(int place);
  /// "#" and the place zero-padded to the digit count of the default place; a minus sign before the digits.
  std::string GetPlaceText(int place) const;
  int GetLeaderboardPlace() const { return leaderboardPlace; }
  float GetCardHeight() const { return cardHeightWithPadding; }
  /// Whether the card's bottom edge is above the area's top edge.
  bool IsFullyAboveVisionArea(Kestrin::Core::Base& area);
  /// Whether the card's top edge is under the area's bottom edge.
  bool IsFullyBellowVisionArea(Kestrin::Core::Base& area);
  float GetCardTopPosition();
  float GetCardBottomPosition();
  /// Puts the card's bottom edge at `y`.
  void AlignToTop(float y);
  /// Puts the card's top edge at `y`.
  void AlignToBottom(float y);

  static void DescribeFields(eng::Fields<ILeaderboardCard>& f);

 protected:
  void OnCreated() override;
  const LeaderBoardSettings& Settings() const;
};

class BotLeaderboardCard : public ILeaderboardCard {
 public:
  ENG_COMPONENT(BotLeaderboardCard)

  eng::Ref<eng::Image> countryImage;
  eng::Ref<eng::Text> nicknameText;
  eng::Ref<eng::Text> scoreText;
  /// The score was written since the card was last taken from the pool.
  bool isScoreOnceUpdate = false;

  /// The first place since the card was taken also fixes its score.
  void SetLeaderboardPlace(int place) override;
  /// Taken from the pool: a new rival's name and flag.
  void OnRetrieved();
  void ScrollDown(float delta);

  static void DescribeFields(eng::Fields<BotLeaderboardCard>& f);
};

class PlayerLeaderboardCard : public ILeaderboardCard {
 public:
  ENG_COMPONENT(PlayerLeaderboardCard)

  eng::Ref<eng::Text> playerNameText;
  eng::Ref<eng::Text> playerValueText;

  /// The name, the old score and the old place, at scale 1.
  void Show();
  /// Grows, counts place and score up over the scroll, shrinks back.
  void Animate(float leaderboardScrollTime);

  static void DescribeFields(eng::Fields<PlayerLeaderboardCard>& f);
};

}  // namespace Quennet::UI
