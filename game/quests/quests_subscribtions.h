#pragma once
// Turns game, skin, power-up and meta-room news into quest progress: each source raises
// GameEvents::OnQuestProgression with a quest type and an amount. The handlers keep no state and are never
// removed; the quest manager makes exactly one of these. Coins, room items and rooms count only in the meta
// branch, read once here.
class QuestsSubscribtions {
 public:
  QuestsSubscribtions();

 private:
  static void SubscribeOnGemsCollect();
  static void SubscribeOnPowerUpsCollect();
  static void SubscribeOnSkinUnlock();
  static void SubscribeOnLevelComplete();
  static void SubscribeOnLevelCompleteWithoutFalling();
  static void SubscribeOnPlayerCompleteFirst();
  static void SubscribeOnPlayerJump();
  static void SubscribeOnPlayerFall();
  static void SubscribeOnPlayerHitObstacle();
  static void SubscribeOnPlayerHitBot();
  static void SubscribeOnCoinsCollect();
  static void SubscribeOnBuildConsttruct();
  static void SubscribeOnFinishACCity();
};
