/*
 * Maps events to quest progress through small free functions, each of which picks a quest type and
 * an amount and hands both to Progress. The constructor attaches them, one SubscribeOn method per
 * kind of source. One event can feed several quest types: GameSucceed has three independent
 * handlers. Those that depend on the player look the character up when the event arrives, so
 * nothing here has to follow a change of racer.
 */
#include "game/quests/quests_subscribtions.h"

#include <string>

#include "engine/math/vector.h"
#include "framework/events/callback.h"
#include "game/economy/quest_type.h"
#include "game/flow/ab_version.h"
#include "game/flow/finish_pedestal_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/racers/character.h"
#include "game/racers/finish_pedestal.h"
#include "game/racers/player_manager.h"
#include "game/skins/power_up_skin_events.h"
#include "game/skins/skin_events.h"
#include "meta/orlesk_sdk.h"

namespace {

using Zarvik::QuestType;
using Zarvik::Game::GameEvents;

// The amount goes on as it comes, with no check for zero or a negative number.
void Progress(QuestType type, int amount) { GameEvents::OnQuestProgression.Call(type, amount); }

// Null when there is no player manager or it has no character, so each caller tests the result
// before using it.
Zarvik::Game::Character* PlayerCharacter() {
  auto* manager = Zarvik::Game::PlayerManager::GetInstance();
  return manager ? manager->GetCharacter() : nullptr;
}

// Counts one per event, whatever the number that comes with it; OnCoinsBurst, in contrast, passes
// its number on.
void OnGemPickUp(eng::Vector3, int) { Progress(QuestType::CollectCrystals, 1); }
void OnPowerUpActivated(Zarvik::Game::Character* character, Zarvik::PowerUpType) {
  // The event names the racer, and only the player's own counts. The null test comes first because
  // a null character would otherwise equal a missing player.
  if (character && character == PlayerCharacter()) Progress(QuestType::CollectPowerUps, 1);
}
void OnSkinUnlocked(int) { Progress(QuestType::SkinsUnlock, 1); }
void OnLevelComplete() { Progress(QuestType::CompleteLevel, 1); }
// Runs on the same success event as OnLevelComplete, so a win without a respawn advances both
// quest types. The respawn count is read at that moment and must still hold this level's value.
void OnLevelCompleteWithoutFalling() {
  const auto* player = PlayerCharacter();
  if (player && player->GetRespawnsCount() == 0) Progress(QuestType::CompleteLevelWithoutFalling, 1);
}
void OnPlayerCompleteFirst() {
  // Only a player standing on the first place counts: place 0 is also what a podium without the player says.
  auto* pedestals = Zarvik::Game::FinishPedestalManager::GetInstance();
  // A missing manager and a missing pedestal both end as null here, and then nothing is counted.
  const auto* pedestal = pedestals ? pedestals->GetFinishPedestal() : nullptr;
  if (pedestal && pedestal->HasPlayerOnPedestal() && pedestal->GetPlayerPlaceIndex() == 0)
    Progress(QuestType::CompleteLevelFirst, 1);
}
void OnPlayerJumped() { Progress(QuestType::Jump, 1); }
void OnPlayerRespawned() { Progress(QuestType::Fall, 1); }
void OnPlayerHitByObstacle(eng::Vector3) { Progress(QuestType::ContactObstacle, 1); }
void OnPlayerHitAnotherCharacter(eng::Vector3) { Progress(QuestType::DropDownEnemies, 1); }
// A burst of 25 coins is a single call with amount 25, not 25 calls.
void OnCoinsBurst(eng::Vector3, int amount) { Progress(QuestType::CollectCoins, amount); }

}  // namespace

QuestsSubscribtions::QuestsSubscribtions() {
  SubscribeOnGemsCollect();
  SubscribeOnPowerUpsCollect();
  SubscribeOnSkinUnlock();
  SubscribeOnLevelComplete();
  SubscribeOnLevelCompleteWithoutFalling();
  SubscribeOnPlayerCompleteFirst();
  SubscribeOnPlayerJump();
  SubscribeOnPlayerFall();
  SubscribeOnPlayerHitObstacle();
  SubscribeOnPlayerHitBot();
  // The ten sources above are attached in every branch. In the others, CollectCoins,
  // BuildConstructions and FinishACity get no progress from here.
  if (Zarvik::Global::ABVersion::Branch() == Zarvik::Global::ABBranch::metaBranch) {
    SubscribeOnCoinsCollect();
    SubscribeOnBuildConsttruct();
    SubscribeOnFinishACCity();
  }
}

void QuestsSubscribtions::SubscribeOnGemsCollect() {
  Zarvik::Global::GlobalEvents::RequestInGameGemPickUpAnimation += Kestrin::Bind<&OnGemPickUp>();
}
void QuestsSubscribtions::SubscribeOnPowerUpsCollect() {
  Zarvik::PowerUpSkin::PowerUpSkinEvents::PowerUpActivated += Kestrin::Bind<&OnPowerUpActivated>();
}
void QuestsSubscribtions::SubscribeOnSkinUnlock() { Zarvik::Skin::SkinEvents::SkinUnlocked += Kestrin::Bind<&OnSkinUnlocked>(); }
void QuestsSubscribtions::SubscribeOnLevelComplete() { GameEvents::GameSucceed += Kestrin::Bind<&OnLevelComplete>(); }
void QuestsSubscribtions::SubscribeOnLevelCompleteWithoutFalling() {
  GameEvents::GameSucceed += Kestrin::Bind<&OnLevelCompleteWithoutFalling>();
}
void QuestsSubscribtions::SubscribeOnPlayerCompleteFirst() { GameEvents::GameSucceed += Kestrin::Bind<&OnPlayerCompleteFirst>(); }
void QuestsSubscribtions::SubscribeOnPlayerJump() { GameEvents::PlayerJumped += Kestrin::Bind<&OnPlayerJumped>(); }
void QuestsSubscribtions::SubscribeOnPlayerFall() { GameEvents::PlayerRespawned += Kestrin::Bind<&OnPlayerRespawned>(); }
void QuestsSubscribtions::SubscribeOnPlayerHitObstacle() {
  GameEvents::PlayerHitByObstacle += Kestrin::Bind<&OnPlayerHitByObstacle>();
}
void QuestsSubscribtions::SubscribeOnPlayerHitBot() {
  GameEvents::PlayerHitAnotherCharacter += Kestrin::Bind<&OnPlayerHitAnotherCharacter>();
}
// Coins have two sources, bursts in the game and passive earnings from the meta SDK, and both add
// their full amount to the same quest type.
void QuestsSubscribtions::SubscribeOnCoinsCollect() {
  Zarvik::Global::GlobalEvents::RequestCoinsPickUpAnimationFrom += Kestrin::Bind<&OnCoinsBurst>();
  Orlesk::Meta::OrleskSDK::Api.AddOnPassiveEarningsReceived([](int amount) { Progress(QuestType::CollectCoins, amount); });
}
void QuestsSubscribtions::SubscribeOnBuildConsttruct() {
  // The lambda captures nothing, so it does not depend on this object's lifetime. Each unlocked
  // item counts one, whichever item it is.
  Orlesk::Meta::OrleskSDK::Api.AddOnItemUnlockedListener(
      [](const std::string&, int) { Progress(QuestType::BuildConstructions, 1); });
}
void QuestsSubscribtions::SubscribeOnFinishACCity() {
  Orlesk::Meta::OrleskSDK::Api.AddOnRoomCompletedListener([](const std::string&) { Progress(QuestType::FinishACity, 1); });
}
