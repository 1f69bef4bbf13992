#pragma once
// Re-themes the scene's fog when the world map's view enters another location.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/tween/tween_handle.h"
#include "framework/events/subscriptions.h"

namespace Zarvik::Game {
class WorldFogSettings;
}

namespace Zarvik::Lobby {

/// The world-map fog of location `index` of the first location settings, looked up afresh; none (logged) when
/// there is no such location.
const Game::WorldFogSettings* FindWorldFogSettings(int index);

class WorldMapFogHandler : public eng::Component {
 public:
  ENG_COMPONENT(WorldMapFogHandler)

  float changeDuration = 1;
  eng::Tween colorTween;
  eng::Tween densityTween;
  eng::Tween startTween;
  eng::Tween endTween;

  void ChangeFogSettings(int locationIndex);

  static void DescribeFields(eng::Fields<WorldMapFogHandler>& f);

 protected:
  void OnCreated() override;

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Lobby
