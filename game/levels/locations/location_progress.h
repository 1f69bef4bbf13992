#pragma once
// The lobby's location widget: the pictures of the current and the next location and the current one's name,
// refreshed whenever the widget is shown; the experience bar follows the location's stored experience.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "framework/texts/base_mesh_text.h"
#include "game/flow/i_progress_bar.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

namespace Zarvik::Game {

class LocationProgress : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(LocationProgress)

  eng::Ref<eng::Image> currentLocationImage;
  eng::Ref<eng::Image> nextLocationImage;
  eng::Ref<Kestrin::UI::BaseMeshText> locationNameText;
  eng::Ref<eng::GameObject> experienceTextLayoutGroup;
  eng::Ref<Kestrin::UI::BaseMeshText> experienceInfoText;
  eng::Ref<Global::UI::IProgressBar> experienceProgressBar;

  /// Pictures and name from the LocationManager; nothing without one.
  void TryUpdateLocationInfo();

  static void DescribeFields(eng::Fields<LocationProgress>& f);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnFirstFrame() override;

 private:
  void OnLocationExperienceIncreased(int before, int after);
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game
