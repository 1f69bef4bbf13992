/*
 * Keeps pick-ups lying in the zones of a fuel race by two paths: a count of the shortfall, made at
 * creation and on progress events, and a per-frame routine that ticks the zones' timers. Both end
 * in Zone::TryAddFuel, which takes a point off the free list for a pick-up; Zone::RemoveFuel gives
 * the point back once the pick-up is taken. The racer list, the sort buffer and the looked-up
 * components are members reused between calls, so references to them are short-lived.
 */
#include "game/levels/trellon/jetpack_fuel_spawn_controller.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/assets/content_validation.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "framework/core/scriptable_manager.h"
#include "framework/events/callback.h"
#include "framework/utils/extensions.h"
#include "game/flow/game_events.h"
#include "game/flow/game_settings.h"
#include "game/levels/jetpack_fuel_pool_manager.h"
#include "game/racers/bots_managers.h"
#include "game/racers/character.h"
#include "game/racers/character/character_respawn.h"
#include "game/racers/character_jetpack_fuel.h"
#include "game/racers/jetpack/character_jetpack.h"
#include "game/racers/player_manager.h"
#include "game/skins/power_up_skin_events.h"

namespace Zarvik::Game {

JetpackFuelSpawnController* JetpackFuelSpawnController::s_instance = nullptr;

namespace {
const bool kInstanceResets = eng::StaticResets::Add([] { JetpackFuelSpawnController::ResetInstanceForRun(); });

std::string Shortest(float v) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}
}  // namespace

// ---- Zone ----------------------------------------------------------------------------------------------

void JetpackFuelSpawnController::Zone::DescribeFields(eng::Fields<Zone>& f) {
  f("name", &Zone::name)("fuelRespawnTime", &Zone::fuelRespawnTime)("spawnPoints", &Zone::spawnPoints);
}

void JetpackFuelSpawnController::Zone::OnReset(JetpackFuelSpawnController* owner, int index) {
  controller = owner;
  zoneIndex = index;
  spawnedFuels.clear();
  // A copy: draws thin this list out, while spawnPoints stays whole for the balance count and for
  // OnDisabled.
  availableSpawnPoints = spawnPoints;
}

bool JetpackFuelSpawnController::Zone::TryAddFuel() {
  if (availableSpawnPoints.empty()) return false;
  const int drawn = Extensions::GetRandomIndex(availableSpawnPoints);
  eng::Transform* point = availableSpawnPoints[static_cast<std::size_t>(drawn)].Get();
  if (!point) {
    // The point's object is gone (a broken level); it can never hold fuel again.
    availableSpawnPoints.erase(availableSpawnPoints.begin() + drawn);
    return false;
  }
  // A near racer costs the whole attempt: no second point is drawn, and the point and the timer
  // stay as they were.
  if (controller && controller->IsStandingNear(point->GetPosition())) return false;
  auto* manager = JetpackFuelPoolManager::GetInstance();
  auto* pool = manager ? manager->GetPool() : nullptr;
  if (!pool) {
    if (controller && !controller->poolErrorLogged) {
      controller->poolErrorLogged = true;
      eng::Log::Error("The fuel race has no fuel pool (a JetpackFuelPoolManager with a jetpackFuelTemplate): no fuel is laid.",
                      controller);
    }
    return false;
  }
  // Pick-ups laid by the balance restart the timer too, so a zone the balance keeps feeding has
  // its timed respawn put off.
  leftTimeForRespawn = fuelRespawnTime;
  CharacterJetpackFuel* fuel = pool->RetrieveElement();
  // `point` was read out of the list earlier, so erasing its entry does not affect the calls
  // below.
  availableSpawnPoints.erase(availableSpawnPoints.begin() + drawn);
  fuel->Initialize(zoneIndex, point);
  spawnedFuels.emplace_back(fuel);
  GameEvents::JetpackFuelSpawnedInController.Call(fuel);
  return true;
}

