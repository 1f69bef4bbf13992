#pragma once
// Keeps fuel pick-ups lying on a fuel-race course. The rule is a balance: the fuel lying from the rearmost
// racer's zone on, plus the fuel in every racer's tank, is held at what the spawn points of those zones can
// hold, one pick-up each. On top of that each zone slowly respawns pick-ups on its own timer; the timer is
// the only way fuel comes back behind the rearmost racer.
//
// The spawner fills its zones when the level is built, before the racers are reset, so its first count
// may see the previous level's racers; the next change of any tank corrects it.
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace eng {
class ContentCheck;
class Transform;
}  // namespace eng

namespace Zarvik {
enum class PowerUpType : int;
}  // namespace Zarvik

namespace Zarvik::Game {

class BotManager;
class Character;
class CharacterJetpack;
class CharacterJetpackFuel;
class CharacterRespawn;
class GameSettings;

class JetpackFuelSpawnController : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(JetpackFuelSpawnController)

  /// A racer nearer than this to a drawn spawn point keeps a pick-up from appearing under its feet.
  static constexpr float MinDistanceToCharacter = 1.0f;
  static constexpr const char* kNoZonesWithAvailableSpawnPoints = "No zones with available spawn points.";

  /// One stretch of track: where a racer stands after reaching `zone index` checkpoints.
  class Zone {
   public:
    /// Inspector label, rewritten by OnEditorValidate.
    std::string name;
    /// Seconds between the zone's timed respawns.
    float fuelRespawnTime = 100;
    /// Where pick-ups may lie, in the template's order.
    std::vector<eng::Ref<eng::Transform>> spawnPoints;

    /// Back to an empty zone with every point free and its timer at 0, owned by `owner` at `index`.
    void OnReset(JetpackFuelSpawnController* owner, int index);
    /// Lays one pick-up on a random free point, unless a racer stands nearer than MinDistanceToCharacter
    /// to the drawn point (then nothing changes). Restarts the zone's timer on success.
    bool TryAddFuel();
    /// Frees the point of a pick-up of this zone and tells the bots; a pick-up the zone does not hold is
    /// ignored, so its point cannot be freed twice.
    void RemoveFuel(CharacterJetpackFuel* fuel);
    /// One step of the zone's timer: it runs only while the zone has a free point; when it passes 0 it
    /// starts over and one pick-up is tried (a refusal waits a whole period).
    void RespawnFuelTik();

    bool HasAvailableSpawnPoints() const { return !availableSpawnPoints.empty(); }
    bool HasSpawnedFuels() const { return !spawnedFuels.empty(); }
    const std::vector<eng::Ref<eng::Transform>>& GetAllSpawnPoints() const { return spawnPoints; }
    const std::vector<eng::Ref<eng::Transform>>& GetAvailableSpawnPoints() const { return availableSpawnPoints; }
    /// The pick-ups lying in this zone, in the order they were laid.
    const std::vector<eng::Ref<CharacterJetpackFuel>>& GetSpawnedFuels() const { return spawnedFuels; }
    int GetZoneIndex() const { return zoneIndex; }
    float GetRespawnTime() const { return fuelRespawnTime; }
    void SetRespawnTime(float seconds) { fuelRespawnTime = seconds; }
    /// Seconds until the zone's next timed respawn.
    float GetLeftTimeForRespawn() const { return leftTimeForRespawn; }
    /// Editor marks only; nothing in play.
    void DrawGizmos() const {}

    static void DescribeFields(eng::Fields<Zone>& f);

   private:
    friend class JetpackFuelSpawnController;
    int zoneIndex = 0;
    float leftTimeForRespawn = 0;
    JetpackFuelSpawnController* controller = nullptr;
    std::vector<eng::Ref<CharacterJetpackFuel>> spawnedFuels;
    std::vector<eng::Ref<eng::Transform>> availableSpawnPoints;
  };

