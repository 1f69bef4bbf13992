#include "engine/assets/type_registry.h"
#include "framework/core/framework_types.h"
#include "framework/monetization/ombrel_monetization_manager.h"
#include "framework/monetization/ombrel_rewarded_button.h"

namespace Kestrin {

// The publisher SDK wrapper is a scene singleton; the rewarded button sits on screens. Its look entries
// share their class names with the buttons' activated-look entries, so they register under longer names.
void RegisterMonetizationTypes() {
  ENG_REGISTER_COMPONENT(Monetization::OmbrelMonetizationManager);
  eng::TypeRegistry::RegisterRecord<Monetization::StateDependableGraphic>("RewardedStateDependableGraphic");
  eng::TypeRegistry::RegisterRecord<Monetization::StateDependableImageGraphic>("RewardedStateDependableImageGraphic");
  eng::TypeRegistry::RegisterRecord<Monetization::StateDependableObject>("RewardedStateDependableObject");
  ENG_REGISTER_COMPONENT(Monetization::OmbrelRewardedButton);
}

}  // namespace Kestrin