void JetpackFuelSpawnController::Zone::RemoveFuel(CharacterJetpackFuel* fuel) {
  auto it = std::find_if(spawnedFuels.begin(), spawnedFuels.end(),
                         [fuel](const eng::Ref<CharacterJetpackFuel>& f) { return f.Get() == fuel; });
  // The null test is needed even after the search: a reference whose object is gone reads as null
  // and would match a null `fuel`.
  if (!fuel || it == spawnedFuels.end()) return;
  spawnedFuels.erase(it);
  // The point comes from the pick-up itself, so SpawnPoint must still be set when the pick-up is
  // removed. Its place in the list does not matter, as draws are random.
  availableSpawnPoints.push_back(fuel->SpawnPoint);
  // Called after both lists are updated, so listeners find the point already free.
  GameEvents::JetpackFuelRemovedInController.Call(fuel);
}

void JetpackFuelSpawnController::Zone::RespawnFuelTik() {
  // Laying the pick-up that fills a zone sets a full period, and the timer stands there until a
  // point is freed: with 100 seconds, the timed respawn comes about 100 seconds after that, unless
  // the balance lays one sooner.
  if (!HasAvailableSpawnPoints()) return;
  leftTimeForRespawn -= eng::Time::deltaTime();
  if (leftTimeForRespawn < 0) {
    // The overshoot below 0 is dropped, so even a very long frame gives one try, not several.
    leftTimeForRespawn = fuelRespawnTime;
    TryAddFuel();
  }
}

// ---- Controller ----------------------------------------------------------------------------------------

void JetpackFuelSpawnController::DescribeFields(eng::Fields<JetpackFuelSpawnController>& f) {
  f("zones", &JetpackFuelSpawnController::zones);
}

void JetpackFuelSpawnController::OnCreated() {
  Base::OnCreated();
  // Takes the place even while the previous level's spawner still awaits destruction.
  s_instance = this;
  FindBotManagers();
  // Must come before the count: the free lists are filled here, and with them empty a count above
  // 0 would make GetZoneIndexWithAvailableSpawnPoint throw.
  for (std::size_t i = 0; i < zones.size(); ++i) zones[i].OnReset(this, static_cast<int>(i));
  SpawnNeededFuelsForPerfectBalance();
  StartRoutine(RespawnFuelRoutine());
  listening.Add(GameEvents::CharacterPickUpJetpackFuel, Kestrin::Bind<&JetpackFuelSpawnController::OnJetpackFuelPickUp>(this))
      .Add(PowerUpSkin::PowerUpSkinEvents::PowerUpProgressChanged,
           Kestrin::Bind<&JetpackFuelSpawnController::OnPowerUpProgressChanged>(this));
}

void JetpackFuelSpawnController::OnDisabled() {
  // The level is put away before it is destroyed at the end of the frame, after the next level is built:
  // its lying pick-ups go back to the pool now, or they would lie in the next level. A pick-up taken back
  // already (leaving the game state) or laid again by another spawner since is not this spawner's.
  auto* manager = JetpackFuelPoolManager::GetInstance();
  auto* pool = manager ? manager->GetPool() : nullptr;
  for (Zone& zone : zones) {
    for (const eng::Ref<CharacterJetpackFuel>& ref : zone.spawnedFuels) {
      CharacterJetpackFuel* fuel = ref.Get();
      if (!fuel || !fuel->GetGameObject()->IsActiveSelf() || fuel->GetCharacter()) continue;
      const eng::Transform* at = fuel->SpawnPoint.Get();
      // The spawn point tells whose pick-up it is: one laid again by another spawner carries a
      // point that is not in this zone's list.
      if (!at || std::none_of(zone.spawnPoints.begin(), zone.spawnPoints.end(),
                              [at](const eng::Ref<eng::Transform>& p) { return p.Get() == at; }))
        continue;
      // Goes straight to the pool, not through RemoveFuel, which would erase from spawnedFuels
      // during this loop and raise the removal event.
      if (pool) pool->ReturnElement(fuel);
    }
    zone.spawnedFuels.clear();
    zone.availableSpawnPoints = zone.spawnPoints;
  }
  Base::OnDisabled();
}

void JetpackFuelSpawnController::OnDestroyed() {
  // The subscriptions last until here, not just until OnDisabled, which is why both handlers first
  // test that the level is active.
  listening.Clear();
  // The next level's spawner may already have taken the place.
  if (s_instance == this) s_instance = nullptr;
  Base::OnDestroyed();
}

