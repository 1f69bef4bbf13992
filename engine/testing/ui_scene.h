#pragma once
// UI test scenes in a few lines: the screen size, root canvases, the event system and rect objects.
//
//   eng::TestHost host;
//   eng::testing::UiScene ui(1080, 1920);                    // the screen, and canvas "Canvas"
//   GameObject* panel = ui.Image("Panel", {.size = {400, 400}});
//   GameObject* play = ui.Image("Play", {.size = {200, 100}}, panel);
//   ui.AddEventSystem();
//
// Build it after the test host, which gives the scene its engine. Header-only.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/math/vector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace eng::testing {

/// Where a rect sits in its parent. The defaults make a 100 x 100 rect centred in its parent; name only
/// what differs: `{.position = {-490, -910}, .size = {200, 100}}`.
struct RectLayout {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  /// The anchored position.
  Vector2 position{};
  /// The size delta: the size itself while both anchors coincide.
  Vector2 size{100, 100};
};

/// A rect object laid out by `layout` under `parent` (a root object when null). With `active` false the
/// object starts switched off, so a test can set a component's fields before its creation hook.
inline GameObject* CreateRect(const std::string& name, const RectLayout& layout, Transform* parent = nullptr,
                              bool active = true) {
  GameObject* object = CreateUiObject(name, parent);
  if (!active) object->SetActive(false);
  RectTransform* rect = GetRectTransform(object);
  rect->SetAnchorMin(layout.anchorMin);
  rect->SetAnchorMax(layout.anchorMax);
  rect->SetPivot(layout.pivot);
  rect->SetSizeDelta(layout.size);
  rect->SetAnchoredPosition(layout.position);
  return object;
}

class UiScene {
 public:
  /// Sets the screen size first (a canvas takes it when created), then makes the screen-space canvas
  /// "Canvas" at sorting order 0.
  explicit UiScene(int width = 1080, int height = 1920) {
    RegisterUiTypes();
    Screen::SetSize(width, height);
    canvas_ = AddCanvas("Canvas", 0);
  }
  UiScene(const UiScene&) = delete;
  UiScene& operator=(const UiScene&) = delete;

  GameObject* CanvasObject() const { return canvas_->GetGameObject(); }
  Canvas* GetCanvas() const { return canvas_; }

  /// Another root canvas; a higher sorting order draws, and takes hits, above a lower one.
  Canvas* AddCanvas(const std::string& name, int sortingOrder) {
    Canvas* canvas = CreateUiObject(name)->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
  }

  /// Gives the main canvas one scale whatever the screen: a canvas unit covers `factor` pixels.
  UiScene& ConstantPixelSize(float factor) {
    canvas_->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas_->scaleFactor = factor;
    canvas_->UpdateScaling();
    return *this;
  }

  /// The object "EventSystem" with the scene's event system, which routes pointer input to the UI.
  EventSystem* AddEventSystem() { return CreateGameObject("EventSystem")->AddComponent<EventSystem>(); }

  /// CreateRect under `parent`, the main canvas when null.
  GameObject* Rect(const std::string& name, const RectLayout& layout = {}, GameObject* parent = nullptr,
                   bool active = true) {
    return CreateRect(name, layout, (parent ? parent : CanvasObject())->GetTransform(), active);
  }

  /// Rect with an Image, which draws it and takes hits.
  GameObject* Image(const std::string& name, const RectLayout& layout = {}, GameObject* parent = nullptr,
                    bool active = true) {
    GameObject* object = Rect(name, layout, parent, active);
    object->AddComponent<eng::Image>();
    return object;
  }

 private:
  Canvas* canvas_ = nullptr;
};

}  // namespace eng::testing
