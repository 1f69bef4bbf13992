#pragma once
// The character on the world map: placed on the current level's tile at start, it walks to the next tile
// after a passed or skipped level, and dances while the skin store is open.
#include <functional>

#include "engine/animation/animator_hash.h"
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/core/singleton.h"
#include "framework/events/subscriptions.h"

namespace eng {
class Animator;
}

namespace Zarvik::Lobby {

class WorldMapTile;

class WorldMapCharacter : public Kestrin::BaseSingleton<WorldMapCharacter> {
 public:
  ENG_COMPONENT(WorldMapCharacter)

  static const eng::AnimatorHash WalkHash;
  static const eng::AnimatorHash IsDanceHash;
  static const eng::AnimatorHash DanceNumberHash;

  eng::Ref<eng::Animator> animator;
  int danceAnimationsCount = 1;
  /// The tile it stands on or walks to.
  eng::Ref<WorldMapTile> currentTile;

  void OnFirstEnter();
  void PlaceCharacterOnHisTile();
  /// Walks to the active tile unless it stands there already or on the map's end.
  void TryMoveToActualTile();
  void LookAtTile(std::function<void()> onComplete);
  void LookAtCamera(std::function<void()> onComplete);
  void MoveToTile(std::function<void()> onComplete);
  void StartDance();
  void TryChangeDanceAnimation();
  void StopDance();

  /// The walk's length in seconds for `distance` metres at `speed`, at most `limit`.
  static float MoveDuration(float distance, float speed, float limit);

  static void DescribeFields(eng::Fields<WorldMapCharacter>& f);

 protected:
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Lobby