eng::Routine JetpackFuelSpawnController::RespawnFuelRoutine() {
  while (true) {
    for (Zone& zone : zones) zone.RespawnFuelTik();
    // One step a frame, to match the deltaTime that RespawnFuelTik subtracts; without the wait the
    // loop would never give control back.
    co_await eng::NextFrame{};
  }
}

void JetpackFuelSpawnController::OnJetpackFuelPickUp(Character* /*character*/, CharacterJetpackFuel* fuel) {
  if (!fuel || !GetGameObject()->IsActiveInHierarchy()) return;
  // RemoveFuel searches the zone's own list, so a pick-up of another spawner with the same zone
  // index changes nothing.
  if (Zone* zone = TryGetZone(fuel->ZoneIndex)) zone->RemoveFuel(fuel);
}

void JetpackFuelSpawnController::OnPowerUpProgressChanged(Character* /*character*/, PowerUpType /*type*/, float /*progress*/) {
  // A level put away but not yet destroyed must not lay fuel into the next one.
  if (!GetGameObject()->IsActiveInHierarchy()) return;
  SpawnNeededFuelsForPerfectBalance();
}

// With 4 zones, index 6 becomes 3 and index -2 becomes 0. Without zones the result is -1, which a
// caller must rule out before indexing.
int JetpackFuelSpawnController::ClampZoneIndex(int zoneIndex) {
  const int count = static_cast<int>(zones.size());
  if (zoneIndex >= 0 && zoneIndex < count) return zoneIndex;
  if (!zoneIndexErrorLogged) {
    zoneIndexErrorLogged = true;
    eng::Log::Error("The fuel-race level " + GetGameObject()->GetName() + " has " + std::to_string(count) +
                        " fuel zones but a racer or a pick-up is in zone " + std::to_string(zoneIndex) +
                        ": it needs one zone more than it has checkpoints. Read as its last zone.",
                    this);
  }
  return count == 0 ? -1 : (zoneIndex < 0 ? 0 : count - 1);
}

JetpackFuelSpawnController::Zone* JetpackFuelSpawnController::TryGetZone(int zoneIndex) {
  const int index = ClampZoneIndex(zoneIndex);
  return index < 0 ? nullptr : &zones[static_cast<std::size_t>(index)];
}

