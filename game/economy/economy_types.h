#pragma once
namespace Zarvik {

/// Registers the economy's content types.
void RegisterEconomyTypes();

}  // namespace Zarvik
