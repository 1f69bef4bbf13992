#pragma once
// Lifts a tile of the second island in front of the darkened view while the move-forward lesson shows. It is
// added at run time to pooled tiles, so it takes itself off again when the lesson has finished or when its
// tile goes back to the pool, putting the tile's layer back first: the pool never keeps a lifted tile nor
// piles switches on it.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/events/events.h"
#include "game/flow/tutorials/first_person_camera_layer_switch.h"

namespace Zarvik {

class FirstPersonCameraLayerOnMoveForwardTrellonTutorial : public FirstPersonCameraLayerSwitch {
 public:
  ENG_COMPONENT(FirstPersonCameraLayerOnMoveForwardTrellonTutorial)

  /// Whether it has taken itself off (its removal is due at the end of the frame).
  bool IsLeaving() const { return leaving; }
  /// Adds a switch to `object` unless a live one is there already; returns the object's live switch.
  static FirstPersonCameraLayerOnMoveForwardTrellonTutorial* AddOnce(eng::GameObject& object);

  static void DescribeFields(eng::Fields<FirstPersonCameraLayerOnMoveForwardTrellonTutorial>& f);

 protected:
  Kestrin::Event<>& StartedEvent() override { return Kestrin::Events::ShowTrellonMoveForwardTutorialStarted; }
  Kestrin::Event<>& FinishedEvent() override { return Kestrin::Events::ShowTrellonMoveForwardTutorialFinished; }
  void OnTutorialFinished() override;
  void OnDisabled() override;

 private:
  void Leave();
  bool leaving = false;
};

}  // namespace Zarvik
