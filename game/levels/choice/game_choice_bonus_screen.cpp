/*
 * Runs the offer of bonus levels, from showing the cards to paying or declining. The state events
 * show and hide the screen; on showing, it gives each card its offer index, and the card reads
 * mode, price and rules from the game manager's bonus-choice state. A click goes back to that
 * state as an accept or a decline. Cards and screen share the isChoiceMade flag, which lets one
 * choice through per showing.
 */
#include "game/levels/choice/game_choice_bonus_screen.h"

#include <string>

#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "framework/buttons/base_button.h"
#include "framework/core/scriptable_manager.h"
#include "framework/events/callback.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/flow/game_mode_settings.h"
#include "game/flow/global_events.h"
#include "game/flow/global_game_manager.h"
#include "game/levels/game_choice_bonus_level_manager.h"
#include "game/levels/level_game_choice_bonus.h"
#include "game/levels/mode_events.h"

namespace Zarvik::GameChoiceBonus {

namespace {
/// The bonus-choice state while it runs; none (logged) otherwise.
Global::GlobalGameManager::GlobalGameManagerStateGameChoiceBonus* RunningChoice(const eng::Object* context) {
  auto* manager = Global::GlobalGameManager::GetInstance();
  auto* choice = manager ? manager->GetGameChoiceBonusState() : nullptr;
  // The manager can hand out this state while another one is current, so having the pointer is not
  // enough; it must also be the current state.
  if (!choice || manager->GetCurrentState() != choice) {
    eng::Log::Error("The bonus choice is not running: the click is ignored.", context);
    return nullptr;
  }
  return choice;
}
}  // namespace

// ---- Card -------------------------------------------------------------------------------------------

void GameChoiceBonusCard::DescribeFields(eng::Fields<GameChoiceBonusCard>& f) {
  f("gameRulesText", &GameChoiceBonusCard::gameRulesText)("gameModeImage", &GameChoiceBonusCard::gameModeImage)(
      "priceText", &GameChoiceBonusCard::priceText)("playButton", &GameChoiceBonusCard::playButton)(
      "bonusGameModeIndex", &GameChoiceBonusCard::bonusGameModeIndex);
}

void GameChoiceBonusCard::OnResetGameMode(int index) {
  bonusGameModeIndex = index;
  // Without a display entry the previous rules and picture stay, while price and button are still
  // refreshed.
  if (const Game::GameModeInfo* info = GetGameModeInfo()) {
    if (auto* text = gameRulesText.Get()) text->SetText(info->GetGameModeRules());
    if (auto* image = gameModeImage.Get()) image->sprite = info->GetGameModeRulesSprite();
  }
  if (auto* text = priceText.Get()) text->SetText(GetBonusLevelPrice());
  if (auto* button = playButton.Get()) {
    // The look is set once per showing. Click_Play asks again, since the balance may have changed
    // by then.
    button->SetIsButtonActivated(CanBuyBonusLevel());
    // The handler is added anew at each showing; without the clear, a second showing would make
    // one press call Click_Play twice.
    button->onClick.clear();
    const eng::Ref<GameChoiceBonusCard> self(this);
    button->onClick.push_back([self] {
      if (self) self->Click_Play();
    });
  }
}

const Game::GameModeInfo* GameChoiceBonusCard::GetGameModeInfo() const {
  auto* choice = Global::GlobalGameManager::GetInstance() ? Global::GlobalGameManager::GetInstance()->GetGameChoiceBonusState()
                                                          : nullptr;
  if (!choice) return nullptr;
  try {
    // An out_of_range from either lookup, the offer index or the mode's entry, is treated as
    // having no entry.
    return Kestrin::ScriptableManager::GetSettingsAsset<Game::GameModeSettings>().GetGameModeInfoOfType(
        choice->GetGameModeTypeByIndex(bonusGameModeIndex));
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

int GameChoiceBonusCard::GetBonusLevelPrice() const {
  auto* manager = Global::GlobalGameManager::GetInstance();
  return manager ? manager->GetGameChoiceBonusState()->GetGameModePriceByIndex(bonusGameModeIndex) : 0;
}

bool GameChoiceBonusCard::CanBuyBonusLevel() const {
  const auto* coins = Game::CoinsManager::GetInstance();
  return coins && coins->IsCoinsEnough(GetBonusLevelPrice());
}

// The tests run in order: choice still open, state running, level buildable, coins enough. Only
// when all pass is the choice closed, the price taken and the offer accepted.
void GameChoiceBonusCard::Click_Play() {
  Global::GlobalEvents::RequestContiniousRigidVibration.Call();
  GameChoiceBonusScreen* owner = screen.Get();
  // A card that no screen has set up has no owner and skips this guard.
  if (owner && owner->isChoiceMade) return;
  auto* choice = RunningChoice(this);
  if (!choice) return;
  const Game::GameModeType mode = choice->GetGameModeTypeByIndex(bonusGameModeIndex);
  const auto* levels = Game::GameChoiceBonusLevelManager::GetInstance();
  const bool buildable = levels && levels->HasBonusLevelTemplate(mode);
  if (!buildable)
    eng::Log::Error("No bonus level of " + std::string(Game::GameModeTypeName(mode)) +
                        " to play: the offer is refused and nothing is paid.",
                    this);
  // A refusal leaves isChoiceMade false, so the player can still try another card or decline.
  if (!CanBuyBonusLevel() || !buildable) {
    if (auto* button = playButton.Get()) button->Shake();
    return;
  }
  // Set before paying, so another click while the screen fades out cannot pay a second time.
  if (owner) owner->isChoiceMade = true;
  // CanBuyBonusLevel returned true above, which it does only when the coins manager exists, so no
  // null test is needed here.
  Game::CoinsManager::GetInstance()->DecreaseCoins(GetBonusLevelPrice());
  choice->AcceptGameModeByIndex(bonusGameModeIndex);
}

// ---- Screen -----------------------------------------------------------------------------------------

void GameChoiceBonusScreen::DescribeFields(eng::Fields<GameChoiceBonusScreen>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("closeButton", &GameChoiceBonusScreen::closeButton)(
      "cards", &GameChoiceBonusScreen::cards);
}

void GameChoiceBonusScreen::OnCreated() {
  CanvasElement::OnCreated();
  if (auto* button = closeButton.Get()) {
    const eng::Ref<GameChoiceBonusScreen> self(this);
    // Added once, at creation, so unlike the cards' play buttons it needs no clearing between
    // showings.
    button->onClick.push_back([self] {
      if (self) self->Click_NoThanks();
    });
  }
}

void GameChoiceBonusScreen::Subscribe() {
  CanvasElement::Subscribe();
  listening.Add(GameChoiceBonusEvents::EnterGameChoiceBonusState, Kestrin::Bind<&GameChoiceBonusScreen::Show>(this))
      .Add(GameChoiceBonusEvents::ExitGameChoiceBonusState, Kestrin::Bind<&GameChoiceBonusScreen::Hide>(this));
}

void GameChoiceBonusScreen::Unsubscribe() {
  listening.Clear();
  CanvasElement::Unsubscribe();
}

void GameChoiceBonusScreen::OnStartShowing() {
  CanvasElement::OnStartShowing();
  // Left true from the last showing, it would make every card and the close button ignore clicks.
  isChoiceMade = false;
  if (auto* button = closeButton.Get()) button->AnimateFadeShow(CloseButtonFadeDelay, CloseButtonFadeTime);
  // A card's place in the list is its offer index. An empty slot is skipped but keeps its number:
  // with slot 1 empty, the cards in slots 0 and 2 show offers 0 and 2.
  for (std::size_t i = 0; i < cards.size(); ++i) {
    GameChoiceBonusCard* card = cards[i].Get();
    if (!card) continue;
    // Set before any click can come, as the card reaches the shared isChoiceMade flag through it.
    card->screen = this;
    card->OnResetGameMode(static_cast<int>(i));
  }
}

void GameChoiceBonusScreen::Click_NoThanks() {
  Global::GlobalEvents::RequestContiniousRigidVibration.Call();
  // A second decline during the fade would count the entry as passed twice.
  if (isChoiceMade) return;
  auto* choice = RunningChoice(this);
  if (!choice) return;
  isChoiceMade = true;
  choice->DeclineGameModes();
}

void GameChoiceBonusScreen::CheckContent(const GameChoiceBonusScreen& screen, eng::ContentCheck& check) {
  const eng::Resources* index = check.Index() ? check.Index() : eng::Resources::Current();
  if (!index) return;
  for (const eng::Template* tpl : index->LoadAll<eng::Template>("Levels")) {
    const auto* choice = tpl->Prototype(index).GetComponent<Game::LevelGameChoiceBonus>();
    // Spare offers are fine, missing ones are not: 3 cards pass against 3 or 4 offers and are
    // refused against 2. Each template that falls short gets its own refusal.
    if (!choice || choice->gameModes.size() >= screen.cards.size()) continue;
    check.Refuse("cards", "holds " + std::to_string(screen.cards.size()) + " cards, but " + tpl->ResourcePath() +
                              " offers " + std::to_string(choice->gameModes.size()) + "; every card needs an offer");
  }
}

}  // namespace Zarvik::GameChoiceBonus
