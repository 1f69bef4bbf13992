#pragma once
// A fuel-race lesson: while it shows the game runs in slow motion and the first-person camera draws the
// lesson's objects over a darkened view; its hints are typed in letter by letter.
#include <functional>
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/ui/canvas_element.h"

namespace Kestrin::UI {
class BaseMeshText;
}

namespace Quennet::Game::UI {

class TrellonShowTutorialScreen : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(TrellonShowTutorialScreen)

  /// Alpha of the first-person camera's backdrop.
  float backgroundFade = 0.6f;
  /// The time scale while the lesson shows.
  float timeScale = 0.2f;
  /// The fixed physics step when the lesson started showing.
  float fixedDeltaTime = 0;

  /// Fades `infoText` in over showTime and, from showTime on, types `text` over `animationTime`; `onFinish`
  /// runs `delayAfterAnimation` after the typing ends.
  void ShowTutorialText(Kestrin::UI::BaseMeshText* infoText, const std::string& text, float animationTime,
                        float delayAfterAnimation, std::function<void()> onFinish = {});
  /// Fades the text out over hideTime, cutting its running animation.
  void HideTutorialText(Kestrin::UI::BaseMeshText* infoText);
  /// Cuts the text's animation and empties it.
  void InstantHideTutorialText(Kestrin::UI::BaseMeshText* infoText);

  static void DescribeFields(eng::Fields<TrellonShowTutorialScreen>& f);

 protected:
  void OnStartShowing() override;
  void OnStartHiding() override;
  /// A lesson destroyed while it shows must not leave the game in slow motion.
  void OnDestroyed() override;
  void SaveTimeScale();
  void SetTimeScale(float scale);
  void RestoreTimeScale();
};

}  // namespace Quennet::Game::UI
