/*
 * Two subscription sets drive the tiles. The first is filled at creation and follows entry to and
 * exit from the lobby state; its handlers fill and empty the second, which listens to the store.
 * Store events therefore reach Show and Hide only between a lobby entry and the exit after it.
 */
#include "game/flow/lobby_extras/activator_on_tiles_skin_store_tab_in_lobby.h"

#include <cstddef>

#include "engine/assets/fields.h"
#include "engine/tween/ease.h"
#include "framework/events/callback.h"
#include "game/flow/global_events.h"
#include "game/flow/lobby_events.h"

namespace Zarvik::Lobby {

using Global::GlobalEvents;

void ActivatorOnTilesSkinStoreTabInLobby::OnCreated() {
  Base::OnCreated();
  lobbyListening_
      .Add(LobbyEvents::EnterLobbyStartState, Kestrin::Bind<&ActivatorOnTilesSkinStoreTabInLobby::SubscribeOnStoreEvents>(this))
      .Add(LobbyEvents::ExitLobbyStartState,
           Kestrin::Bind<&ActivatorOnTilesSkinStoreTabInLobby::UnsubscribeFromStoreEvents>(this));
  // This must be read before a Show sets the scales to zero. The one X value becomes the target
  // for the whole row; with an empty list or a null first tile the default of 1 stays.
  if (!tiles.empty() && tiles[0]) tileStartScale = tiles[0]->GetScaleX();
  for (auto& tile : tiles)
    if (tile) tile->Deactivate();
}

void ActivatorOnTilesSkinStoreTabInLobby::OnDestroyed() {
  lobbyListening_.Clear();
  storeListening_.Clear();
  Base::OnDestroyed();
}

void ActivatorOnTilesSkinStoreTabInLobby::SubscribeOnStoreEvents() {
  // A second lobby entry without an exit between must not double the handlers.
  storeListening_.Clear();
  storeListening_.Add(GlobalEvents::GlobalSkinStoreTilesSkinTabShown, Kestrin::Bind<&ActivatorOnTilesSkinStoreTabInLobby::Show>(this))
      .Add(GlobalEvents::GlobalSkinStoreTilesSkinTabHidden, Kestrin::Bind<&ActivatorOnTilesSkinStoreTabInLobby::Hide>(this))
      .Add(GlobalEvents::GlobalSkinStoreHidden, Kestrin::Bind<&ActivatorOnTilesSkinStoreTabInLobby::Hide>(this));
}

void ActivatorOnTilesSkinStoreTabInLobby::UnsubscribeFromStoreEvents() { storeListening_.Clear(); }

void ActivatorOnTilesSkinStoreTabInLobby::Show() {
  // An interrupted Hide still has its Deactivate pending, and without this it could switch off a
  // tile that was just shown.
  KillSequences(false);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    Kestrin::Core::Base* tile = tiles[i].Get();
    if (!tile) continue;
    tile->Activate();
    tile->SetScale(0.0f);
    // With a showDelay of 0.1, tile 0 starts at once and tile 3 after 0.3 seconds. A null tile
    // keeps its index and so leaves a gap in the rhythm.
    Sequence({Delay(showDelay * static_cast<float>(i)), tile->Scale(tileStartScale, showTime).SetEase(eng::Ease::OutBack)});
  }
}

void ActivatorOnTilesSkinStoreTabInLobby::Hide() {
  KillSequences(false);
  for (auto& ref : tiles) {
    Kestrin::Core::Base* tile = ref.Get();
    if (!tile) continue;
    // The callback runs showTime later, so it holds a Ref and checks it again before touching the
    // tile.
    const eng::Ref<Kestrin::Core::Base> keep(tile);
    Sequence({tile->Scale(0.0f, showTime).SetEase(eng::Ease::InSine), OnFinish([keep] {
                if (auto* t = keep.Get()) t->Deactivate();
              })});
  }
}

void ActivatorOnTilesSkinStoreTabInLobby::DescribeFields(eng::Fields<ActivatorOnTilesSkinStoreTabInLobby>& f) {
  f("showDelay", &ActivatorOnTilesSkinStoreTabInLobby::showDelay)("showTime", &ActivatorOnTilesSkinStoreTabInLobby::showTime)(
      "tiles", &ActivatorOnTilesSkinStoreTabInLobby::tiles);
}

}  // namespace Zarvik::Lobby
