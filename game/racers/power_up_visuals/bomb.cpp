/*
 * Moves a pooled bomb from throw to explosion, and plays particles for explosions and for hits on
 * or by the player. Throw places the bomb and starts a coroutine that steps it along its path each
 * frame. Arrival and contact with a rival both end in TryExplode, where the isExploded flag lets
 * only the first one through. The push and the particle use the bomb's position, so they come
 * before its return to the pool, and the next retrieval clears the flag again.
 */
#include "game/racers/power_up_visuals/bomb.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "framework/core/scriptable_manager.h"
#include "framework/events/callback.h"
#include "framework/pools/pools_manager.h"
#include "game/flow/game_events.h"
#include "game/racers/character.h"
#include "game/racers/obstacles/course_objects.h"
#include "game/racers/player_manager.h"

namespace Zarvik::Game {

namespace {
// Null when there is no manager or it has no racer. Callers compare racers against the result, so
// with null every racer found counts as a rival.
Character* PlayerCharacter() {
  const PlayerManager* player = PlayerManager::GetInstance();
  return player ? player->GetCharacter() : nullptr;
}
}  // namespace

void Bomb::DescribeFields(eng::Fields<Bomb>& f) { f("trail", &Bomb::trail); }

// The fallback is a function-local static, built once and shared by all bombs, so the returned
// reference stays valid after the call.
const GameSettings::BombSettings& Bomb::BombTuning() const {
  static const GameSettings::BombSettings defaults;
  return settings ? *settings : defaults;
}

void Bomb::OnCreated() {
  try {
    // This points into the settings asset instead of copying it, so the asset has to outlive the
    // bomb.
    settings = &Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>().bombSettings;
  } catch (const std::exception&) {
    settings = nullptr;  // outside a game the built-in tuning serves
  }
}

void Bomb::SetTrail(bool on) {
  eng::ParticleSystem* t = trail.Get();
  if (!t) return;
  // Clearing comes first in both cases, because stopping the emitter alone would leave the
  // particles already drawn.
  t->Clear();
  if (on) {
    t->Play();
  } else {
    t->Stop();
  }
}

void Bomb::OnRetrieved() {
  // The same object is thrown many times; with the flag left set from the last flight, TryExplode
  // would return at once.
  isExploded = false;
  // Off until the bomb has been placed, so no streak is drawn from where it was last.
  SetTrail(false);
  DelayAction(kTrailDelay, [this] { SetTrail(true); }, false);
}

void Bomb::OnReturned() {
  if (eng::ParticleSystem* t = trail.Get()) t->Clear();
}

void Bomb::Throw(eng::Vector3 start, eng::Vector3 end) {
  // The position is set before the flight starts because the coroutine first checks the distance
  // to the end. A reused bomb still lying near its new target would otherwise explode without
  // flying.
  GetTransform()->SetPosition(start);
  StartFlight(start, end);
}

void Bomb::StartFlight(eng::Vector3 start, eng::Vector3 end) { StartRoutine(ThrowCoroutine(start, end)); }

float Bomb::CalculateMovementTime(eng::Vector3 start, eng::Vector3 end) const {
  const float dx = end.x - start.x, dz = end.z - start.z;
  const float speed = Settings().speed;
  if (speed <= 0) return 0;
  return std::sqrt(dx * dx + dz * dz) / speed;
}

float Bomb::FlightShare(float elapsed, float total) {
  // A flight of no time (no distance, or no speed) lands at once instead of dividing by zero.
  if (total <= 0) return 1;
  // Time past the end is held at 1, so a long frame cannot carry the bomb beyond its target: 0.7
  // of 0.5 seconds still gives 1.
  return std::clamp(elapsed / total, 0.0f, 1.0f);
}

eng::Vector3 Bomb::CalculateNextPoint(eng::Vector3 start, eng::Vector3 end, float time) const {
  const float t = FlightShare(time, CalculateMovementTime(start, end));
  // Tuning without a curve descends in a straight line rather than never coming down.
  const eng::AnimationCurve& curve = Settings().ballisticCurve;
  // The curve gives the share of the height change already made, 0 at the start height and 1 at
  // the end height. From y 4 to y 0, a value of 0.2 gives 4 - 4 * 0.2 = 3.2. It should reach 1 at
  // the end of the flight, since arrival is judged by distance and not by time.
  const float h = curve.Length() == 0 ? t : std::clamp(curve.Evaluate(t), 0.0f, 1.0f);
  return {start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * h, start.z + (end.z - start.z) * t};
}

// Both points are taken by value, because the coroutine goes on running after the caller's
// variables are gone.
eng::Routine Bomb::ThrowCoroutine(eng::Vector3 start, eng::Vector3 end) {
  float elapsed = 0;
  while (true) {
    if (eng::Vector3::Distance(GetTransform()->GetPosition(), end) <= kArrivedDistance) {
      TryExplode();
      // TryExplode has stopped the routines and given the bomb back to the pool, so nothing here
      // may touch it afterwards.
      co_return;
    }
    elapsed += eng::Time::deltaTime();
    GetTransform()->SetPosition(CalculateNextPoint(start, end, elapsed));
    co_await eng::NextFrame{};
  }
}

void Bomb::OnTriggerEntered(eng::Collider& other) {
  const Character* c = other.GetComponent<Character>();
  if (c && c != PlayerCharacter()) TryExplode();
}

void Bomb::TryExplode() {
  if (isExploded) return;
  // Set before anything else runs, so a second trigger raised during the push or the particle
  // finds the bomb already spent.
  isExploded = true;
  StopAllRoutines();
  PushNearCharacters();
  PlayExplosionParticle();
  Kestrin::PoolsManager::ReturnElement(this);
}

std::vector<Character*> Bomb::GetNearCharacters() {
  std::vector<Character*> result;
  const Character* player = PlayerCharacter();
  const auto hits = eng::Physics::OverlapSphere(GetTransform()->GetPosition(), Settings().explosionRadius,
                                                static_cast<std::uint32_t>(Settings().explosionLayerMask));
  for (eng::Collider* collider : hits) {
    Character* c = collider ? collider->GetComponent<Character>() : nullptr;
    if (c && c != player) result.push_back(c);
  }
  return result;
}

void Bomb::PushNearCharacters() {
  const eng::Vector3 at = GetTransform()->GetPosition();
  for (Character* c : GetNearCharacters()) {
    // The added 3 units of height tilt the push upward. A racer 4 units away along x at the same
    // height gives (4, 3, 0), length 5, and so the direction (0.8, 0.6, 0).
    eng::Vector3 d = c->GetTransform()->GetPosition() - at + eng::Vector3{0, 3, 0};
    const float length = d.Magnitude();
    // A racer exactly 3 units below the bomb leaves no direction to normalise, so the zero vector
    // is passed instead of dividing by zero.
    d = length > 0.00001f ? d / length : eng::Vector3{};
    // Only a racer in its Move state falls, so a racer reached twice falls once.
    c->TryPushRagdoll(d, Settings().characterPushSpeed);
  }
}

void Bomb::PlayExplosionParticle() {
  const eng::Vector3 at = GetTransform()->GetPosition();
  try {
    BombExplosionParticle* p =
        Kestrin::PoolsManager::RetrieveElement<BombExplosionParticle>([at](BombExplosionParticle* e) { e->SetPosition(at); });
    // A missing template is only logged, so TryExplode still goes on to return the bomb to the
    // pool.
    p->Play();
  } catch (const std::out_of_range& e) {
    eng::Log::Error(std::string("Bomb: no BombExplosionParticle template to play: ") + e.what(), GetGameObject());
  }
}

void CharactersHitParticlesManager::DescribeFields(eng::Fields<CharactersHitParticlesManager>& /*f*/) {}

void CharactersHitParticlesManager::OnCreated() {
  BaseSingleton::OnCreated();
  // Both events carry the point of contact and share one handler, so giving a hit and taking one
  // look the same.
  listening.Add(GameEvents::PlayerHitAnotherCharacter, Kestrin::Bind<&CharactersHitParticlesManager::PlayHitParticle>(this))
      .Add(GameEvents::PlayerHitByObstacle, Kestrin::Bind<&CharactersHitParticlesManager::PlayHitParticle>(this));
}

void CharactersHitParticlesManager::PlayHitParticle(eng::Vector3 point) {
  try {
    CharactersHitParticle* p =
        Kestrin::PoolsManager::RetrieveElement<CharactersHitParticle>([point](CharactersHitParticle* e) { e->SetPosition(point); });
    p->Play();
  } catch (const std::out_of_range& e) {
    eng::Log::Error(std::string("CharactersHitParticlesManager: no CharactersHitParticle template: ") + e.what(),
                    GetGameObject());
  }
}

}  // namespace Zarvik::Game
