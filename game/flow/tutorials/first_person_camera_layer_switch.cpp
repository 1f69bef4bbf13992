/*
 * Moves its object to the first-camera layer on a lesson's started event and back on the finished
 * event. Derived classes supply the two events, which are read once, at creation.
 */
#include "game/flow/tutorials/first_person_camera_layer_switch.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "framework/events/callback.h"
#include "game/flow/game_layers.h"

namespace Zarvik {

void FirstPersonCameraLayerSwitch::DescribeFields(eng::Fields<FirstPersonCameraLayerSwitch>& f) {
  f("layer", &FirstPersonCameraLayerSwitch::layer);
}

void FirstPersonCameraLayerSwitch::OnCreated() {
  Base::OnCreated();
  // Saved before subscribing, so a started event cannot arrive while the original layer is still
  // unknown.
  layer = GetGameObject()->GetLayer();
  listening.Add(StartedEvent(), Kestrin::Bind<&FirstPersonCameraLayerSwitch::OnTutorialStarted>(this))
      .Add(FinishedEvent(), Kestrin::Bind<&FirstPersonCameraLayerSwitch::OnTutorialFinished>(this));
}

void FirstPersonCameraLayerSwitch::OnDestroyed() {
  listening.Clear();
  Base::OnDestroyed();
}

void FirstPersonCameraLayerSwitch::OnTutorialStarted() {
  const int toFirstCamera = Global::GameLayers::ToFirstCamera().GetLayer();
  // A negative index is not applied, and the object stays on its own layer.
  if (toFirstCamera >= 0) GetGameObject()->SetLayer(toFirstCamera);
}

void FirstPersonCameraLayerSwitch::OnTutorialFinished() { GetGameObject()->SetLayer(layer); }

}  // namespace Zarvik
