#pragma once
// The freeze power-up: the racer that runs it stops every other racer taking part (the active bots and the
// player) for a while, reporting the share left every frame, then thaws them. One freeze at a time; a won or
// lost race, a level reset and leaving the game state end a running one at once.
#include <optional>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/core/singleton.h"
#include "framework/events/subscriptions.h"

namespace Zarvik::Game {

class Character;

class FreezeBotsManager : public Kestrin::BaseSingleton<FreezeBotsManager> {
 public:
  ENG_COMPONENT(FreezeBotsManager)

  /// Seconds run since the freeze started or was last lengthened.
  float passedTime = 0;
  /// Seconds the running freeze lasts, counted from the moment passedTime was last set to 0.
  float duration = 0;
  /// The runner, kept as a stack; it never holds more than one, since a second freeze cannot start.
  std::vector<eng::Ref<Character>> charactersThatRunFreeze;
  /// Set while a freeze runs.
  std::optional<eng::RoutineHandle> freezeRoutine;

  bool IsFreezeRunning() const { return freezeRoutine.has_value(); }
  /// Freezes every racer but `character` for `seconds`; false, changing nothing, while a freeze runs.
  /// A freeze of no length (or not a number) thaws at once.
  bool TryRunFreeze(Character* character, float seconds);
  /// `seconds` more than what is left of the running freeze.
  void AddFreezeDuration(float seconds);
  /// Ends the running freeze, thawing the racers taking part now; nothing when none runs.
  void TryStopFreeze();
  /// The active bots, then the player, without the first occurrence of `characterThatRunFreeze`.
  std::vector<Character*> GetCharactersToFreeze(const Character* characterThatRunFreeze) const;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  eng::Routine FreezeRoutine();
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game
