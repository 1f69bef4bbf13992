#pragma once
namespace Zarvik {

/// Registers the content types of the game flow (game/flow/). Called by RegisterGameTypes.
void RegisterFlowTypes();

}  // namespace Zarvik
