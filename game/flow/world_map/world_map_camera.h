#pragma once
// The lobby camera's background colour and far clip follow the location the world map's view is in.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween_handle.h"
#include "framework/events/subscriptions.h"

namespace eng {
class Camera;
class VirtualCamera;
}  // namespace eng

namespace Zarvik::Lobby {

class WorldMapCamera : public eng::Component {
 public:
  ENG_COMPONENT(WorldMapCamera)

  eng::Ref<eng::Camera> cameraComponent;
  eng::Ref<eng::VirtualCamera> virtualCamera;
  eng::Tween colorTween;

  void OnLocationChange(int locationIndex);
  /// A level is drawn to the default far clip.
  void OnEnterGameState();

  static void DescribeFields(eng::Fields<WorldMapCamera>& f);

 protected:
  void OnCreated() override;

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Lobby
