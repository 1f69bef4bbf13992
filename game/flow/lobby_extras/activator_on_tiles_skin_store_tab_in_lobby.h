#pragma once
// A row of sample tiles in the lobby scene, shown while the store's tile-skin tab is open: they pop in one
// after another and shrink away when the tab or the store closes. Every tile animation is this
// component's, so a new show or hide cuts all of them short where they stand.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace Zarvik::Lobby {

class ActivatorOnTilesSkinStoreTabInLobby : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(ActivatorOnTilesSkinStoreTabInLobby)

  /// Seconds between two tiles popping in.
  float showDelay = 0;
  /// Seconds of one tile's scale animation, in and out.
  float showTime = 0;
  std::vector<eng::Ref<Kestrin::Core::Base>> tiles;
  /// The first tile's authored scale, read at creation.
  float tileStartScale = 1;

  void SubscribeOnStoreEvents();
  void UnsubscribeFromStoreEvents();
  void Show();
  void Hide();

  static void DescribeFields(eng::Fields<ActivatorOnTilesSkinStoreTabInLobby>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  Kestrin::SubscriptionSet lobbyListening_;
  Kestrin::SubscriptionSet storeListening_;
};

}  // namespace Zarvik::Lobby
