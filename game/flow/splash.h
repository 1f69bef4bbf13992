#pragma once
// The full-screen fade that covers every switch between the lobby and the game: asked through
// GlobalEvents::RequestSplashTransitionToAction, it fades its background in, runs the requested action at full
// cover and fades out again. Requests that overlap share covers: one made while the screen is still being
// covered runs at that cover; one made after it runs at the cover of a second fade that follows at once. So
// every action runs exactly once, and always behind a full cover.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/tween/tween_handle.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"
#include "game/flow/global_events.h"

namespace Zarvik::Global::Global::UI {

class Splash : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(Splash)

  /// The full-screen image that is faded; on the layer "UI", so the fade runs on real time.
  eng::Ref<Kestrin::Core::Base> background;
  /// Seconds from transparent to opaque.
  float fadeInTime = 0;
  /// Seconds from opaque back to transparent.
  float fadeOutTime = 0;

  void Subscribe() override;
  void Unsubscribe() override;
  /// Runs `action` (which may be empty) at the full cover of this fade or the next.
  void OnRequestSplashTransitionToAction(Zarvik::Global::Action action);

  static void DescribeFields(eng::Fields<Splash>& f);

 private:
  enum class Phase { Idle, Covering, Uncovering };

  void StartFade();
  void AtFullCover();
  void Uncovered();

  Phase phase_ = Phase::Idle;
  /// Run at the cover of the fade in progress, in request order.
  std::vector<Zarvik::Global::Action> atCover_;
  /// Asked for after that cover: they get a fade of their own.
  std::vector<Zarvik::Global::Action> next_;
  eng::Sequence fade_;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Global::Global::UI
