#pragma once
// The back button of the world map: it slides in once the player has scrolled away from the character and
// brings the view back to the character's tile.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"

namespace eng {
class Transform;
}
namespace Kestrin::UI {
class ButtonColor;
}

namespace Zarvik::Lobby {

class WorldMapManager;

class WorldMapScreen : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(WorldMapScreen)

  float animationDuration = 0.25f;
  eng::Ref<Kestrin::UI::ButtonColor> backButton;
  eng::Ref<eng::Transform> backButtonHidePoint;
  eng::Ref<eng::Transform> backButtonShowPoint;
  bool isShown = false;
  bool canBeShown = true;
  eng::Ref<WorldMapManager> manager;

  void Activate() override;
  void Subscribe() override;
  void OnClickBackButton();
  void OnCharacterStartMovement();
  void OnCharacterStopMovement();
  void OnCameraMove(eng::Vector3 position);

  static void DescribeFields(eng::Fields<WorldMapScreen>& f);

 protected:
  void OnStartShowing() override;
  void OnFinishShowing() override;
  void OnStartHiding() override;

 private:
  void MoveBackButtonTo(const eng::Ref<eng::Transform>& point);
  bool clickWired = false;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Lobby
