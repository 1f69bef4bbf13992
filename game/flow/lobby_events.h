#pragma once
// The hub of the lobby state and the lobby screen.
#include "framework/events/hub.h"

namespace Zarvik::Lobby {

// clang-format off
#define ZARVIK_LOBBY_EVENTS_HUB(X)\
  X(EnterLobbyStartState)      \
  X(PostEnterLobbyStartState)  \
  X(ExitLobbyStartState)       \
  X(StartLobbyScreenShown)     \
  X(StartLobbyScreenHidden)
// clang-format on

KESTRIN_DECLARE_HUB(LobbyEvents, ZARVIK_LOBBY_EVENTS_HUB);

}  // namespace Zarvik::Lobby
