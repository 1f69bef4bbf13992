/*
 * Polls a set of named keys each frame and turns each press into a request to the player's
 * character, or to the freeze manager on its behalf. The handlers report whether the request was
 * taken, but the frame loop ignores the answer, so a refused press simply does nothing.
 */
#include "game/racers/player/player_dev_keys.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "game/racers/character.h"
#include "game/racers/character/character_tuning.h"
#include "game/racers/freeze/freeze_bots_manager.h"
#include "game/racers/player_manager.h"

namespace Zarvik::Game {

namespace {
// Looked up afresh on each use rather than kept, so a replaced character is picked up; null
// without a manager or a character.
Character* Player() {
  auto* players = PlayerManager::GetInstance();
  return players ? players->GetCharacter() : nullptr;
}
}  // namespace

void PlayerDevKeys::DescribeFields(eng::Fields<PlayerDevKeys>& f) {
  f("knockOverKey", &PlayerDevKeys::knockOverKey)("jetpackKey", &PlayerDevKeys::jetpackKey)(
      "jetpackDuration", &PlayerDevKeys::jetpackDuration)("batKey", &PlayerDevKeys::batKey)("batPushes",
                                                                                             &PlayerDevKeys::batPushes)(
      "giantKey", &PlayerDevKeys::giantKey)("runBallKey", &PlayerDevKeys::runBallKey)("pogoKey", &PlayerDevKeys::pogoKey)(
      "freezeKey", &PlayerDevKeys::freezeKey)("powerUpDuration", &PlayerDevKeys::powerUpDuration);
}

bool PlayerDevKeys::KnockOver() {
  Character* c = Player();
  if (!c) return false;
  // For a level racer the sum has length of about 1.02, so normalising leaves about 0.98 backwards
  // and 0.2 upwards.
  const eng::Vector3 back = c->GetTransform()->Forward() * -1.0f + eng::Vector3{0, 0.2f, 0};
  return c->TryPushRagdoll(back.Normalized(), CharacterTuning().pushForceByCharacter);
}

bool PlayerDevKeys::GiveJetpack() {
  Character* c = Player();
  // The jetpack, the giant and the run ball ask for IsMove first; the bat and the pogo stick leave
  // the decision to the character's own Try call.
  if (!c || !c->IsMove()) return false;
  return c->TryPickUpJetpack(true, jetpackDuration, jetpackDuration);
}

bool PlayerDevKeys::GiveBaseballBat() {
  Character* c = Player();
  return c && c->TryPickUpBaseballBat(batPushes);
}

bool PlayerDevKeys::GiveGiant() {
  Character* c = Player();
  return c && c->IsMove() && c->TryMakeGiant(powerUpDuration);
}

bool PlayerDevKeys::GiveRunBall() {
  Character* c = Player();
  return c && c->IsMove() && c->TryPickUpRunball(powerUpDuration);
}

bool PlayerDevKeys::GivePogo() {
  Character* c = Player();
  return c && c->TryPickUpPogoJump(powerUpDuration);
}

bool PlayerDevKeys::ToggleFreeze() {
  Character* c = Player();
  auto* freeze = FreezeBotsManager::GetInstance();
  if (!c || !freeze) return false;
  if (freeze->IsFreezeRunning()) {
    // The result of the stop is not looked at: a press while a freeze runs reports true.
    freeze->TryStopFreeze();
    return true;
  }
  return freeze->TryRunFreeze(c, powerUpDuration);
}

void PlayerDevKeys::OnFrame() {
  // The tests are independent, so several keys pressed in one frame act in this order. Names are
  // turned into keys each frame, so a changed field takes effect at the next one.
  if (eng::Input::GetKeyDown(eng::KeyFromName(knockOverKey))) KnockOver();
  if (eng::Input::GetKeyDown(eng::KeyFromName(jetpackKey))) GiveJetpack();
  if (eng::Input::GetKeyDown(eng::KeyFromName(batKey))) GiveBaseballBat();
  if (eng::Input::GetKeyDown(eng::KeyFromName(giantKey))) GiveGiant();
  if (eng::Input::GetKeyDown(eng::KeyFromName(runBallKey))) GiveRunBall();
  if (eng::Input::GetKeyDown(eng::KeyFromName(pogoKey))) GivePogo();
  if (eng::Input::GetKeyDown(eng::KeyFromName(freezeKey))) ToggleFreeze();
}

}  // namespace Zarvik::Game
