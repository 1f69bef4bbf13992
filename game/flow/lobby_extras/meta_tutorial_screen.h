#pragma once
// The invitation to the meta rooms: in the meta branch it comes on lobby entry at every even level from 2
// on, until the player has opened the meta once.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/buttons/base_button.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"

namespace Zarvik {

class MetaTutorialScreen : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(MetaTutorialScreen)

  eng::Ref<Kestrin::UI::BaseButton> openMetaButton;
  eng::Ref<Kestrin::UI::BaseButton> laterButton;

  /// True while the meta has never been opened.
  static bool Tutorial();
  /// Whether the invitation belongs to a lobby entry at `level` (passed levels + 1).
  static bool ShouldInvite(int level);

  void Subscribe() override;
  void TryToShow();
  void Click_OpenMeta();
  void Click_Later();

  static void DescribeFields(eng::Fields<MetaTutorialScreen>& f);

 protected:
  void OnCreated() override;

 private:
  Kestrin::SubscriptionSet listening_;
};

}  // namespace Zarvik
