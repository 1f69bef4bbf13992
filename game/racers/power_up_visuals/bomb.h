#pragma once
// A thrown bomb (pooled): it flies along the settings' ballistic curve, explodes once on arriving or on
// touching a rival of the player, and knocks every rival in its radius over. The hit-particle manager
// bursts a pooled particle wherever the player hits or is hit.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "framework/core/singleton.h"
#include "framework/events/subscriptions.h"
#include "framework/pools/poolable_element.h"
#include "game/flow/game_settings.h"

namespace eng {
class Collider;
class ParticleSystem;
}  // namespace eng

namespace Zarvik::Game {

class Character;

class Bomb : public Kestrin::PoolableElement {
 public:
  ENG_COMPONENT(Bomb)

  static constexpr float kArrivedDistance = 0.05f;
  static constexpr float kTrailDelay = 0.05f;

  eng::Ref<eng::ParticleSystem> trail;
  bool isExploded = false;
  const GameSettings::BombSettings* settings = nullptr;

  void OnRetrieved() override;
  void OnReturned() override;

  /// Places the bomb at `start` and sends it to `end`.
  void Throw(eng::Vector3 start, eng::Vector3 end);
  void StartFlight(eng::Vector3 start, eng::Vector3 end);
  void TryExplode();
  void PushNearCharacters();
  void PlayExplosionParticle();
  /// Rivals of the player in the radius, once per collider found.
  std::vector<Character*> GetNearCharacters();
  /// Seconds of flight over the horizontal distance; 0 when the bomb cannot fly (no distance or no speed).
  float CalculateMovementTime(eng::Vector3 start, eng::Vector3 end) const;
  /// The flight at `time` seconds: x and z linear, the height by the curve (a straight line without one).
  eng::Vector3 CalculateNextPoint(eng::Vector3 start, eng::Vector3 end, float time) const;

  /// The game's bomb tuning, or the built-in one outside a game.
  const GameSettings::BombSettings& BombTuning() const;

  static void DescribeFields(eng::Fields<Bomb>& f);

 protected:
  void OnCreated() override;
  void OnTriggerEntered(eng::Collider& other) override;

 private:
  eng::Routine ThrowCoroutine(eng::Vector3 start, eng::Vector3 end);
  /// Flight fraction after `elapsed` of `total` seconds; a flight of no time is over at once.
  static float FlightShare(float elapsed, float total);
  void SetTrail(bool on);
  const GameSettings::BombSettings& Settings() const { return BombTuning(); }
};

class CharactersHitParticlesManager : public Kestrin::BaseSingleton<CharactersHitParticlesManager> {
 public:
  ENG_COMPONENT(CharactersHitParticlesManager)

  void PlayHitParticle(eng::Vector3 point);

  static void DescribeFields(eng::Fields<CharactersHitParticlesManager>& f);

 protected:
  void OnCreated() override;

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game
