#pragma once
namespace Zarvik {

/// Registers the skins' and power-ups' content types.
void RegisterSkinsTypes();

}  // namespace Zarvik
