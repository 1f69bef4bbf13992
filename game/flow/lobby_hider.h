#pragma once
// The lobby's objects: shown while the lobby state runs, and again when the player comes back from the meta
// rooms (meta branch only).
#include "engine/assets/type_registry.h"
#include "game/flow/i_global_state_hider.h"

namespace Zarvik::Lobby {

class LobbyHideable : public IGlobalStateHideable {
 public:
  ENG_COMPONENT(LobbyHideable)
};

class LobbyHider : public IGlobalStateHider<LobbyHideable> {
 public:
  ENG_COMPONENT(LobbyHider)

 protected:
  void OnCreated() override;
};

}  // namespace Zarvik::Lobby
