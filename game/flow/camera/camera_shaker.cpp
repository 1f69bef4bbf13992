/*
 * Turns race events into position tweens on this object's local transform. Creation fetches the
 * settings asset and subscribes; each hit handler picks a shake from the game settings and hands
 * it to Shake, which replaces whatever is running. The hit point that comes with an event is not
 * used, so the place of contact does not change the shake.
 */
#include "game/flow/camera/camera_shaker.h"

#include "engine/core/transform.h"
#include "game/flow/game_events.h"

namespace Zarvik::Global {

void CameraShaker::OnCreated() {
  settings = &Kestrin::ScriptableManager::GetSettingsAsset<MainCameraSettings>();
  using S = CameraShaker;
  listening.Add(Game::GameEvents::AfterGenerationReset, Kestrin::Bind<&S::OnAfterGenerationReset>(this))
      .Add(Game::GameEvents::PlayerHitAnotherCharacter, Kestrin::Bind<&S::OnCharactersHitAnotherCharacter>(this))
      .Add(Game::GameEvents::PlayerHitByObstacle, Kestrin::Bind<&S::OnPlayerHitByObstacle>(this))
      .Add(Game::GameEvents::PlayerHitByCharacter, Kestrin::Bind<&S::OnPlayerHitByCharacter>(this));
}

void CameraShaker::OnDestroyed() { listening.Clear(); }

void CameraShaker::OnAfterGenerationReset() {
  // The kill comes before the move: a shake still running would write its own position over the
  // zero.
  KillSequences(false);
  GetTransform()->SetLocalPosition(eng::Vector3{});
}

void CameraShaker::Shake(const MainCameraSettings::ShakeSettings& shake) {
  // The shake moves about its start, so it starts from the centre, not from where the last one left it.
  KillSequences(false);
  GetTransform()->SetLocalPosition(eng::Vector3{});
  Sequence({ShakePosition(shake.duration, shake.strength, shake.vibrato, 0, false, shake.fadeOut)});
}

void CameraShaker::OnCharactersHitAnotherCharacter(eng::Vector3) { Shake(settings->gameSettings.hitAnotherCharacterShake); }
void CameraShaker::OnPlayerHitByObstacle(eng::Vector3) { Shake(settings->gameSettings.hitByObstacleShake); }
void CameraShaker::OnPlayerHitByCharacter(eng::Vector3) { Shake(settings->gameSettings.hitByObstacleShake); }

}  // namespace Zarvik::Global
