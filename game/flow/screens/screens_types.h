#pragma once
namespace Zarvik {

/// Registers the countdown and the level's screens (game/flow/, game/flow/screens/). Called by RegisterGameTypes.
void RegisterFlowScreensTypes();

}  // namespace Zarvik
