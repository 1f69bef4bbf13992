/*
 * Entering the lobby state calls Show and leaving it calls Hide.
 */
#include "game/flow/lobby_hider.h"

#include "game/flow/ab_version.h"
#include "game/flow/lobby_events.h"
#include "meta/orlesk_sdk.h"

namespace Zarvik::Lobby {

void LobbyHider::OnCreated() {
  IGlobalStateHider::OnCreated();
  // The branch is read just once, here, so it must be settled before this object is created; a
  // later change adds no listener.
  if (Global::ABVersion::branch == Global::ABBranch::metaBranch)
    Orlesk::Meta::OrleskSDK::Api.AddOnMetaCloseListener([self = eng::Ref<LobbyHider>(this)] {
      if (self) self->Show();
    });
  listening.Add(LobbyEvents::EnterLobbyStartState, Kestrin::Bind<&LobbyHider::Show>(this))
      .Add(LobbyEvents::ExitLobbyStartState, Kestrin::Bind<&LobbyHider::Hide>(this));
}

}  // namespace Zarvik::Lobby
