/*
 * Builds the object tree that quest list tests run against and gives them short ways to read it.
 * The free helpers create named UI objects, and the ListRig constructor joins them into a screen
 * whose fields are filled by hand. The whole tree stays inactive until every reference is set, and
 * activating the canvas is the last step. After that the tests drive the screen through events and
 * clicks, then read the result through its rows, their looks and the icons in flight.
 */
#pragma once
// The quest list screen built in code under a canvas, shaped as the content's template is: a row template
// with its two looks, a container, the countdown text, the flying icon, the two landing points and close.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/buttons/base_button.h"
#include "framework/ui/canvas_manager.h"
#include "game/quests/quest_screens.h"

namespace quest_test {

using Zarvik::QuestListElement;
using Zarvik::QuestListScreen;

// A null parent makes a root object, as the canvas needs.
inline eng::GameObject* Ui(const std::string& name, eng::GameObject* parent) {
  return eng::CreateUiObject(name, parent ? parent->GetTransform() : nullptr);
}
template <class T>
inline T* With(const std::string& name, eng::GameObject* parent) {
  return Ui(name, parent)->AddComponent<T>();
}
inline Kestrin::UI::BaseButton* MakeButton(const std::string& name, eng::GameObject* parent) {
  eng::GameObject* o = Ui(name, parent);
  o->AddComponent<eng::Image>();
  eng::GetRectTransform(o)->SetSizeDelta({200, 80});
  auto* b = o->AddComponent<Kestrin::UI::ButtonScale>();
  // The button's target is a separate child, "Face", while the Image and the 200 by 80 size belong
  // to the button object itself.
  b->target = eng::Ref<Kestrin::Core::Base>(With<Kestrin::Core::Base>("Face", o));
  return b;
}

/// The list screen under a canvas, shaped as the content's template is.
struct ListRig {
  /// `clickable`: a canvas one pixel per unit and an event system, so a UI driver's clicks reach the buttons.
  explicit ListRig(bool clickable = false) {
    canvas = Ui("Canvas", nullptr);
    // Switched on again in the constructor's last line, so the components don't come alive with
    // half their fields unset.
    canvas->SetActive(false);
    if (clickable) {
      auto* c = canvas->AddComponent<eng::Canvas>();
      c->scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
      // Together with the constant pixel size this makes one canvas unit one pixel, so a driver
      // can use layout positions as click positions.
      c->scaleFactor = 1;
      c->UpdateScaling();
      eng::CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
    }
    eng::GameObject* object = Ui("Quests", canvas);
    screen = object->AddComponent<QuestListScreen>();
    eng::GameObject* row = Ui("Row", object);
    // This row is the pattern for the real ones and must not show up as a quest itself.
    row->SetActive(false);
    auto* element = row->AddComponent<QuestListElement>();
    // Two texts, because the screen writes the same description into each of them.
    element->descriptions = {With<eng::Text>("Description", row), With<eng::Text>("Shadow", row)};
    element->reward = With<eng::Text>("Reward", row);
    element->progress = With<eng::Text>("Progress", row);
    element->claim = MakeButton("Claim", row);
    // Claim and completed both start hidden, so an untouched row reads as InProgress in LookOf.
    element->claim->GetGameObject()->SetActive(false);
    eng::GameObject* bar = Ui("Bar", row);
    element->progressBar = bar;
    element->progressFill = With<eng::Image>("Fill", bar);
    element->rewardSprite = With<eng::Image>("Icon", row);
    element->rewardSprite->GetGameObject()->GetTransform()->SetPosition({100, 200, 0});
    element->active = Ui("Active", row);
    element->completed = Ui("Completed", row);
    element->completed->SetActive(false);
    screen->questUIElement = element;
    screen->questUIContainer = Ui("Container", object)->GetTransform();
    screen->timer = With<eng::Text>("Timer", object);
    eng::GetRectTransform(screen->timer->GetGameObject())->SetAnchoredPosition({0, 600});
    eng::GameObject* fly = Ui("Fly", object);
    fly->SetActive(false);
    screen->flyOutAnimationSprite = fly->AddComponent<eng::Image>();
    eng::GameObject* coinsTarget = Ui("CoinsTarget", canvas);
    // The coin and gem targets lie on opposite sides, at x -300 and 300, so the two currencies
    // have distinct landing points.
    coinsTarget->GetTransform()->SetPosition({-300, 800, 0});
    screen->coinsAnimationTarget = eng::GetRectTransform(coinsTarget);
    eng::GameObject* gemsTarget = Ui("GemsTarget", canvas);
    gemsTarget->GetTransform()->SetPosition({300, 800, 0});
    screen->gemsAnimationTarget = eng::GetRectTransform(gemsTarget);
    screen->closeButton = MakeButton("Close", object);
    eng::GetRectTransform(screen->closeButton->GetGameObject())->SetAnchoredPosition({0, -700});
    // Added when the screen already hangs below the canvas, and before the canvas is activated.
    canvas->AddComponent<Kestrin::UI::CanvasManager>();
    canvas->SetActive(true);
  }
  // Throws when there is no such row. Refreshes rebuild the rows, so fetch the row again after one
  // instead of keeping the pointer.
  QuestListElement* Row(std::size_t i) { return screen->GetRows().at(i).Get(); }
  enum class Look { InProgress, Ready, Done };
  static Look LookOf(QuestListElement* r) {
    // Completed is tested first, so it wins whatever state the claim button is in.
    if (r->completed->IsActiveSelf()) return Look::Done;
    return r->claim->GetGameObject()->IsActiveSelf() ? Look::Ready : Look::InProgress;
  }
  int FlyingIcons() {
    int n = 0;
    // The pattern icon is also named "Fly" and is a child of the screen, but it is inactive, so
    // the count is 0 when nothing flies.
    for (eng::Transform* child : screen->GetGameObject()->GetTransform()->Children())
      n += child->GetGameObject()->GetName() == "Fly" && child->GetGameObject()->IsActiveSelf() ? 1 : 0;
    return n;
  }
  // Plain pointers: the rig deletes nothing when it goes out of scope, so the objects outlast it.
  eng::GameObject* canvas = nullptr;
  QuestListScreen* screen = nullptr;
};

}  // namespace quest_test
