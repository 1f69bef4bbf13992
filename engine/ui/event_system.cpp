#include "engine/ui/event_system.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_event_module.h"

namespace eng {

EventSystem* EventSystem::Current() {
  const UiEventModule* module = UiEventModule::OfCurrentEngine(false);
  return module ? module->CurrentSystem() : nullptr;
}

void EventSystem::OnEnabled() {
  Engine* engine = Engine::Current();
  if (!engine) return;
  Input::Attach(*engine);
  module_ = &engine->EnsureModule<UiEventModule>();
  module_->Register(*this);
}

void EventSystem::OnDisabled() {
  if (module_) module_->Unregister(*this);
  module_ = nullptr;
  // A press that was in progress would otherwise finish on whatever is under the pointer on re-enable.
  pointers_.clear();
}

void EventSystem::OnDestroyed() {
  if (module_) module_->Unregister(*this);
  module_ = nullptr;
}

void EventSystem::RaycastAll(Vector2 screenPosition, std::vector<UiRaycastResult>& results) {
  const std::vector<UiDrawItem> items = CollectUiDrawList();
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    const Graphic* graphic = items[static_cast<std::size_t>(i)].graphic;
    Canvas* canvas = graphic ? graphic->GetCanvas() : nullptr;
    Canvas* root = canvas ? canvas->GetRootCanvas() : nullptr;
    if (!root || root->renderMode != CanvasRenderMode::ScreenSpaceOverlay) continue;
    if (!graphic->IsRaycastHit(screenPosition)) continue;
    UiRaycastResult hit;
    hit.gameObject = graphic->GetGameObject();
    hit.depth = i;
    hit.screenPosition = screenPosition;
    results.push_back(hit);
  }
}

Ref<GameObject> EventSystem::TopHit(Vector2 position) {
  std::vector<UiRaycastResult> hits;
  RaycastAll(position, hits);
  return hits.empty() ? Ref<GameObject>() : hits.front().gameObject;
}

void EventSystem::Process() {
  if (!IsActiveAndEnabled()) return;
  const AliveGuard self(this);
  auto stillHere = [&] { return self.Passes() && IsActiveAndEnabled(); };

  // Presses go down where they were made and the frame's movement since then follows as a drag: a
  // quick flick lands and moves within one frame.
  const Vector2 mouse = Input::MousePosition();
  const Vector2 pressedAt = Input::MousePressPosition();
  const bool down = Input::GetMouseButtonDown();
  const bool up = Input::GetMouseButtonUp();
  if (down && up && Input::GetMouseButton() && pointers_.count(-1)) {
    // Let go and pressed again within one frame: the press in progress ends first, or it would be
    // replaced without ever coming up and its button would stay pressed.
    Release(-1, mouse);
    if (!stillHere()) return;
    Press(-1, pressedAt);
    if (!stillHere()) return;
    Move(-1, mouse);
  } else {
    if (down) Press(-1, pressedAt);
    if (!stillHere()) return;
    // On the release frame the release alone counts: a press and release far apart with nothing in
    // between is a tap that missed, not a drag.
    if (up) Release(-1, mouse);
    else if (pointers_.count(-1)) Move(-1, mouse);
  }

  // A copy: a handler may step nothing, but it may load a scene that resets the input.
  const std::vector<Touch> touches = Input::Touches();
  for (const Touch& t : touches) {
    if (!stillHere()) return;
    switch (t.phase) {
      case TouchPhase::Began:
        Press(t.fingerId, t.pressPosition);
        if (stillHere()) Move(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: Move(t.fingerId, t.position); break;
      case TouchPhase::Ended: Release(t.fingerId, t.position); break;
    }
  }
}

void EventSystem::Press(int id, Vector2 position) {
  Pointer p;
  p.data.position = position;
  p.data.pressPosition = position;
  p.data.pointerId = id;
  p.data.pointerCurrentRaycast = TopHit(position);
  p.lastPosition = position;
  GameObject* hit = p.data.pointerCurrentRaycast.Get();

  GameObject* owner = nullptr;
  IPointerDownHandler* down = FindHandler<IPointerDownHandler>(hit, &owner);
  GameObject* clickOwner = nullptr;
  FindHandler<IPointerClickHandler>(hit, &clickOwner);
  // Without a down handler the click handler is what the press belongs to (a plain button).
  p.data.pointerPress = down ? owner : clickOwner;
  p.clickTarget = clickOwner;
  GameObject* dragOwner = nullptr;
  FindHandler<IDragHandler>(hit, &dragOwner);
  if (!dragOwner) FindHandler<IBeginDragHandler>(hit, &dragOwner);
  p.dragTarget = dragOwner;

  const PointerEventData data = p.data;
  pointers_[id] = p;
  if (down) down->OnPointerDown(data);
}

void EventSystem::Move(int id, Vector2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  const Vector2 delta = position - p.lastPosition;
  p.data.position = position;
  p.data.delta = delta;
  if (!p.dragTarget) {
    p.lastPosition = position;
    return;
  }
  const bool starts = !p.data.dragging && Vector2::Distance(position, p.data.pressPosition) > dragThreshold;
  if (!starts && (!p.data.dragging || (delta.x == 0 && delta.y == 0))) return;
  p.lastPosition = position;
  p.data.pointerCurrentRaycast = TopHit(position);
  Ref<GameObject> target = p.dragTarget;
  if (starts) {
    p.data.dragging = true;
    const PointerEventData data = p.data;
    if (auto* begin = FindHandler<IBeginDragHandler>(target.Get())) begin->OnBeginDrag(data);
  }
  // The handler may have destroyed its own object or this system; look everything up again.
  auto again = pointers_.find(id);
  if (again == pointers_.end() || !target) return;
  const PointerEventData data = again->second.data;
  if (auto* drag = FindHandler<IDragHandler>(target.Get())) drag->OnDrag(data);
}

void EventSystem::Release(int id, Vector2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer p = it->second;
  pointers_.erase(it);
  p.data.position = position;
  p.data.delta = position - p.lastPosition;
  p.data.pointerCurrentRaycast = TopHit(position);
  const PointerEventData data = p.data;

  if (auto* up = FindHandler<IPointerUpHandler>(p.data.pointerPress.Get())) up->OnPointerUp(data);
  // A press that turned into a drag is not a click: dragging a list must not press the button it began on.
  if (!p.data.dragging && p.clickTarget) {
    GameObject* clickOwner = nullptr;
    IPointerClickHandler* click = FindHandler<IPointerClickHandler>(p.data.pointerCurrentRaycast.Get(), &clickOwner);
    if (click && clickOwner == p.clickTarget.Get()) click->OnPointerClick(data);
  }
  if (p.data.dragging && p.dragTarget) {
    if (auto* end = FindHandler<IEndDragHandler>(p.dragTarget.Get())) end->OnEndDrag(data);
  }
}

void EventSystem::DescribeFields(Fields<EventSystem>& f) { f("dragThreshold", &EventSystem::dragThreshold); }

}  // namespace eng
