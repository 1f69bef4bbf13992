/*
 * Holds what a leaderboard card shows and where it sits. The shared part formats the place and
 * turns the card's centre and padded height into edges, which the board uses to stack cards and to
 * tell when one has left view. A rival card gets a new identity when it is retrieved and a score
 * at its first placement after that. The player card starts from the values before the win and
 * counts up to the stored ones while the board scrolls.
 */
#include "game/economy/leaderboard/leaderboard_cards.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "game/economy/leader_board_manager.h"
#include "game/economy/player_name/fake_player_name_manager.h"
#include "game/economy/player_name/random_name_and_country_manager.h"

namespace Quennet::UI {
namespace {

/// A float tween for the card's sequences, from `from` to `to`, each value handed to `apply`.
template <class Apply>
eng::Tween Count(Kestrin::Core::Base* owner, float from, float to, float duration, Apply apply) {
  // Shared by the tween's getter and setter, which both outlive this call.
  auto value = std::make_shared<float>(from);
  eng::Ref<Kestrin::Core::Base> ref(owner);
  return eng::Engine::Current()
      ->Tweens()
      .To([value] { return *value; },
          [value, ref, apply](float v) {
            *value = v;
            // The tween may outlast its card; steps are then dropped instead of reaching a dead
            // owner.
            if (ref.Get()) apply(v);
          },
          to, duration)
      .SetTarget(owner);
}

}  // namespace

void ILeaderboardCard::DescribeFields(eng::Fields<ILeaderboardCard>& f) {
  f("leaderboardPlaceText", &ILeaderboardCard::leaderboardPlaceText)("cardHeightWithPadding",
                                                                     &ILeaderboardCard::cardHeightWithPadding);
}

void ILeaderboardCard::OnCreated() {
  Base::OnCreated();
  settings = &LeaderBoardSettings::Get();
}

const LeaderBoardSettings& ILeaderboardCard::Settings() const { return settings ? *settings : LeaderBoardSettings::Get(); }

void ILeaderboardCard::SetLeaderboardPlace(int place) {
  leaderboardPlace = place;
  if (auto* text = leaderboardPlaceText.Get()) text->SetText(GetPlaceText(place));
}

// Pads with zeros to the width of the default place, so labels keep their length as the number
// falls. With a default of 10000, 42 becomes "#00042" and -7 becomes "#-00007"; a longer number is
// shown whole.
std::string ILeaderboardCard::GetPlaceText(int place) const {
  const std::size_t width = std::to_string(Settings().defaultPlace()).size();
  // Widened so that negating the lowest int does not overflow.
  const std::int64_t p = place;
  std::string digits = std::to_string(p < 0 ? -p : p);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return std::string("#") + (p < 0 ? "-" : "") + digits;
}

float ILeaderboardCard::GetCardTopPosition() { return GetAnchoredPositionY() + cardHeightWithPadding / 2; }
float ILeaderboardCard::GetCardBottomPosition() { return GetAnchoredPositionY() - cardHeightWithPadding / 2; }

// Upward is positive. A card whose edge just touches the area's edge still counts as inside, here
// and in the test below the area.
bool ILeaderboardCard::IsFullyAboveVisionArea(Kestrin::Core::Base& area) {
  return GetCardBottomPosition() > area.GetAnchoredPositionY() + area.GetRectHeight() / 2;
}

bool ILeaderboardCard::IsFullyBellowVisionArea(Kestrin::Core::Base& area) {
  return GetCardTopPosition() < area.GetAnchoredPositionY() - area.GetRectHeight() / 2;
}

// The given height becomes this card's lower edge, so it sits on top of a neighbour whose upper
// edge is passed in. AlignToBottom is the mirror image.
void ILeaderboardCard::AlignToTop(float y) { SetAnchoredPositionY(y + cardHeightWithPadding / 2); }
void ILeaderboardCard::AlignToBottom(float y) { SetAnchoredPositionY(y - cardHeightWithPadding / 2); }

void BotLeaderboardCard::DescribeFields(eng::Fields<BotLeaderboardCard>& f) {
  f.Inherit<ILeaderboardCard>()("countryImage", &BotLeaderboardCard::countryImage)(
      "nicknameText", &BotLeaderboardCard::nicknameText)("scoreText", &BotLeaderboardCard::scoreText);
}

void BotLeaderboardCard::SetLeaderboardPlace(int place) {
  ILeaderboardCard::SetLeaderboardPlace(place);
  // A score has a random part, so working it out again on renumbering would make it jump while the
  // card is on screen.
  if (isScoreOnceUpdate) return;
  isScoreOnceUpdate = true;
  auto* manager = LeaderBoardManager::GetInstance();
  if (auto* text = scoreText.Get(); text && manager) {
    text->SetText(LeaderBoardManager::DecorateValue(manager->CalculateValueByPlace(place)));
  }
}

void BotLeaderboardCard::OnRetrieved() {
  // Lets the next SetLeaderboardPlace write a score; without it a recycled card would keep the one
  // from its former place.
  isScoreOnceUpdate = false;
  if (auto* names = Zarvik::RandomNameAndCountryManager::GetInstance()) {
    if (auto* image = countryImage.Get()) image->sprite = names->GetRandomCountrySprite();
    if (auto* text = nicknameText.Get()) text->SetText(names->GetRandomName());
  }
}

void BotLeaderboardCard::ScrollDown(float delta) { SetAnchoredPositionY(GetAnchoredPositionY() - delta); }

void PlayerLeaderboardCard::DescribeFields(eng::Fields<PlayerLeaderboardCard>& f) {
  f.Inherit<ILeaderboardCard>()("playerNameText", &PlayerLeaderboardCard::playerNameText)(
      "playerValueText", &PlayerLeaderboardCard::playerValueText);
}

void PlayerLeaderboardCard::Show() {
  auto* manager = LeaderBoardManager::GetInstance();
  if (auto* text = playerNameText.Get()) text->SetText(Plinsey::FakePlayerNameManager::GetPlayerName());
  if (auto* text = playerValueText.Get(); text && manager) {
    text->SetText(LeaderBoardManager::DecorateValue(manager->GetPlayerValueFrom()));
  }
  KillSequences(false);
  if (manager) SetLeaderboardPlace(manager->GetPlayerFromPlace());
  // A run stopped partway may have left the card enlarged.
  SetScale(1.0f);
}

void PlayerLeaderboardCard::Animate(float leaderboardScrollTime) {
  auto* manager = LeaderBoardManager::GetInstance();
  if (!manager) return;
  const LeaderBoardSettings& s = Settings();
  // The card grows first, so the count takes the rest and ends with the scroll: 2 seconds of
  // scrolling less 0.2 of growing leaves 1.8. Shrinking follows after that.
  const float countTime = leaderboardScrollTime - s.playerCardScaleInTime;
  eng::Ref<PlayerLeaderboardCard> self(this);
  // The end values are read at this call, so any multiplication of the win has to be made before
  // it.
  Sequence({Scale(s.playerCardScale, s.playerCardScaleInTime).SetEase(eng::Ease::InSine),
            Count(this, static_cast<float>(manager->GetPlayerFromPlace()), static_cast<float>(manager->GetPlayerToPlace()),
                  countTime,
                  [self](float v) {
                    auto* card = self.Get();
                    if (card && card->leaderboardPlaceText) {
                      // Writes the label alone; leaderboardPlace keeps its value during the count.
                      card->leaderboardPlaceText->SetText(card->GetPlaceText(static_cast<int>(std::nearbyint(v))));
                    }
                  })
                .SetEase(eng::Ease::InOutSine),
            Scale(1.0f, s.playerCardScaleOutTime).SetEase(eng::Ease::InSine)});
  // Runs beside the first sequence. The delay stands in for the growing step, and the equal
  // duration and ease keep score and place in step.
  Sequence({Delay(s.playerCardScaleInTime),
            Count(this, manager->GetPlayerValueFrom(), manager->GetPlayerValueTo(), countTime,
                  [self](float v) {
                    auto* card = self.Get();
                    if (card && card->playerValueText) card->playerValueText->SetText(LeaderBoardManager::DecorateValue(v));
                  })
                .SetEase(eng::Ease::InOutSine)});
}

}  // namespace Quennet::UI
