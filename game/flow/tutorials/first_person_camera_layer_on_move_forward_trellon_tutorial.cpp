/*
 * A layer switch that removes itself when the lesson has finished or its tile is disabled. The
 * leaving flag covers the time between asking for removal and the removal itself, so a second
 * Leave does nothing.
 */
#include "game/flow/tutorials/first_person_camera_layer_on_move_forward_trellon_tutorial.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace Zarvik {

void FirstPersonCameraLayerOnMoveForwardTrellonTutorial::DescribeFields(
    eng::Fields<FirstPersonCameraLayerOnMoveForwardTrellonTutorial>& f) {
  f.Inherit<FirstPersonCameraLayerSwitch>();
}

FirstPersonCameraLayerOnMoveForwardTrellonTutorial* FirstPersonCameraLayerOnMoveForwardTrellonTutorial::AddOnce(
    eng::GameObject& object) {
  // A tile reused within the frame may still carry a departing switch. Returning that one would
  // leave the tile with no switch once it is gone, so a new one is added.
  for (auto* existing : object.GetComponents<FirstPersonCameraLayerOnMoveForwardTrellonTutorial>())
    if (!existing->IsLeaving()) return existing;
  return object.AddComponent<FirstPersonCameraLayerOnMoveForwardTrellonTutorial>();
}

void FirstPersonCameraLayerOnMoveForwardTrellonTutorial::OnTutorialFinished() {
  FirstPersonCameraLayerSwitch::OnTutorialFinished();
  Leave();
}

// A pooled tile is switched off when it goes back to its pool.
void FirstPersonCameraLayerOnMoveForwardTrellonTutorial::OnDisabled() {
  FirstPersonCameraLayerSwitch::OnDisabled();
  if (leaving || GetGameObject()->IsDestroyRequested()) return;
  GetGameObject()->SetLayer(layer);
  Leave();
}

void FirstPersonCameraLayerOnMoveForwardTrellonTutorial::Leave() {
  if (leaving) return;
  leaving = true;
  eng::Destroy(this);
}

}  // namespace Zarvik
