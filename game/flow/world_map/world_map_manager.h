#pragma once
// The world map's core in the lobby: the pivot the view scrolls, the far end of scrolling and the refresh of
// the tiles and the character's walk on every lobby entry after the first.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/core/singleton.h"
#include "framework/events/subscriptions.h"

namespace eng {
class Transform;
}

namespace Zarvik::Lobby {

class WorldMapGenerator;
class WorldMapSettings;
class WorldMapTile;

class WorldMapManager : public Kestrin::BaseSingleton<WorldMapManager> {
 public:
  ENG_COMPONENT(WorldMapManager)

  /// The point the view is centred on while scrolling.
  eng::Ref<eng::Transform> worldSpacePivot;
  const WorldMapSettings* settings = nullptr;
  eng::Ref<WorldMapGenerator> mapGenerator;
  /// The far end of scrolling; only z is used.
  eng::Vector3 cameraLimit{};

  /// Sets the limit from the character's location: its end, plus the offset except in the last location.
  void TryToUpdateLimit();
  WorldMapTile* GetActiveLevelTile() const;
  eng::Vector3 GetPivotPosition() const;
  WorldMapTile* GetTileByLevelHash(int index) const;

  void OnEnterLobby();
  void OnWatchAdsToPlayLevelSkipped();
  /// Moves the pivot between the first tile (0) and the limit (1).
  void OnScroll(float value);

  static void DescribeFields(eng::Fields<WorldMapManager>& f);

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  Kestrin::SubscriptionSet listening;
};

/// Whether the camera follower at distance `d` from the character counts as far (the view follows the pivot):
/// d at or beyond the trigger, and on the first tile only once the pivot has left it upwards.
bool IsCameraFar(const WorldMapManager& manager, double d);

}  // namespace Zarvik::Lobby
