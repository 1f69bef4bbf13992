#pragma once
// Turns the frame's pointer input (the mouse's primary button and every touch) into pointer notices for
// the UI under it. One per scene is enough; a scene without one simply has no UI input and no UI hits.
#include <map>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_raycast.h"

namespace eng {

class UiEventModule;

class EventSystem : public Component, public UiRaycastProvider {
 public:
  ENG_COMPONENT(EventSystem)

  /// How far (pixels) a pointer must move from where it was pressed before a drag begins.
  float dragThreshold = 10;

  /// The enabled event system the UI currently answers to, or nullptr.
  static EventSystem* Current();

  /// Every raycast-target graphic of the screen-overlay canvases under `screenPosition`, front to back.
  void RaycastAll(Vector2 screenPosition, std::vector<UiRaycastResult>& results) override;

  /// Reads the input snapshot and delivers this frame's notices. The UiEventModule calls it while this is
  /// the current event system.
  void Process();

  /// The nearest enabled component deriving from `Handler` on `object` or above it, or nullptr.
  template <class Handler>
  static Handler* FindHandler(GameObject* object, GameObject** owner = nullptr);

  static void DescribeFields(Fields<EventSystem>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  struct Pointer {
    PointerEventData data;
    Ref<GameObject> clickTarget;
    Ref<GameObject> dragTarget;
    Vector2 lastPosition{};
  };

  void Press(int id, Vector2 position);
  void Move(int id, Vector2 position);
  void Release(int id, Vector2 position);
  Ref<GameObject> TopHit(Vector2 position);

  std::map<int, Pointer> pointers_;
  /// Where this system is registered while it is enabled; the module outlives every component.
  UiEventModule* module_ = nullptr;
};

template <class Handler>
Handler* EventSystem::FindHandler(GameObject* object, GameObject** owner) {
  for (GameObject* g = object; g;) {
    for (Handler* h : g->GetComponents<Handler>()) {
      auto* c = dynamic_cast<Component*>(h);
      if (c && c->IsActiveAndEnabled()) {
        if (owner) *owner = g;
        return h;
      }
    }
    Transform* parent = g->GetTransform() ? g->GetTransform()->GetParent() : nullptr;
    g = parent ? parent->GetGameObject() : nullptr;
  }
  if (owner) *owner = nullptr;
  return nullptr;
}

}  // namespace eng
