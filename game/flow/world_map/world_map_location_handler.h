#pragma once
// Announces the location the world map's view is in, fed by the character's walk and by the scroll view.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/events/subscriptions.h"

namespace Zarvik::Lobby {

class WorldMapManager;

class WorldMapLocationHandler : public eng::Component {
 public:
  ENG_COMPONENT(WorldMapLocationHandler)

  eng::Ref<WorldMapManager> manager;
  /// -1 until a location is known.
  int CurrentLocation() const { return currentLocation; }

  void TryToUpdateLocation(float worldZ);
  void OnScroll(float value);
  /// Re-announces the current location so the scene's theme is reapplied.
  void OnEnterLobby();
  void OnLocationChange();

  static void DescribeFields(eng::Fields<WorldMapLocationHandler>& f);

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  int currentLocation = -1;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Lobby
