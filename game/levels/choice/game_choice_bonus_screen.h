#pragma once
// The choice between bonus levels: one card per offer of the choice entry, each with the mode's rules,
// picture and price, and a close button that skips the entry. One choice per showing: once a card is paid
// for or the entry declined, the screen takes no further click until it has hidden.
#include <vector>

#include "engine/assets/content_validation.h"
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "framework/texts/base_mesh_text.h"
#include "framework/ui/canvas_element.h"

namespace eng {
class Image;
}  // namespace eng
namespace Kestrin::UI {
class BaseButton;
class InactiveButtonColor;
}  // namespace Kestrin::UI
namespace Zarvik::Game {
struct GameModeInfo;
}  // namespace Zarvik::Game

namespace Zarvik::GameChoiceBonus {

class GameChoiceBonusScreen;

class GameChoiceBonusCard : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(GameChoiceBonusCard)

  eng::Ref<Kestrin::UI::BaseMeshText> gameRulesText;
  eng::Ref<eng::Image> gameModeImage;
  eng::Ref<Kestrin::UI::BaseMeshText> priceText;
  eng::Ref<Kestrin::UI::InactiveButtonColor> playButton;
  /// The offer this card shows; set when the screen shows.
  int bonusGameModeIndex = 0;

  /// Shows offer `index`: rules, picture, price, the affordable look; the play button's clicks come here only.
  void OnResetGameMode(int index);
  /// The display entry of the offer's mode; none without one.
  const Game::GameModeInfo* GetGameModeInfo() const;
  int GetBonusLevelPrice() const;
  /// The coins balance covers the price.
  bool CanBuyBonusLevel() const;
  /// Pays and starts the offer's bonus level; shakes the button, paying nothing, when the coins fall short or
  /// the offer's mode has no bonus level to build.
  void Click_Play();

  static void DescribeFields(eng::Fields<GameChoiceBonusCard>& f);

 private:
  friend class GameChoiceBonusScreen;
  eng::Ref<GameChoiceBonusScreen> screen;
};

class GameChoiceBonusScreen : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(GameChoiceBonusScreen)

  static constexpr float CloseButtonFadeDelay = 1.75f;
  static constexpr float CloseButtonFadeTime = 0.6f;

  eng::Ref<Kestrin::UI::BaseButton> closeButton;
  std::vector<eng::Ref<GameChoiceBonusCard>> cards;

  void Subscribe() override;
  void Unsubscribe() override;
  /// Declines every offer: the entry counts as passed and the lobby follows.
  void Click_NoThanks();
  /// A card or the close button has made this showing's choice.
  bool IsChoiceMade() const { return isChoiceMade; }

  static void DescribeFields(eng::Fields<GameChoiceBonusScreen>& f);
  /// Refuses a screen with more cards than a choice entry of the level templates has offers.
  static void CheckContent(const GameChoiceBonusScreen& screen, eng::ContentCheck& check);

 protected:
  void OnCreated() override;
  void OnStartShowing() override;

 private:
  friend class GameChoiceBonusCard;
  bool isChoiceMade = false;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::GameChoiceBonus
