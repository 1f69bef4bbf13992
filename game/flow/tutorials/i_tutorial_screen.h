#pragma once
// A spotlight lesson: it lifts the screen it teaches above its siblings, itself (backdrop and finger) above
// that, and puts both back where they stood when it hides.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/ui/canvas_element.h"
#include "game/flow/tutorials/tutorial_finger.h"

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng

namespace Quennet::Game::UI {

class ITutorialScreen : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(ITutorialScreen)

  eng::Ref<TutorialFinger> finger;
  /// The screen the lesson points at.
  eng::Ref<eng::RectTransform> screenForTutorial;
  /// The dimming backdrop.
  eng::Ref<eng::GameObject> background;
  /// Sibling positions of this screen and of the taught one before showing.
  int tutorialSiblingIndex = 0;
  int screenSiblingIndex = 0;

  void SaveSiblings();
  /// The taught screen last, then this screen after it.
  void MoveToLastSiblings();
  /// The one of the two with the lower saved index goes back first, so both land where they were.
  void RestoreSiblings();
  eng::RectTransform* GetRectTransform();

  static void DescribeFields(eng::Fields<ITutorialScreen>& f);

 protected:
  void OnStartShowing() override;
  void OnStartHiding() override;
};

}  // namespace Quennet::Game::UI
