#pragma once
// A plain result stamp that shows at once on its outcome, with no publisher notice first: a background that
// fades in and a stamp that pops in. Its kinds pick the outcome; every kind hides on the next level reset.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"

namespace Korvel::UI {

class VideoStamp : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(VideoStamp)

  eng::Ref<Kestrin::Core::Base> background;
  eng::Ref<Kestrin::Core::Base> stamp;
  float backgroundFade = 0;

  void Subscribe() override;
  void Unsubscribe() override;

  static void DescribeFields(eng::Fields<VideoStamp>& f);

 protected:
  void OnCreated() override;
  void OnStartShowing() override;
  void OnFinishShowing() override;

  Kestrin::SubscriptionSet listening;
};

}  // namespace Korvel::UI
