#pragma once
namespace Zarvik {

/// Registers the lobby screen and the world map's content types. Called by RegisterGameTypes.
void RegisterLobbyTypes();

}  // namespace Zarvik
