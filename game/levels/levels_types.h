#pragma once
namespace Zarvik {

/// Registers the levels' content types and checks.
void RegisterLevelsTypes();

}  // namespace Zarvik
