#pragma once
// Re-tints the fog plane in front of the next location when the world map's view enters another location.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween_handle.h"
#include "framework/events/subscriptions.h"

namespace eng {
class Renderer;
}

namespace Zarvik::Lobby {

class WorldMapFogPlaneHandler : public eng::Component {
 public:
  ENG_COMPONENT(WorldMapFogPlaneHandler)

  /// The fog plane material's "_Intensity".
  static const int Intensity;

  eng::Ref<eng::Renderer> rendererComponent;
  eng::Tween colorTween;
  eng::Tween intencityTween;

  void OnLocationChange(int locationIndex);

  static void DescribeFields(eng::Fields<WorldMapFogPlaneHandler>& f);

 protected:
  void OnCreated() override;

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Lobby