CharacterJetpackFuel* JetpackFuelSpawnController::TryGetClosestFuelAtIndexInZone(int zoneIndex, eng::Vector3 position,
                                                                                int fuelIndex) {
  Zone* zone = TryGetZone(zoneIndex);
  if (!zone) return nullptr;
  // The buffer keeps its memory between calls, but its bare pointers are meant for this call only.
  byDistance.clear();
  for (const eng::Ref<CharacterJetpackFuel>& ref : zone->spawnedFuels)
    if (CharacterJetpackFuel* fuel = ref.Get())
      byDistance.emplace_back(eng::Vector3::Distance(fuel->GetTransform()->GetPosition(), position), fuel);
  if (byDistance.empty()) return nullptr;
  // Compares distances alone: the default order of pairs would settle ties by pointer value and
  // lose the order of laying.
  std::stable_sort(byDistance.begin(), byDistance.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // With pick-ups at distances 5, 2 and 9, index 0 gives the one at 2, and index 7 is clamped to 2
  // and gives the one at 9.
  const int last = static_cast<int>(byDistance.size()) - 1;
  return byDistance[static_cast<std::size_t>(std::clamp(fuelIndex, 0, last))].second;
}

bool JetpackFuelSpawnController::IsAnyZonesWithAvailableSpawnPoints() const {
  return std::any_of(zones.begin(), zones.end(), [](const Zone& z) { return z.HasAvailableSpawnPoints(); });
}

void JetpackFuelSpawnController::SpawnNeededFuelsForPerfectBalance() {
  const int needed = GetNeededFuelsSpawnCountForPerfectBalance();
  // The zone is chosen anew for each attempt, since the one before may have taken a zone's last
  // free point. A count of 0 or less makes no attempt.
  for (int i = 0; i < needed; ++i) TryAddFuelToZoneWithAvailableSpawnPoint();
}

// Only the pointer is kept, so the duration is read from the asset on each call. When the asset is
// not found, the result is 0, which the balance refuses, and the next call looks again.
float JetpackFuelSpawnController::FuelPerPickUp() {
  if (!settings) {
    try {
      settings = &Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>();
    } catch (const std::out_of_range&) {
      return 0;
    }
  }
  return settings->gameTrellonSettings.jetpackDurationPerFuel;
}

int JetpackFuelSpawnController::GetNeededFuelsSpawnCountForPerfectBalance() {
  const float d = FuelPerPickUp();
  // The negated test catches NaN as well as 0 and negatives; d is the divisor below.
  if (!(d > 0) || !std::isfinite(d)) {
    if (!fuelPerPickUpErrorLogged) {
      fuelPerPickUpErrorLogged = true;
      eng::Log::Error("The game settings' jetpackDurationPerFuel is " + Shortest(d) +
                          ": the fuel of a pick-up must be a positive number of seconds, so no fuel is laid to balance the tanks.",
                      this);
    }
    return 0;
  }
  const int last = GetLastZoneIndexWithCharacter();
  const std::vector<Character*>& characters = _characters;  // as the line above gathered them
  int points = 0;
  int spawned = 0;
  // `last` is never negative, so the cast keeps its value; with no zones the loop does not run and
  // both sums stay 0.
  for (std::size_t i = static_cast<std::size_t>(last); i < zones.size(); ++i) {
    points += static_cast<int>(zones[i].spawnPoints.size());
    spawned += static_cast<int>(zones[i].spawnedFuels.size());
  }
  float held = 0;
  // A racer without a jetpack adds nothing to the held fuel.
  for (Character* c : characters)
    if (const CharacterJetpack* jetpack = PartsOf(c).jetpack.Get()) held += jetpack->GetAvailableFuelDuration();
  // Single precision, in this order, and floor: a shortfall of half a pick-up is -1, not 0.
  const float P = static_cast<float>(points);
  const float S = static_cast<float>(spawned);
  // With d = 10, P = 6, S = 2 and 25 held, (60 - 20 - 25) / 10 = 1.5 gives 1: one more pick-up
  // brings the total to 55 of 60, and a second would pass it. With 45 held, -0.5 gives -1 and
  // nothing is laid.
  const float n = std::floor((d * P - d * S - held) / d);
  // Only far-fetched settings (a pick-up worth a millionth of a second) get near the ends of int.
  return static_cast<int>(std::clamp(n, -1.0e9f, 1.0e9f));
}

int JetpackFuelSpawnController::GetLastZoneIndexWithCharacter() {
  const std::vector<Character*>& characters = GetCharacters();
  if (characters.empty()) return 0;
  int last = 0;
  bool first = true;
  for (Character* c : characters) {
    const CharacterRespawn* respawn = PartsOf(c).respawn.Get();
    // A racer without a respawn component counts as being in zone 0, which makes the balance cover
    // the whole course.
    const int zone = respawn ? respawn->GetRespawnZoneIndex() : 0;
    if (first || zone < last) last = zone;
    first = false;
  }
  // The -1 of a spawner without zones becomes 0, so the result can always serve as the start of a
  // loop.
  return std::max(0, ClampZoneIndex(last));
}

// `character` must not be null. The reference holds only until the next call, whose push_back may
// move the entries, so callers read one component and let it go. A component that was null at the
// first lookup stays null for that racer.
const JetpackFuelSpawnController::RacerParts& JetpackFuelSpawnController::PartsOf(Character* character) {
  for (const RacerParts& parts : racerParts)
    if (parts.character.Get() == character) return parts;
  racerParts.push_back({character, character->GetCharacterRespawn(), character->GetJetpack()});
  return racerParts.back();
}

void JetpackFuelSpawnController::FindBotManagers() {
  botManagers.clear();
  if (auto* engine = eng::Engine::Current())
    for (BotManager* bot : engine->FindObjectsOfType<BotManager>(true)) botManagers.emplace_back(bot);
  // Set even when no bot was found, or each GetCharacters call would search the scene again.
  botManagersFound = true;
}

// A caller looping over the result must not reach this method again inside the loop, directly or
// through IsStandingNear or the balance count: the same list is cleared and refilled.
const std::vector<Character*>& JetpackFuelSpawnController::GetCharacters() {
  if (!botManagersFound) FindBotManagers();
  _characters.clear();
  // The player's racer is taken without a test for being active; bots must be active, and so must
  // their racers. That is tested on each call, so a bot switched on or off needs no new search.
  if (auto* player = PlayerManager::GetInstance())
    if (Character* c = player->GetCharacter()) _characters.push_back(c);
  for (const eng::Ref<BotManager>& ref : botManagers) {
    const BotManager* bot = ref.Get();
    if (!bot || !bot->GetGameObject()->IsActiveInHierarchy()) continue;
    if (Character* c = bot->character.Get(); c && c->GetGameObject()->IsActiveInHierarchy()) _characters.push_back(c);
  }
  return _characters;
}

// A full 3D distance with a strict test: a racer exactly MinDistanceToCharacter away does not
// block the point.
bool JetpackFuelSpawnController::IsStandingNear(eng::Vector3 point) {
  for (const Character* c : GetCharacters())
    if (eng::Vector3::Distance(c->GetTransform()->GetPosition(), point) < MinDistanceToCharacter) return true;
  return false;
}

int JetpackFuelSpawnController::GetZoneIndexWithAvailableSpawnPoint() {
  const auto* player = PlayerManager::GetInstance();
  const Character* c = player ? player->GetCharacter() : nullptr;
  const CharacterRespawn* respawn = c ? c->GetCharacterRespawn() : nullptr;
  if (respawn) {
    const int zone = ClampZoneIndex(respawn->GetRespawnZoneIndex());
    // The clamped index may be -1 for a spawner without zones, so the sign is tested before the
    // zone is read.
    if (zone >= 0 && zones[static_cast<std::size_t>(zone)].HasAvailableSpawnPoints()) return zone;
  }
  for (int i = static_cast<int>(zones.size()) - 1; i >= 0; --i)
    if (zones[static_cast<std::size_t>(i)].HasAvailableSpawnPoints()) return i;
  throw std::logic_error(kNoZonesWithAvailableSpawnPoints);
}

void JetpackFuelSpawnController::TryAddFuelToZoneWithAvailableSpawnPoint() {
  // The getter returns only indices it has checked, so no range test is needed here; its exception
  // passes on to the caller.
  zones[static_cast<std::size_t>(GetZoneIndexWithAvailableSpawnPoint())].TryAddFuel();
}

// A first zone with a respawn time of 100 is named "zone_1, respawn time = 100".
void JetpackFuelSpawnController::OnEditorValidate() {
  for (std::size_t i = 0; i < zones.size(); ++i)
    zones[i].name = "zone_" + std::to_string(i + 1) + ", respawn time = " + Shortest(zones[i].fuelRespawnTime);
}

void JetpackFuelSpawnController::CheckContent(const JetpackFuelSpawnController& spawner, eng::ContentCheck& check) {
  if (spawner.zones.empty()) check.Refuse("zones", "a fuel spawner lists at least one zone");
  for (std::size_t i = 0; i < spawner.zones.size(); ++i) {
    const Zone& zone = spawner.zones[i];
    const std::string at = "zones[" + std::to_string(i) + "]";
    if (zone.spawnPoints.empty()) check.Refuse(at + ".spawnPoints", "a fuel zone lists at least one spawn point");
    for (std::size_t k = 0; k < zone.spawnPoints.size(); ++k)
      if (!zone.spawnPoints[k].Get())
        check.Refuse(at + ".spawnPoints[" + std::to_string(k) + "]", "names no object of the level");
    // A time of 0 would let the timer fall below 0 on every step and try a pick-up each frame; an
    // infinite one would never run out. The negated test refuses NaN too.
    if (!(zone.fuelRespawnTime > 0) || !std::isfinite(zone.fuelRespawnTime))
      check.Refuse(at + ".fuelRespawnTime", "the respawn time of a fuel zone is a positive number of seconds");
  }
}

}  // namespace Zarvik::Game
