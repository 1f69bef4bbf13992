#pragma once
// The physics layers the game addresses by name. Each is resolved once per run, on first use, from the
// project's layer names.
#include "framework/utils/layer_info.h"

namespace Zarvik::Global {

class GameLayers {
 public:
  GameLayers() = delete;

  /// The level's walkable ground (navigation).
  static const Kestrin::Utils::LayerInfo& Ground();
  /// The racers' capsules, searched for nearby racers.
  static const Kestrin::Utils::LayerInfo& CharacterCapsule();
  /// Tiles and points the bots must not pick.
  static const Kestrin::Utils::LayerInfo& NotInteractable();
  static const Kestrin::Utils::LayerInfo& Mission();
  /// What the first-person camera of the fuel-race lessons draws.
  static const Kestrin::Utils::LayerInfo& ToFirstCamera();
  /// The level-end multiplier arrow's hit test.
  static const Kestrin::Utils::LayerInfo& Store();
};

}  // namespace Zarvik::Global
