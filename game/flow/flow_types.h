#pragma once
namespace Zarvik {

/// Registers the game flow's content types and checks.
void RegisterFlowTypes();

}  // namespace Zarvik
