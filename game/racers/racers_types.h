#pragma once
namespace Zarvik {

/// Registers the racers' content types.
void RegisterRacersTypes();

}  // namespace Zarvik
