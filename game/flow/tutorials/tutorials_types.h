#pragma once
namespace Zarvik {

/// Registers the lessons: their managers, screens and layer switches (game/flow/tutorials/). Called by
/// RegisterGameTypes.
void RegisterTutorialsTypes();

}  // namespace Zarvik