  /// The spawner of the level being played; none between levels and in levels of other modes, which
  /// callers read as "no fuel anywhere".
  static JetpackFuelSpawnController* GetInstance() { return s_instance; }
  /// A fresh run's state (the test host's reset of statics).
  static void ResetInstanceForRun() { s_instance = nullptr; }

  std::vector<Zone>& GetZones() { return zones; }
  const std::vector<Zone>& GetZones() const { return zones; }
  /// The zone `zoneIndex` names; an index beyond the list names the last zone (logged once per level).
  /// Null only for a spawner without zones.
  Zone* TryGetZone(int zoneIndex);

  /// The `fuelIndex`-th nearest pick-up of the zone to `position` (3D distance; equal distances keep the
  /// order of laying), the index clamped to the pick-ups there; none when the zone holds none.
  CharacterJetpackFuel* TryGetClosestFuelAtIndexInZone(int zoneIndex, eng::Vector3 position, int fuelIndex);
  bool IsAnyZonesWithAvailableSpawnPoints() const;

  /// Counts the balance once and tries that many pick-ups; a refused attempt is not made again.
  void SpawnNeededFuelsForPerfectBalance();
  /// floor((d x P - d x S - J) / d) in single precision, d the fuel of one pick-up, P and S the points and
  /// the lying pick-ups from the rearmost racer's zone on, J the fuel in all tanks. May be 0 or negative.
  /// 0, with an error logged once, when d is not a positive number.
  int GetNeededFuelsSpawnCountForPerfectBalance();
  /// The zone of the rearmost racer (the fewest checkpoints reached), read as the zone list can hold it;
  /// 0 without racers.
  int GetLastZoneIndexWithCharacter();
  /// The player's racer, then every bot racing, gathered anew into one reused list.
  const std::vector<Character*>& GetCharacters();
  /// The player's zone when it has a free point, else the last zone with one. std::logic_error
  /// (kNoZonesWithAvailableSpawnPoints) when no zone has one: the balance never asks for more.
  int GetZoneIndexWithAvailableSpawnPoint();
  void TryAddFuelToZoneWithAvailableSpawnPoint();

  /// Renames every zone to "zone_{n}, respawn time = {t}", n counted from 1.
  void OnEditorValidate();

  static void DescribeFields(eng::Fields<JetpackFuelSpawnController>& f);
  /// Refuses a spawner without zones, a zone without spawn points or with a respawn time that is not a
  /// positive number, and a spawn point that is missing.
  static void CheckContent(const JetpackFuelSpawnController& spawner, eng::ContentCheck& check);

 protected:
  void OnCreated() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  eng::Routine RespawnFuelRoutine();
  void OnJetpackFuelPickUp(Character* character, CharacterJetpackFuel* fuel);
  void OnPowerUpProgressChanged(Character* character, PowerUpType type, float progress);
  int ClampZoneIndex(int zoneIndex);
  bool IsStandingNear(eng::Vector3 point);
  float FuelPerPickUp();
  void FindBotManagers();
  // A racer's zone and tank components, looked up once per racer rather than on every count.
  struct RacerParts {
    eng::Ref<Character> character;
    eng::Ref<CharacterRespawn> respawn;
    eng::Ref<CharacterJetpack> jetpack;
  };
  const RacerParts& PartsOf(Character* character);

  std::vector<Zone> zones;
  static JetpackFuelSpawnController* s_instance;
  std::vector<Character*> _characters;
  std::vector<RacerParts> racerParts;
  // The bot managers of the scene, found once per level: looking them up on every count would walk the
  // whole scene several times a frame while fuel burns.
  std::vector<eng::Ref<BotManager>> botManagers;
  bool botManagersFound = false;
  // The settings asset outlives every level.
  const GameSettings* settings = nullptr;
  std::vector<std::pair<float, CharacterJetpackFuel*>> byDistance;
  Kestrin::SubscriptionSet listening;
  bool zoneIndexErrorLogged = false;
  bool fuelPerPickUpErrorLogged = false;
  bool poolErrorLogged = false;
};

}  // namespace Zarvik::Game
