/*
 * Puts a lesson on top by reordering siblings: showing saves the positions and moves the
 * transforms to the end, and hiding puts them back. The save must come before the move, or the
 * restore would use the raised positions. A lesson without a taught screen moves itself alone.
 */
#include "game/flow/tutorials/i_tutorial_screen.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace Quennet::Game::UI {

void ITutorialScreen::DescribeFields(eng::Fields<ITutorialScreen>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("finger", &ITutorialScreen::finger)(
      "screenForTutorial", &ITutorialScreen::screenForTutorial)("background", &ITutorialScreen::background)(
      "tutorialSiblingIndex", &ITutorialScreen::tutorialSiblingIndex)("screenSiblingIndex",
                                                                       &ITutorialScreen::screenSiblingIndex);
}

eng::RectTransform* ITutorialScreen::GetRectTransform() {
  // Null when the object's transform is not a RectTransform.
  return dynamic_cast<eng::RectTransform*>(GetGameObject()->GetTransform());
}

void ITutorialScreen::OnStartShowing() {
  CanvasElement::OnStartShowing();
  if (background) background->SetActive(true);
  if (finger) finger->Animate();
  SaveSiblings();
  MoveToLastSiblings();
}

void ITutorialScreen::OnStartHiding() {
  CanvasElement::OnStartHiding();
  if (background) background->SetActive(false);
  RestoreSiblings();
}

void ITutorialScreen::SaveSiblings() {
  tutorialSiblingIndex = GetGameObject()->GetTransform()->GetSiblingIndex();
  if (screenForTutorial) screenSiblingIndex = screenForTutorial->GetSiblingIndex();
}

void ITutorialScreen::MoveToLastSiblings() {
  if (screenForTutorial) screenForTutorial->SetAsLastSibling();
  GetGameObject()->GetTransform()->SetAsLastSibling();
}

void ITutorialScreen::RestoreSiblings() {
  eng::Transform* self = GetGameObject()->GetTransform();
  if (!screenForTutorial) {
    self->SetSiblingIndex(tutorialSiblingIndex);
    return;
  }
  // With eight siblings, lesson saved at 2 and screen at 5, they are shown at 7 and 6. Lesson to 2
  // pushes the screen to 7, then the screen goes to 5. In the other order, inserting the lesson at
  // 2 would push the screen from 5 to 6.
  if (tutorialSiblingIndex < screenSiblingIndex) {
    self->SetSiblingIndex(tutorialSiblingIndex);
    screenForTutorial->SetSiblingIndex(screenSiblingIndex);
  } else {
    screenForTutorial->SetSiblingIndex(screenSiblingIndex);
    self->SetSiblingIndex(tutorialSiblingIndex);
  }
}

}  // namespace Quennet::Game::UI
