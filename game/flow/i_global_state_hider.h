#pragma once
// State hiders keep the objects that belong to one global state (the lobby, one game mode) hidden outside it.
// Each state marks its objects with its own hideable type; its hider finds them all when it is created, the
// inactive ones too, has every one active once and then hidden at start-up, and shows or hides them together.
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "framework/core/base.h"
#include "framework/events/callback.h"
#include "framework/events/subscriptions.h"
#include "framework/utils/extensions.h"
#include "game/flow/global_events.h"

namespace Zarvik {

/// Marks an object as belonging to one global state; each state has its own subclass.
class IGlobalStateHideable : public Kestrin::Core::Base {
 public:

 protected:
  IGlobalStateHideable() = default;
};

template <class T>
class IGlobalStateHider : public Kestrin::Core::Base {
  static_assert(std::is_base_of_v<IGlobalStateHideable, T>, "a hider manages one hideable type");

 public:
  /// Found once, at creation; objects made later are not managed.
  std::vector<eng::Ref<T>> hideables;

  /// Every T in the loaded scenes, inactive ones included.
  void FindHideables() {
    hideables.clear();
    if (const eng::Engine* engine = eng::Engine::Current())
      for (T* t : engine->FindObjectsOfType<T>(true)) hideables.emplace_back(t);
  }
  /// Each hideable is active once (so its creation hook runs) and starts hidden, before the lobby opens.
  void OnScenePreLoadedAfterSplash() {
    Show();
    Hide();
  }
  void Show() {
    Extensions::ForEach(hideables, [](const eng::Ref<T>& h) {
      if (h) h->Activate();
    });
  }
  void Hide() {
    Extensions::ForEach(hideables, [](const eng::Ref<T>& h) {
      if (h) h->Deactivate();
    });
  }

 protected:
  IGlobalStateHider() = default;

  /// Subclasses call this first, then add their own state's show and hide.
  void OnCreated() override {
    Base::OnCreated();
    FindHideables();
    listening.Add(Global::GlobalEvents::ScenePreLoadedAfterSplash,
                  Kestrin::Bind<&IGlobalStateHider::OnScenePreLoadedAfterSplash>(this));
  }

  /// Held for the hider's whole life: the hiders live as long as the main scene.
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik
